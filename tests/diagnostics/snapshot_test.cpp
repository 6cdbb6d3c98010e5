#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "support/temp_config.h"

namespace sv {
namespace {

struct Outcome {
    int status;
    QStringList lines;
};

Outcome snapshot(const QString& dir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");  // the snapshot mode chooses offscreen itself
    p.setProcessEnvironment(env);
    p.start(SKETCHVEIL_EXE, {"--snapshot", dir});
    p.waitForFinished(60000);
    return {p.exitCode(),
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)};
}

TEST(Snapshot, WritesFourImagesIntoANewDirectory) {
    test::TempConfig config;
    const QString dir = config.home() + "/shots/nested/";  // a trailing slash still works
    const Outcome run = snapshot(dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (QStringList{"wrote toolbar-left", "wrote toolbar-top",
                                      "wrote toolbar-collapsed", "wrote canvas"}));
    // Snapshot mode loads or creates the settings file like the program does.
    EXPECT_TRUE(QFile::exists(config.settingsPath()));

    const QImage left(dir + "toolbar-left.png"), top(dir + "toolbar-top.png"),
        pill(dir + "toolbar-collapsed.png"), canvas(dir + "canvas.png");
    // Two pixels per point: the bar, its 18-point margin and 10 points of padding.
    EXPECT_EQ(left.size(), QSize((104 + 36 + 20) * 2, (918 + 36 + 20) * 2));
    EXPECT_EQ(top.size(), QSize((1668 + 36 + 20) * 2, (58 + 36 + 20) * 2));
    EXPECT_EQ(pill.size(), QSize((82 + 20) * 2, (82 + 20) * 2));
    EXPECT_EQ(canvas.size(), QSize(640, 360));

    EXPECT_EQ(left.pixelColor(2, 2).name(), "#0d0b14");  // the background
    // The card's face between the controls, and the gold face of the checked pen.
    // (Card coordinates: beside the grip, and near the top of the pen button's face.)
    const QColor face = left.pixelColor((28 + 20) * 2, (28 + 58) * 2);
    EXPECT_GT(face.blue(), face.red());
    EXPECT_LT(face.value(), 140);
    const QColor gold = left.pixelColor((28 + 30) * 2, (28 + 70) * 2);
    EXPECT_GT(gold.red(), 180);
    EXPECT_GT(gold.green(), 130);
    EXPECT_LT(gold.blue(), 140);
    // The pill's dot has the current colour at its centre.
    EXPECT_EQ(pill.pixelColor(pill.width() / 2, pill.height() / 2).name(), "#ff3b30");

    EXPECT_EQ(canvas.pixelColor(40, 80).name(), "#ff3b30");
    EXPECT_EQ(canvas.pixelColor(600, 90).name(), "#0a84ff");
    EXPECT_EQ(canvas.pixelColor(560, 215).name(), "#34c759");
    EXPECT_EQ(canvas.pixelColor(180, 265).name(), "#ffffff");
    const QColor highlight = canvas.pixelColor(40, 170);  // yellow at 0.4 over the dark ground
    EXPECT_GT(highlight.red(), 100);
    EXPECT_LT(highlight.red(), 120);
    EXPECT_LT(highlight.blue(), 30);

    // Running again into the same directory overwrites the files.
    QFile::remove(dir + "canvas.png");
    EXPECT_EQ(snapshot(dir).status, 0);
    EXPECT_TRUE(QFile::exists(dir + "canvas.png"));
}

TEST(Snapshot, ReportsFilesThatCannotBeWritten) {
    test::TempConfig config;
    config.write(config.home() + "/blocker", "a file where the directory must be");
    const Outcome run = snapshot(config.home() + "/blocker/shots");
    EXPECT_EQ(run.status, 1);
    // Each line starts as scripts match it and says why, as the system said it.
    const QStringList names{"toolbar-left", "toolbar-top", "toolbar-collapsed", "canvas"};
    ASSERT_EQ(run.lines.size(), names.size()) << run.lines.join('\n').toStdString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString start = "FAIL write " + names[i] + ": ";
        EXPECT_TRUE(run.lines[i].startsWith(start)) << run.lines[i].toStdString();
        EXPECT_GT(run.lines[i].size(), start.size() + 3) << run.lines[i].toStdString();
        EXPECT_TRUE(run.lines[i].contains("directory", Qt::CaseInsensitive))
            << run.lines[i].toStdString();
    }
}

}  // namespace
}  // namespace sv
