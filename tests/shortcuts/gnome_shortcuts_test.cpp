// GNOME's custom shortcuts through a stand-in gsettings that keeps every key in a file: ours are
// added, updated and removed, and the user's own stay exactly as they were.
#include "shortcuts/gnome_shortcuts.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace sv {
namespace {

const std::string prefix(desktop::gnomeListPath);
// A store file's name as put and get take it: the schema, one space and the key, just as the
// script joins its second and third arguments.
const QString listFile = "org.gnome.settings-daemon.plugins.media-keys custom-keybindings";

// Gives each test its own folder with the script and an empty store. The tests set up and inspect
// the store files directly, while GnomeShortcuts reaches them by running the script.
class GnomeShortcutsTest : public testing::Test {
protected:
    void SetUp() override {
        // Keys are files named "SCHEMA KEY" ("/" written as "_"); reset-recursively removes a
        // schema's files. A key named in FAIL makes it fail as gsettings does without a schema.
        script = dir.path() + "/gsettings";
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // FAIL is compared with the verb and the key, so "get custom-keybindings" breaks that one
        // read only. A key without a file reads as an empty list. The reset pattern ends the
        // schema name with a space before the star, so it matches the keys of that schema alone
        // and not those of a longer name.
        f.write(
            "#!/bin/sh\n"
            "cd \"$(dirname \"$0\")/store\" || exit 1\n"
            "[ -n \"$FAIL\" ] && [ \"$1 $3\" = \"$FAIL\" ] && { echo 'No such schema' >&2; "
            "exit 1; }\n"
            "name=$(printf '%s %s' \"$2\" \"$3\" | tr / _)\n"
            "case \"$1\" in\n"
            "get) if [ -f \"$name\" ]; then cat \"$name\"; else echo '@as []'; fi ;;\n"
            "set) printf '%s\\n' \"$4\" > \"$name\" ;;\n"
            "reset-recursively) rm -f \"$(printf '%s' \"$2\" | tr / _) \"* ;;\n"
            "*) exit 1 ;;\n"
            "esac\n");
        // The file must be closed before it is run: this writes out buffered text, and Linux
        // refuses to execute a file that is open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script changes into this folder first and exits with 1 if it is not there.
        ASSERT_TRUE(QDir(dir.path()).mkdir("store"));
    }

    // Writes a value as the script's own set would: the same change of slashes to underscores and
    // a line break at the end.
    void put(const QString& name, const std::string& value) {
        QFile f(dir.path() + "/store/" + QString(name).replace('/', '_'));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(value + "\n"));
    }
    // A missing file gives "(none)", so a test can tell a key that was reset from one with an
    // empty value.
    std::string get(const QString& name) {
        QFile f(dir.path() + "/store/" + QString(name).replace('/', '_'));
        if (!f.open(QIODevice::ReadOnly)) return "(none)";
        return f.readAll().trimmed().toStdString();
    }
    // Each custom shortcut has the same schema at its own path, written as schema, colon and path;
    // the path already ends in a slash before the space and key.
    static QString entry(const std::string& path, const char* key) {
        return QString::fromStdString(
            "org.gnome.settings-daemon.plugins.media-keys."
            "custom-keybinding:" +
            path + " " + key);
    }

    // Runs `start` and the event loop until the writer reports; its outcome.
    std::pair<bool, QString> finish(GnomeShortcuts& g, const std::function<void()>& start) {
        std::optional<std::pair<bool, QString>> result;
        QObject::connect(&g, &GnomeShortcuts::finished, [&](bool ok, const QString& why) {
            result = {ok, why};
        });
        start();
        const QDeadlineTimer deadline(30000);
        // Signals from the running script arrive only while an event loop runs, so short loops of
        // 10 ms alternate with a look at the result and the deadline.
        while (!result && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // After 30 seconds without a report the outcome is a failure with the text "no answer", so
        // the test does not wait for ever.
        return result.value_or(std::pair{false, QStringLiteral("no answer")});
    }

    QTemporaryDir dir;
    QString script;
};

TEST_F(GnomeShortcutsTest, AddsUpdatesAndRemovesOursOnly) {
    const std::string custom0 = prefix + "custom0/", oldUndo = prefix + "sketchveil-undo/";
    put(listFile, "['" + custom0 + "', '" + oldUndo + "']");
    // The user's shortcut has the same keys as our toggleOverlay below, and even so it must stay
    // untouched.
    put(entry(custom0, "binding"), "'<Control><Shift>d'");
    put(entry(oldUndo, "binding"), "'<Control><Shift>z'");

    GnomeShortcuts gnome(script);
    const std::vector<desktop::Binding> bindings{
        {"toggleOverlay", "Show / hide ink", "Ctrl+Shift+D"}, {"pen", "Pen", "Ctrl+Shift+1"}};
    const auto added =
        finish(gnome, [&] { gnome.apply(desktop::gnomeEntries(bindings, "sketchveil")); });
    ASSERT_TRUE(added.first) << added.second.toStdString();
    const std::string toggle = prefix + "sketchveil-toggleOverlay/",
                      pen = prefix + "sketchveil-pen/";
    // The old undo entry is gone, custom0 keeps its place, and ours follow in the order of the
    // bindings.
    EXPECT_EQ(get(listFile), "['" + custom0 + "', '" + toggle + "', '" + pen + "']");
    EXPECT_EQ(get(entry(toggle, "command")), "'sketchveil --action toggleOverlay'");
    EXPECT_EQ(get(entry(toggle, "binding")), "'<Control><Shift>d'");
    EXPECT_EQ(get(entry(pen, "name")), "'Sketchveil: Pen'");
    // Leaving the list is not enough: the keys stored under the dropped entry's path must be reset
    // too.
    EXPECT_EQ(get(entry(oldUndo, "binding")), "(none)") << "an entry of ours no longer wanted";
    EXPECT_EQ(get(entry(custom0, "binding")), "'<Control><Shift>d'");

    // The count a window shows afterwards.
    std::optional<int> ours;
    QObject::connect(&gnome, &GnomeShortcuts::counted, [&](int n) { ours = n; });
    gnome.count();
    const QDeadlineTimer deadline(30000);
    // The count comes by a signal of its own, so it needs the same kind of waiting as finish does.
    while (!ours && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The list holds three entries by now, and custom0 is not counted.
    EXPECT_EQ(ours, 2);

    const auto removed = finish(gnome, [&] { gnome.remove(); });
    ASSERT_TRUE(removed.first) << removed.second.toStdString();
    EXPECT_EQ(get(listFile), "['" + custom0 + "']");
    // Removing clears the keys of our entries as well as their places in the list.
    EXPECT_EQ(get(entry(toggle, "command")), "(none)");
    EXPECT_EQ(get(entry(custom0, "binding")), "'<Control><Shift>d'");
}

// The rows share one store: the first fails while the list is still valid, and the second then
// overwrites it with text that does not parse.
TEST_F(GnomeShortcutsTest, AFailureIsReportedAndChangesNothing) {
    put(listFile, "['" + prefix + "custom0/']");
    const struct {
        const char* name;
        const char* fail;
        QString says;
    } rows[] = {
        {"no schema", "get custom-keybindings", "No such schema"},
        {"a list that is not one", nullptr, "could not be read"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The script inherits the variable from this process, so it is set before the run and
        // cleared right after it, or the next row would fail for the wrong reason.
        if (r.fail) qputenv("FAIL", r.fail);
        if (!r.fail) put(listFile, "not a list");
        GnomeShortcuts gnome(script);
        const auto outcome = finish(gnome, [&] {
            gnome.apply(desktop::gnomeEntries({{"pen", "Pen", "Ctrl+Shift+1"}}, "sketchveil"));
        });
        qunsetenv("FAIL");
        EXPECT_FALSE(outcome.first);
        // The first row expects the script's own error output in the message, so the text from
        // gsettings has to be passed on.
        EXPECT_TRUE(outcome.second.contains(r.says)) << outcome.second.toStdString();
        // No command may be stored for pen, so a list that cannot be read must stop the work
        // before any entry is written.
        EXPECT_EQ(get(entry(prefix + "sketchveil-pen/", "command")), "(none)");
    }
    // The folder "nowhere" does not exist, so there is no program to start at all.
    GnomeShortcuts missing(dir.path() + "/nowhere/gsettings");
    const auto outcome = finish(missing, [&] { missing.remove(); });
    EXPECT_FALSE(outcome.first);
}

}  // namespace
}  // namespace sv
