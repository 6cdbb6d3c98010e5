/*
 * Runs the program under test against an X server and answers questions about it. Both
 * constructors settle the folders and environment, then hand over to start(), which writes the
 * settings file, gives the folders to another user if asked, and launches the process. Later calls
 * poll the X connection, the process or the settings file, and the destructor stops the program
 * before its own folders are removed.
 */
#include "sketchveil.h"

#include <QByteArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sv::e2e {

namespace {

// Compares all four fields, so rectangles that share a position still sort the same way in both
// lists.
bool byPosition(const Rect& a, const Rect& b) {
    return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
}

}  // namespace

Sketchveil::Sketchveil(XSession& session, const QJsonObject& settings,
                       std::shared_ptr<TempDir> runtime)
    : x_(session.x()),
      runtime_(runtime ? std::move(runtime) : std::make_shared<TempDir>("sketchveil-runtime")),
      logPath_(config_.path() + "/sketchveil.log"),
      env_(session.env()) {
    start(SKETCHVEIL_EXE, settings, std::nullopt);
}

Sketchveil::Sketchveil(XClient& x, const EnvChanges& env, const std::optional<User>& user,
                       const std::string& executable, const QJsonObject& settings,
                       bool sessionFolders)
    : x_(x),
      runtime_(sessionFolders ? nullptr : std::make_shared<TempDir>("sketchveil-runtime")),
      logPath_(config_.path() + "/sketchveil.log"),
      env_(env) {
    start(executable, settings, user);
}

void Sketchveil::start(const std::string& executable, const QJsonObject& settings,
                       const std::optional<User>& user) {
    // Must come before settingsPath() is used, which looks up this variable; without a runtime_
    // the folders in the caller's environment stay as they are.
    if (runtime_) env_["XDG_CONFIG_HOME"] = config_.path();
    if (!settings.isEmpty()) {
        std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
        // The temporary stream closes at the end of the statement, so the file is written out
        // before the program starts.
        std::ofstream(settingsPath()) << QJsonDocument(settings).toJson().toStdString();
    }
    if (user) {
        // Comes after the settings file is written, so that the file changes hands too.
        config_.giveTo(*user);
        if (runtime_) runtime_->giveTo(*user);
    }
    if (runtime_) env_["XDG_RUNTIME_DIR"] = runtime_->path();
    // The program picks the X11 platform itself; a platform chosen for other tests must not leak
    // in.
    env_["QT_QPA_PLATFORM"] = std::nullopt;
    process_ = Process({executable}, {env_, logPath_, -1, user});
}

Sketchveil::~Sketchveil() {
    process_.stop();
    // The server drops a client's windows when it goes; the next program must not find these.
    eventually([&] { return x_.overlays().empty(); }, 5s);
}

bool Sketchveil::waitForOverlays(const std::vector<Rect>& screens,
                                 std::chrono::milliseconds timeout) {
    // Sorting both lists makes the comparison independent of window order, while an extra or
    // doubled overlay still fails it.
    std::vector<Rect> wanted = screens;
    std::sort(wanted.begin(), wanted.end(), byPosition);
    return eventually(
        [&] {
            std::vector<Rect> shown;
            for (const WindowInfo& o : x_.viewableOverlays())
                shown.push_back(o.geometry);
            std::sort(shown.begin(), shown.end(), byPosition);
            return shown == wanted;
        },
        timeout);
}

std::optional<int> Sketchveil::waitForExit(std::chrono::milliseconds timeout) {
    if (!eventually([&] { return !process_.running(); }, timeout)) return std::nullopt;
    return process_.status();
}

QJsonObject Sketchveil::settings() const {
    // A missing file or half-written JSON parses to a null document, whose object is empty, so
    // callers can keep polling.
    return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(settingsPath()))).object();
}

std::string describe(const std::vector<WindowInfo>& windows) {
    std::ostringstream s;
    s << windows.size() << " window(s):";
    for (const WindowInfo& w : windows) {
        s << " [" << toString(w.geometry) << (w.viewable ? " viewable" : " not viewable")
          << (w.overrideRedirect ? " override-redirect" : "") << ']';
    }
    return s.str();
}

}  // namespace sv::e2e
