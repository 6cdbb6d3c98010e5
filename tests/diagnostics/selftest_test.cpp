/*
 * Checks the program's self-test from outside and from inside. The first two tests start the built
 * executable and judge its standard output and what it leaves on disk, while the last calls
 * SelfTest::run directly with a callback that turns chosen passes into failures. The full list in
 * the first test fixes the names and order that the later line count and indexes rely on, so
 * adding a check means updating all three.
 */
#include "diagnostics/selftest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <sstream>

#include "support/temp_config.h"

namespace sv {
namespace {

QStringList lines(const QByteArray& out) {
    // Output ending in a newline would otherwise yield an empty last element and upset the counts;
    // blank lines in between go unnoticed too.
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

TEST(SelfTest, RealProcessPrintsAllChecksAndExitsZero) {
    test::TempConfig config;
    QProcess p;
    p.start(SKETCHVEIL_EXE, {"--selftest"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList out = lines(p.readAllStandardOutput());
    const QStringList expected{
        "PASS hotkey parse",
        "PASS hotkey arrows",
        "PASS hotkey needs modifier",
        "PASS hotkey roundtrip Ctrl+Shift+D",
        "PASS hotkey roundtrip Ctrl+Alt+F9",
        "PASS hotkey roundtrip Ctrl+Shift+Up",
        "PASS hotkey roundtrip Alt+1",
        "PASS hotkey roundtrip Ctrl+Shift+PageDown",
        "PASS hotkey roundtrip Ctrl+Shift+Space",
        "PASS all default hotkeys parse",
        "PASS default hotkeys unique",
        "PASS history undo",
        "PASS history undo to empty",
        "PASS history undo none",
        "PASS history redo",
        "PASS new change clears redo",
        "PASS history limit",
        "PASS hit near",
        "PASS miss far",
        "PASS rubout splits in two",
        "PASS rubout keeps ends",
        "PASS rubout miss is a no-op",
        "PASS box has 5 points",
        "PASS oval closes",
        "PASS arrow has head",
        "PASS settings sizes",
        "PASS settings roundtrip",
        "PASS old settings gain new hotkeys",
        "ALL PASS",
    };
    EXPECT_EQ(out, expected);
    // It touches no settings file and needs no display.
    EXPECT_TRUE(QDir(config.home()).isEmpty());
}

TEST(SelfTest, SelftestWinsOverOtherSwitches) {
    test::TempConfig config;
    // Both orders, so that the outcome cannot hang on which switch is parsed first.
    for (const QStringList& args :
         {QStringList{"--snapshot", config.home() + "/x", "--selftest"},
          QStringList{"--selftest", "--snapshot", config.home() + "/x"}}) {
        QProcess p;
        p.start(SKETCHVEIL_EXE, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        // 28 checks and the summary line.
        EXPECT_EQ(lines(p.readAllStandardOutput()).size(), 29);
        EXPECT_FALSE(QDir(config.home() + "/x").exists());
    }
}

TEST(SelfTest, FailedChecksAreCountedAndTheRestStillRun) {
    std::ostringstream out;
    const int status = SelfTest::run(out, [](std::string_view name, bool passed) {
        // Can only turn a pass into a failure: a check that really fails stays failed and raises
        // the count in the last line.
        return passed && name != "history undo" && name != "oval closes";
    });
    // Two checks fail, yet the status is 1: it is not the number of failures.
    EXPECT_EQ(status, 1);
    const QStringList got = lines(QByteArray::fromStdString(out.str()));
    ASSERT_EQ(got.size(), 29);
    EXPECT_EQ(got[11], "FAIL history undo");
    EXPECT_EQ(got[12], "PASS history undo to empty");  // the shared history still went on
    EXPECT_EQ(got[23], "FAIL oval closes");
    EXPECT_EQ(got.last(), "2 FAILED");
}

}  // namespace
}  // namespace sv
