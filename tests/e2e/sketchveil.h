#pragma once

#include <QJsonObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "x_session.h"

namespace sv::e2e {

// The program under test, started on the session's display with a settings folder of its own.
class Sketchveil {
public:
    // `settings`, when not empty, is the settings file the program finds at start. `runtime` is
    // its XDG_RUNTIME_DIR, a new one when null; programs that share one find each other there.
    explicit Sketchveil(XSession& session, const QJsonObject& settings = {},
                        std::shared_ptr<TempDir> runtime = nullptr);
    // On any X server: `x` is a connection to it for inspection, `env` what the program finds
    // there (its display, at least), `user` whom it runs as (the test's own user when empty),
    // `executable` the program's file.
    // With `sessionFolders` it keeps the XDG_RUNTIME_DIR and XDG_CONFIG_HOME of `env`, as a
    // program the desktop started would: the desktop's own commands find it, and it reads the
    // desktop's settings (GNOME's among them) where the desktop writes them.
    Sketchveil(XClient& x, const EnvChanges& env, const std::optional<User>& user,
               const std::string& executable, const QJsonObject& settings = {},
               bool sessionFolders = false);
    ~Sketchveil();

    // Waits until there is one viewable overlay on each of `screens`, and no other.
    bool waitForOverlays(const std::vector<Rect>& screens, std::chrono::milliseconds timeout = 20s);
    bool running() { return process_.running(); }
    pid_t pid() const { return process_.pid(); }
    // Waits for the program to end on its own; its exit status as waitpid gives it, or nothing.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    void stop() { process_.stop(); }
    // What the program wrote to standard output and error.
    std::string log() const { return readFile(logPath_); }

    // The environment it was started with: display, settings folder and runtime directory.
    const EnvChanges& env() const { return env_; }
    const std::shared_ptr<TempDir>& runtime() const { return runtime_; }

    std::string settingsPath() const {
        const auto home = env_.find("XDG_CONFIG_HOME");
        return (home != env_.end() && home->second ? *home->second : config_.path()) +
               "/Sketchveil/settings.json";
    }
    // The settings file as an object; empty while it is missing or unreadable.
    QJsonObject settings() const;

private:
    void start(const std::string& executable, const QJsonObject& settings,
               const std::optional<User>& user);

    XClient& x_;
    TempDir config_{"sketchveil-config"};  // its settings, unless the session's, and its log
    std::shared_ptr<TempDir> runtime_;     // none when the session's is used
    std::string logPath_;
    EnvChanges env_;
    Process process_;
};

// A description of the overlays for failure messages.
std::string describe(const std::vector<WindowInfo>& windows);

}  // namespace sv::e2e
