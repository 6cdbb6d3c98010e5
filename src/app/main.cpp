#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "app/command_line.h"
#include "app/remote_command.h"
#include "app/single_instance.h"
#include "diagnostics/report.h"
#include "diagnostics/selftest.h"
#include "diagnostics/snapshot.h"
#include "l10n/language.h"
#include "platform/window_system.h"

namespace {

// Messages go out in the session's encoding.
std::string local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// Chooses the platform for the interactive program: X11, also inside a Wayland session
// (through XWayland) until a native Wayland back end exists. Returns false with a message
// when there is no display to draw on.
bool prepareDisplay() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        sv::report(local(sv::l10n::translate("sv::Main",
                                             "no X display to draw on (DISPLAY is not set); start "
                                             "it from a desktop session")));
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!sv::WindowSystem::displayReachable()) {
        //: %1 is the X display's name (":0").
        sv::report(local(sv::l10n::translate("sv::Main", "cannot connect to the X display %1")
                             .arg(qEnvironmentVariable("DISPLAY"))));
        return false;
    }
    return true;
}

// How long --action waits for the running program's answer.
constexpr int actionAnswerWaitMs = 5000;

// The display whose instance this process is or talks to: DISPLAY, else the platform chosen
// without one ("offscreen"); empty when there is neither.
QString instanceDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return qEnvironmentVariable("DISPLAY");
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// --action: hands one command to the program running on this display and waits for its
// answer. Never becomes the program itself.
int runAction(const char* programName, const std::string& id) {
    if (!sv::remote::isCommand(id)) {
        //: %1 is what the user gave after --action. Keep "sketchveil --list-actions".
        sv::report(
            local(sv::l10n::translate("sv::Main",
                                      "unknown action \"%1\"; sketchveil --list-actions lists them")
                      .arg(QString::fromLocal8Bit(id))));
        return sv::actionUnknown;
    }
    const QString display = instanceDisplay();
    if (display.isEmpty()) {
        sv::report(local(sv::l10n::translate(
            "sv::Main", "no display is set (DISPLAY), so no Sketchveil runs on it")));
        return sv::actionNoInstance;
    }
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    QCoreApplication app(argc, argv);
    sv::l10n::install();
    const sv::SingleInstance instance(
        sv::SingleInstance::keyFor(sv::SingleInstance::currentUser(), display));
    if (const QString problem = instance.directoryProblem(); !problem.isEmpty()) {
        //: %1 is the display's name (":0"), %2 says what went wrong ("/tmp/sketchveil-1000
        //: belongs to another user"), %3 is a folder's path.
        sv::report(local(sv::l10n::translate("sv::Main",
                                             "cannot reach a Sketchveil on display %1: %2. Remove "
                                             "%3 and start Sketchveil again to fix this")
                             .arg(display, problem, sv::SingleInstance::instanceDirectory())));
        return sv::actionNoInstance;
    }

    switch (instance.sendAction(id, actionAnswerWaitMs)) {
        case sv::SingleInstance::Sent::done:
            return sv::actionDone;
        case sv::SingleInstance::Sent::noInstance:
            //: %1 is the display's name (":0").
            sv::report(
                local(sv::l10n::translate("sv::Main", "Sketchveil is not running on display %1")
                          .arg(display)));
            return sv::actionNoInstance;
        case sv::SingleInstance::Sent::noAnswer:
            //: %1 is the display's name (":0"), %2 a number of seconds.
            sv::report(local(
                sv::l10n::translate("sv::Main",
                                    "the Sketchveil on display %1 did not answer within %2 seconds")
                    .arg(display)
                    .arg(actionAnswerWaitMs / 1000)));
            return sv::actionNoAnswer;
        case sv::SingleInstance::Sent::refused:
            //: %1 is the display's name (":0"), %2 the action's id.
            sv::report(local(
                sv::l10n::translate("sv::Main", "the Sketchveil on display %1 has no action \"%2\"")
                    .arg(display, QString::fromLocal8Bit(id))));
            return sv::actionUnknown;
    }
    return sv::actionNoAnswer;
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
    sv::l10n::install();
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
    switch (instance.tryBecomePrimary()) {
        case sv::SingleInstance::Start::primary:
            break;
        case sv::SingleInstance::Start::shown:
            //: %1 is the display's name (":0").
            sv::report(
                local(sv::l10n::translate(
                          "sv::Main", "already running on display %1; showing its toolbar and ink")
                          .arg(display)));
            return 0;
        case sv::SingleInstance::Start::noAnswer:
            // A second program would only fight the first one for the shortcuts.
            //: %1 is the display's name (":0"), %2 a number of seconds.
            sv::report(local(sv::l10n::translate("sv::Main",
                                                 "already running on display %1, but it did not "
                                                 "answer within %2 seconds; not starting another")
                                 .arg(display)
                                 .arg(sv::SingleInstance::answerWaitMs / 1000)));
            return sv::actionNoAnswer;
    }
    sv::AppController controller;
    QObject::connect(&instance, &sv::SingleInstance::activated, &controller,
                     &sv::AppController::showEverything);
    instance.setPerform([&controller](const std::string& id) { return controller.perform(id); });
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
    // Messages from here on are in the session's language, also those before an application
    // object exists.
    sv::l10n::install();
    // Only print: no display, no application object, no settings file.
    switch (sv::infoRequest(args)) {
        case sv::InfoRequest::help:
            std::cout << local(sv::usage());
            return 0;
        case sv::InfoRequest::version:
            std::cout << sv::versionLine();
            return 0;
        case sv::InfoRequest::listActions:
            std::cout << local(sv::actionList());
            return 0;
        case sv::InfoRequest::none:
            break;
    }
    // Talks to the running program only: no display, no settings file.
    if (const auto action = sv::actionArgument(args)) return runAction(program, *action);
    if (std::find(args.begin(), args.end(), "--selftest") != args.end())
        return sv::SelfTest::run(std::cout);
    const auto snapshot = std::find(args.begin(), args.end(), "--snapshot");
    if (snapshot != args.end() && snapshot + 1 != args.end())
        return runSnapshot(program, *(snapshot + 1));
    return runInteractive(program);
}
