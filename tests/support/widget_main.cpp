// Entry point of the headless widget tests: one QApplication on the offscreen platform with two
// screens side by side ("A" 1920x1080 and "B" 1280x720), created before any test runs. Built
// with WIDGET_UNNAMED_SCREENS, the two screens have no names (as some drivers report them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot restack windows and says so on every raise().
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support raise"))) return;
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    previousHandler = qInstallMessageHandler(quietHandler);
    testing::InitGoogleTest(&argc, argv);
    QTemporaryFile config;
    config.open();
#ifdef WIDGET_UNNAMED_SCREENS
    const QByteArray a = "", b = "";
#else
    const QByteArray a = "A", b = "B";
#endif
    config.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, )"
                 R"("screens": [{"name": ")" +
                 a + R"(", "x": 0, "y": 0, "width": 1920, "height": 1080}, {"name": ")" + b +
                 R"(", "x": 1920, "y": 0, "width": 1280, "height": 720}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
