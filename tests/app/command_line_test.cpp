// --help and --version of the real program: they print and exit 0 with no display, no
// application object and no settings file, whatever else is on the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace sv {
namespace {

struct Outcome {
    int status = -1;
    QString out, err;
    bool configTouched = true;
};

Outcome run(const QStringList& args, const QString& workDir,
            const QProcessEnvironment& extra = {}) {
    QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", config.path());
    // English unless a test asks for another language, whatever the developer's session is.
    env.insert("LANGUAGE", "");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert(extra);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(SKETCHVEIL_EXE, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()), !QDir(config.path()).isEmpty()};
}

bool isUsage(const QString& out) {
    return out.startsWith("Usage: sketchveil") && out.contains("--selftest") &&
           out.contains("--action ID") && out.contains("--list-actions") &&
           out.contains("4 no answer in time") && out.contains("--snapshot DIR") &&
           out.contains("$XDG_CONFIG_HOME/Sketchveil/settings.json") &&
           out.contains("~/.config/Sketchveil/settings.json");
}

const QString versionLine = QStringLiteral("sketchveil " SKETCHVEIL_PROJECT_VERSION "\n");

TEST(CommandLine, HelpAndVersionPrintWithoutDisplayOrSettings) {
    enum class Prints { usage, version };
    struct Row {
        QStringList args;
        Prints prints;
    };
    const Row rows[] = {
        {{"--help"}, Prints::usage},
        {{"--version"}, Prints::version},
        // The first of the two counts, and both win over the run modes.
        {{"--version", "--help"}, Prints::version},
        {{"--selftest", "--help"}, Prints::usage},
        {{"--snapshot", "shots", "--version"}, Prints::version},
        {{"--help", "--snapshot"}, Prints::usage},
        {{"--action", "pen", "--help"}, Prints::usage},
    };
    QTemporaryDir work;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        const Outcome r = run(row.args, work.path());
        EXPECT_EQ(r.status, 0);
        if (row.prints == Prints::usage) {
            EXPECT_TRUE(isUsage(r.out)) << r.out.toStdString();
        } else {
            EXPECT_EQ(r.out, versionLine);
        }
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(r.configTouched);
        EXPECT_TRUE(QDir(work.path()).isEmpty()) << "a snapshot was rendered";
    }
}

// The word after "--snapshot" is its directory, even when it looks like a switch.
TEST(CommandLine, SnapshotDirectoryNamedLikeASwitchIsADirectory) {
    QTemporaryDir work;
    const Outcome r = run({"--snapshot", "--help"}, work.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(isUsage(r.out));
    EXPECT_TRUE(QFileInfo::exists(work.path() + "/--help/canvas.png")) << r.out.toStdString();
}

// Switches match only as written; anything else starts the program, which needs a display.
TEST(CommandLine, NearMissesAreNotSwitches) {
    QTemporaryDir work;
    for (const char* arg : {"-h", "--HELP", "--help=1", "-v", "--version2", "help"}) {
        SCOPED_TRACE(arg);
        const Outcome r = run({arg}, work.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.contains("no X display")) << r.err.toStdString();
        EXPECT_FALSE(r.configTouched);
    }
}

TEST(CommandLine, ListActionsPrintsEachIdWithItsLabel) {
    QTemporaryDir work;
    const Outcome r = run({"--list-actions"}, work.path());
    EXPECT_EQ(r.status, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20) << r.out.toStdString();
    EXPECT_EQ(lines.first().simplified(), "cursor Cursor (click through)");
    EXPECT_EQ(lines[16].simplified(), "toggleOverlay Show / hide ink");
    EXPECT_EQ(lines.last().simplified(), "quit Quit Sketchveil");
    EXPECT_FALSE(r.configTouched);
}

// The texts follow the session's language: LANGUAGE (a list, in order of preference) first,
// then LC_ALL, LC_MESSAGES and LANG; English where the first we have is English, or where we
// have none. The action ids and the switches stay as they are.
TEST(CommandLine, TextsFollowTheSessionLanguage) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        const char* helpStarts;
        const char* undoLine;  // of --list-actions
        const char* unknownAction;
    } rows[] = {
        {"", "", "", "de_DE.UTF-8", "Aufruf: sketchveil [--action ID", "undo Rückgängig",
         "unbekannte Aktion „paint“"},
        {"fr:de", "", "", "de_DE.UTF-8", "Utilisation : sketchveil [--action ID", "undo Annuler",
         "action « paint » inconnue"},
        {"", "it_IT.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "Uso: sketchveil [--action ID",
         "undo Annulla", "azione «paint» sconosciuta"},
        {"", "", "es_ES.UTF-8", "de_DE.UTF-8", "Uso: sketchveil [--action ID", "undo Deshacer",
         "acción «paint» desconocida"},
        {"", "", "", "pt_BR.UTF-8", "Uso: sketchveil [--action ID", "undo Desfazer",
         "ação desconhecida “paint”"},
        {"en:de", "", "", "de_DE.UTF-8", "Usage: sketchveil [--action ID", "undo Undo",
         "unknown action \"paint\""},
        {"", "", "", "C.UTF-8", "Usage: sketchveil [--action ID", "undo Undo",
         "unknown action \"paint\""},
        {"", "", "", "nl_NL.UTF-8", "Usage: sketchveil [--action ID", "undo Undo",
         "unknown action \"paint\""},
    };
    // French puts a no-break space before a colon and inside quotes.
    const auto plain = [](QString text) { return text.replace(QChar(0xA0), QLatin1Char(' ')); };
    QTemporaryDir work;
    for (const auto& row : rows) {
        QProcessEnvironment session;
        session.insert("LANGUAGE", row.language);
        session.insert("LC_ALL", row.lcAll);
        session.insert("LC_MESSAGES", row.lcMessages);
        session.insert("LANG", row.lang);
        SCOPED_TRACE(QStringList(session.toStringList()).join(' ').toStdString());

        const Outcome help = run({"--help"}, work.path(), session);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(plain(help.out).startsWith(QString::fromUtf8(row.helpStarts)))
            << help.out.toStdString();
        for (const char* kept : {"--list-actions", "--snapshot DIR", "sketchveil(1)",
                                 "~/.config/Sketchveil/settings.json"})
            EXPECT_TRUE(help.out.contains(kept)) << kept;

        const Outcome list = run({"--list-actions"}, work.path(), session);
        const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 20) << list.out.toStdString();
        EXPECT_EQ(lines[10].simplified(), QString::fromUtf8(row.undoLine));

        QProcessEnvironment withDisplay = session;
        withDisplay.insert("DISPLAY", ":97");
        const Outcome unknown = run({"--action", "paint"}, work.path(), withDisplay);
        EXPECT_EQ(unknown.status, 2);
        EXPECT_TRUE(plain(unknown.err).contains(QString::fromUtf8(row.unknownAction)))
            << unknown.err.toStdString();
    }
}

// --action talks only to a running program: without one it says so and ends, with a status of
// its own for each reason, and never starts one.
TEST(CommandLine, ActionWithoutARunningProgramEndsWithItsStatus) {
    QTemporaryDir work, runtime;
    QProcessEnvironment display;
    display.insert("DISPLAY", ":97");
    display.insert("XDG_RUNTIME_DIR", runtime.path());
    const struct {
        const char* name;
        QStringList args;
        QProcessEnvironment env;
        int status;
        const char* says;
    } rows[] = {
        {"an unknown id", {"--action", "paint"}, display, 2, "unknown action \"paint\""},
        {"no id", {"--action"}, display, 2, "unknown action \"\""},
        // The word after --action is its id, even when it looks like a switch.
        {"an id like a switch", {"--action", "--help"}, display, 2, "unknown action \"--help\""},
        {"no program on the display",
         {"--action", "pen"},
         display,
         3,
         "not running on display :97"},
        {"no display at all", {"--action", "quit"}, {}, 3, "no display"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome r = run(row.args, work.path(), row.env);
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.contains(row.says)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(r.configTouched);
        EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "a program was started";
    }
}

}  // namespace
}  // namespace sv
