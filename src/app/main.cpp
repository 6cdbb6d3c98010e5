#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "diagnostics/selftest.h"
#include "diagnostics/snapshot.h"
#include "platform/window_system.h"

namespace {

// Chooses the platform for the interactive program: X11, also inside a Wayland session
// (through XWayland) until a native Wayland back end exists. Returns false with a message
// when there is no display to draw on.
bool prepareDisplay() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::cerr
            << "sketchveil: no X display to draw on (DISPLAY is not set); start it from a desktop "
               "session\n";
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!sv::WindowSystem::displayReachable()) {
        std::cerr << "sketchveil: cannot connect to the X display "
                  << qgetenv("DISPLAY").constData() << '\n';
        return false;
    }
    return true;
}

int runInteractive(const char* programName) {
    if (!prepareDisplay()) return 1;
    // The switches are ours, not Qt's: the application object gets only the program name.
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    // Qt's X11 backing store hands each frame to the server in shared memory, and waits for the
    // server to be through with the last one before it paints again: a round trip per frame.
    // Sending a frame's few changed pixels costs less, the undo of a whole screen no more.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    // Every motion event of a fast stroke must arrive; the canvas repaints only what changed.
    // Set after the application object: the X11 platform turns compression on while it starts.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication::setApplicationName(QStringLiteral("Sketchveil"));
    QApplication::setQuitOnLastWindowClosed(false);
    // One program per display: a second start shows the running one's toolbar and ink instead.
    const QString display = qEnvironmentVariableIsEmpty("DISPLAY")
                                ? QGuiApplication::platformName()
                                : qEnvironmentVariable("DISPLAY");
    sv::SingleInstance instance(
        sv::SingleInstance::keyFor(sv::SingleInstance::currentUser(), display));
    if (!instance.tryBecomePrimary()) {
        std::cerr << "sketchveil: already running on display " << display.toLocal8Bit().constData()
                  << "; showing its toolbar and ink\n";
        return 0;
    }
    sv::AppController controller;
    QObject::connect(&instance, &sv::SingleInstance::activated, &controller,
                     &sv::AppController::showEverything);
    QTimer::singleShot(0, &controller, &sv::AppController::start);
    return QApplication::exec();
}

// Renders without a display: the offscreen platform unless one was chosen.
int runSnapshot(const char* programName, const std::string& dir) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sketchveil"));
    return sv::Snapshot::run(dir, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const char* program = argc > 0 ? argv[0] : "sketchveil";
    // Only print: no display, no application object, no settings file.
    if (const auto info = sv::infoRequest(args); info != sv::InfoRequest::none) {
        std::cout << (info == sv::InfoRequest::help ? sv::usage() : sv::versionLine());
        return 0;
    }
    if (std::find(args.begin(), args.end(), "--selftest") != args.end())
        return sv::SelfTest::run(std::cout);
    const auto snapshot = std::find(args.begin(), args.end(), "--snapshot");
    if (snapshot != args.end() && snapshot + 1 != args.end())
        return runSnapshot(program, *(snapshot + 1));
    return runInteractive(program);
}
