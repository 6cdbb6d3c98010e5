#include "sketchveil.h"

#include <QByteArray>
#include <QJsonDocument>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sv::e2e {

namespace {

bool byPosition(const Rect& a, const Rect& b) {
    return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
}

}  // namespace

Sketchveil::Sketchveil(XSession& session, const QJsonObject& settings,
                       std::shared_ptr<TempDir> runtime)
    : session_(session),
      runtime_(runtime ? std::move(runtime) : std::make_shared<TempDir>("sketchveil-runtime")),
      logPath_(config_.path() + "/sketchveil.log") {
    if (!settings.isEmpty()) {
        std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
        std::ofstream(settingsPath()) << QJsonDocument(settings).toJson().toStdString();
    }
    env_ = session.env();
    env_["XDG_CONFIG_HOME"] = config_.path();
    env_["XDG_RUNTIME_DIR"] = runtime_->path();
    // The program picks the X11 platform itself; a platform chosen for other tests must not leak
    // in.
    env_["QT_QPA_PLATFORM"] = std::nullopt;
    process_ = Process({SKETCHVEIL_EXE}, {env_, logPath_, -1});
}

Sketchveil::~Sketchveil() {
    process_.stop();
    // The server drops a client's windows when it goes; the next program must not find these.
    eventually([&] { return session_.x().overlays().empty(); }, 5s);
}

bool Sketchveil::waitForOverlays(const std::vector<Rect>& screens,
                                 std::chrono::milliseconds timeout) {
    std::vector<Rect> wanted = screens;
    std::sort(wanted.begin(), wanted.end(), byPosition);
    return eventually(
        [&] {
            std::vector<Rect> shown;
            for (const WindowInfo& o : session_.x().viewableOverlays())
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
