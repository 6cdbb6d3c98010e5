#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/hotkey_service.h"

class QDBusMessage;

namespace sv {

// Global shortcuts owned by the desktop through its GlobalShortcuts portal: one session, every
// registration bound together at the end of the event that made it, and presses reported as
// `pressed` like any back end's. The desktop decides the keys; what it bound is in
// desktopTriggers(). Anything that goes wrong before the first binding (no portal, an error,
// a refusal, no answer in time) hands every registration to the fallback back end, with one
// line that says why. Nothing here blocks: every call to the portal is asynchronous.
class PortalHotkeyService final : public HotkeyService {
    Q_OBJECT
public:
    using Fallback = std::function<std::unique_ptr<HotkeyService>()>;
    using Report = std::function<void(const std::string&)>;
    struct Timeouts {
        // For a method's reply and for the answer to a session request.
        std::chrono::milliseconds answer{10000};
        // For the answer to a binding: the desktop may ask the user first.
        std::chrono::milliseconds bind{120000};
    };
    // `waiting`: the portal answered before anything was registered; the session is made with
    // the first registrations.
    enum class State { probing, waiting, starting, bound, fallenBack };

    // `report` gets the line that says which back end runs and why (on standard error when
    // empty); `why` says why the portal is tried.
    PortalHotkeyService(QDBusConnection bus, Fallback fallback, std::string why, Timeouts timeouts,
                        Report report = {});
    ~PortalHotkeyService() override;

    using HotkeyService::registerHotkey;
    std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number,
                                         const HotkeyPurpose& purpose) override;
    void unregisterHotkey(Handle handle) override;
    bool isActive(Handle handle) const override;
    bool desktopOwnsTriggers() const override { return state_ != State::fallenBack; }
    std::map<std::string, std::string> desktopTriggers() const override { return triggers_; }
    // The desktop keeps the keys a user chose there over new preferences.
    bool followsNewCombinations() const override { return false; }
    bool canConfigureTriggers() const override;
    void configureTriggers() override;

    State state() const { return state_; }
    unsigned version() const { return version_; }

private:
    struct Registration {
        Hotkey hotkey;
        std::uint32_t number;
        HotkeyPurpose purpose;
    };
    // What was asked of the desktop: description and preferred trigger by id.
    using Request = std::map<std::string, std::pair<std::string, std::string>>;

    void probe();
    // A new session with every registration bound.
    void createSession();
    void bind(const Request& want);
    void bound(const Request& want, const std::map<std::string, std::string>& triggers);
    void closeSession(const QString& session);
    static QVariant shortcutList(const Request& request);
    // The trigger description of each id in the portal's list of shortcuts.
    static std::map<std::string, std::string> shortcutsOf(const QVariant& list);
    // Binds what is registered now, once the current event is over.
    void scheduleSync();
    void sync();
    Request wanted() const;
    // Calls a portal method that answers through a Request object: `done` gets the response
    // code and results, or code 2 and `error` for an error reply or no answer in time.
    void call(
        const QString& method, QVariantList args, QVariantMap options,
        std::chrono::milliseconds timeout,
        std::function<void(unsigned code, const QVariantMap& results, const QString& error)> done);
    void fallBack(const std::string& reason);
    void report(const std::string& line);
    QString newToken();

private slots:
    void onActivated(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    QDBusConnection bus_;
    Fallback fallbackFactory_;
    std::string why_;
    Timeouts timeouts_;
    Report report_;

    State state_ = State::probing;
    unsigned version_ = 0;
    QString session_;
    bool binding_ = false;  // a session is on its way
    bool syncPending_ = false;
    bool reported_ = false;
    Request bound_;  // what the current session was asked for
    std::map<std::string, std::string> triggers_;
    std::map<Handle, Registration> registrations_;
    Handle next_ = 1;
    unsigned tokens_ = 0;
    QElapsedTimer clock_;  // the time of the desktop's signals, for telling repeats

    std::unique_ptr<HotkeyService> fallback_;
    std::map<Handle, Handle> fallbackHandles_;
};

}  // namespace sv
