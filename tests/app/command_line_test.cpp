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

Outcome run(const QStringList& args, const QString& workDir) {
    QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", config.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(SKETCHVEIL_EXE, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()), !QDir(config.path()).isEmpty()};
}

bool isUsage(const QString& out) {
    return out.startsWith("Usage: sketchveil") && out.contains("--selftest") &&
           out.contains("--snapshot DIR") &&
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

}  // namespace
}  // namespace sv
