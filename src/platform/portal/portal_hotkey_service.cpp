/*
 * Registers global shortcuts with the desktop portal over D-Bus and turns its signals into key
 * presses, or hands everything to another back end when the portal fails. The constructor probes
 * the portal's version; createSession(), then bind() if still needed, lead to bound(), which
 * stores the triggers and calls sync() to catch up with registrations that changed meanwhile. Any
 * failure on that path ends in fallBack(), which is final. Replies arrive from the event loop, so
 * `state_`, `binding_` and `session_` together tell which step is under way and which signals
 * count.
 */
#include "platform/portal/portal_hotkey_service.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QUuid>

#include "diagnostics/report.h"
#include "platform/portal/portal_request.h"
#include "platform/portal/xdg_trigger.h"

namespace {

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

// Writes the D-Bus structure (sa{sv}); the field order must stay the same as in the reading
// operator below.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcuts)

namespace sv {

namespace {

using portal::kService;
using portal::ResponseWatch;
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
// A held key repeats as Activated alone, or as Deactivated and Activated at once: a key let
// go and pressed again within this is the desktop's key repeat, not a person. Some desktops
// never send Deactivated.
constexpr KeyRepeat::Rule kRepeats{.gap = 5, .seesEveryEvent = false};
// The session's name: desktops keep the user's choice of keys under it.
constexpr const char* kSessionToken = "sketchveil";

// Qt must know how to marshal these types before a message carries them, so the constructor calls
// this first. The static initializer makes repeated calls free.
void registerTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    (void)once;
}

// Whole seconds are shortened, everything else stays in milliseconds: 10000 gives "10 s", 1500
// gives "1500 ms".
std::string seconds(std::chrono::milliseconds t) {
    const auto ms = t.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

}  // namespace

PortalHotkeyService::PortalHotkeyService(QDBusConnection bus, Fallback fallback, std::string why,
                                         Timeouts timeouts, Report report)
    : HotkeyService(kRepeats),
      bus_(std::move(bus)),
      fallbackFactory_(std::move(fallback)),
      why_(std::move(why)),
      timeouts_(timeouts),
      report_(std::move(report)) {
    registerTypes();
    // Both signal handlers read this clock, so it runs before they are connected.
    clock_.start();
    if (!bus_.isConnected()) {
        // Deferred to the event loop, so the caller can connect its signals and register shortcuts
        // first; fallBack() then passes those registrations on.
        QTimer::singleShot(0, this, [this] {
            fallBack("cannot be reached: no session bus (" +
                     bus_.lastError().message().toStdString() + ")");
        });
        return;
    }
    // The slots take the raw QDBusMessage and check the arguments themselves. The subscription is
    // not tied to a session, so each handler compares the session path.
    for (const auto& [name, slot] :
         {std::pair{QStringLiteral("Activated"), SLOT(onActivated(QDBusMessage))},
          std::pair{QStringLiteral("Deactivated"), SLOT(onDeactivated(QDBusMessage))},
          std::pair{QStringLiteral("ShortcutsChanged"), SLOT(onShortcutsChanged(QDBusMessage))}})
        bus_.connect(kService, kPath, kInterface, name, this, slot);
    probe();
}

PortalHotkeyService::~PortalHotkeyService() {
    if (session_.isEmpty()) return;
    closeSession(session_);
    // Messages go out in order: once this answers, the close has left before the program ends.
    bus_.call(
        QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Peer"),
                                       QStringLiteral("Ping")),
        QDBus::Block, 500);
}

// ---- registrations ----

std::optional<HotkeyService::Handle> PortalHotkeyService::registerHotkey(
    const Hotkey& hotkey, std::uint32_t number, const HotkeyPurpose& purpose) {
    Registration r{hotkey, number, purpose};
    // The id is the key for the desktop, the triggers and incoming presses, so it can't stay
    // empty: number 3 becomes "shortcut-3".
    if (r.purpose.id.empty()) r.purpose.id = "shortcut-" + std::to_string(number);
    if (state_ == State::fallenBack) {
        const auto handle = fallback_->registerHotkey(hotkey, number, r.purpose);
        if (!handle) return std::nullopt;
        // Callers keep handles numbered by this class in either mode; this map leads from them to
        // the fallback's own handles.
        fallbackHandles_[next_] = *handle;
    } else if (!xdgTrigger(hotkey)) {
        // Refused at once, without using up a handle, because the portal could not be given a
        // preferred trigger for this key.
        return std::nullopt;
    }
    registrations_[next_] = std::move(r);
    scheduleSync();
    return next_++;
}

void PortalHotkeyService::unregisterHotkey(Handle handle) {
    registrations_.erase(handle);
    if (const auto it = fallbackHandles_.find(handle); it != fallbackHandles_.end()) {
        fallback_->unregisterHotkey(it->second);
        fallbackHandles_.erase(it);
    }
    // The desktop keeps the binding: with nothing registered its presses are ignored.
}

// Active means different things by state: after a fallback the other back end decides, before the
// first binding every registered handle counts as active, and once bound the desktop must have
// reported a non-empty trigger for the id.
bool PortalHotkeyService::isActive(Handle handle) const {
    const auto it = registrations_.find(handle);
    if (it == registrations_.end()) return false;
    if (state_ == State::fallenBack) {
        const auto f = fallbackHandles_.find(handle);
        return f != fallbackHandles_.end() && fallback_->isActive(f->second);
    }
    // Until the desktop has answered nothing is known to be missing.
    if (state_ != State::bound) return true;
    const auto trigger = triggers_.find(it->second.purpose.id);
    return trigger != triggers_.end() && !trigger->second.empty();
}

bool PortalHotkeyService::canConfigureTriggers() const {
    // ConfigureShortcuts exists from version 2 of the portal interface, and it needs a session to
    // act on.
    return state_ == State::bound && version_ >= 2;
}

void PortalHotkeyService::configureTriggers() {
    if (!canConfigureTriggers()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                    QStringLiteral("ConfigureShortcuts"));
    // The empty string is the parent window identifier. The reply is not looked at; changed keys
    // come back through onShortcutsChanged().
    m << QVariant::fromValue(QDBusObjectPath(session_)) << QString() << QVariantMap();
    bus_.asyncCall(m, static_cast<int>(timeouts_.answer.count()));
}

// Several registrations in one event lead to a single sync(), so ten new shortcuts cost one
// session rather than ten.
void PortalHotkeyService::scheduleSync() {
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before sync() runs, so a registration made by a slot that sync() triggers can
        // schedule another round.
        syncPending_ = false;
        sync();
    });
}

// The map is ordered by id and holds one entry per id, so comparing it with `bound_` doesn't
// depend on registration order. If two registrations share an id, the one with the higher handle
// supplies the entry.
PortalHotkeyService::Request PortalHotkeyService::wanted() const {
    Request out;
    for (const auto& [handle, r] : registrations_)
        out[r.purpose.id] = {r.purpose.description, xdgTrigger(r.hotkey).value_or("")};
    return out;
}

void PortalHotkeyService::sync() {
    if (state_ == State::waiting && !registrations_.empty()) {
        state_ = State::starting;
        createSession();
        return;
    }
    // While the probe or a session request is pending nothing is started here; bound() calls
    // sync() again when the answer is in. `binding_` is needed besides the state, which stays
    // `bound` while a session is being replaced.
    if (state_ != State::bound || binding_) return;
    const Request want = wanted();
    // Nothing registered (the settings window is open, or every shortcut was cleared): the
    // binding stays and presses are ignored.
    if (want.empty() || want == bound_) {
        // New handles may have taken over ids that are already bound, so listeners are told to ask
        // isActive() again.
        emit activeChanged();
        return;
    }
    // Other combinations or actions: a new session under the same name. The old one goes
    // first, since two sessions of one name confuse the desktop.
    closeSession(session_);
    createSession();
}

// ---- the portal ----

QString PortalHotkeyService::newToken() {
    // The counter separates the calls of this process, and the random part makes a token hard to
    // confuse with one from another run: the first is "sketchveil1_" and eight hex digits.
    return QStringLiteral("sketchveil%1_%2")
        .arg(++tokens_)
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// Three things can end the call: the Response signal, an error reply or the timer. Each goes
// through finish(), which runs `done` only for the first. The watch is a child of this object, so
// `done` can't run after the service is destroyed.
void PortalHotkeyService::call(
    const QString& method, QVariantList args, QVariantMap options,
    std::chrono::milliseconds timeout,
    std::function<void(unsigned, const QVariantMap&, const QString&)> done) {
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Listen before calling: the answer may come before the call's reply.
    auto* watch = new ResponseWatch(bus_, portal::requestPath(bus_, token), std::move(done), this);
    QTimer::singleShot(timeout, watch, [watch, timeout] {
        watch->finish(2, {}, QString::fromStdString("no answer within " + seconds(timeout)));
    });
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // The options go last, where the portal's methods expect them, and now include the handle
    // token.
    args.append(options);
    m.setArguments(args);
    auto* pending =
        new QDBusPendingCallWatcher(bus_.asyncCall(m, static_cast<int>(timeout.count())), watch);
    connect(pending, &QDBusPendingCallWatcher::finished, watch,
            [watch](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (reply.isError()) {
                    watch->finish(2, {}, reply.error().message());
                    return;
                }
                // A successful reply only names the Request object; the result still comes as its
                // Response. If the path is the predicted one, this changes nothing.
                watch->watch(reply.value().path());
            });
}

void PortalHotkeyService::probe() {
    QDBusMessage m = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(m, static_cast<int>(timeouts_.answer.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                if (reply.isError()) {
                    const QDBusError e = reply.error();
                    fallBack(e.type() == QDBusError::NoReply || e.type() == QDBusError::Timeout
                                 ? "did not answer within " + seconds(timeouts_.answer)
                                 : "is not offered (" + e.message().toStdString() + ")");
                    return;
                }
                // A value that isn't a number becomes 0 and is turned down by the check below.
                version_ = reply.value().variant().toUInt();
                if (version_ < 1) {
                    fallBack("has an unknown version " + std::to_string(version_));
                    return;
                }
                // A session made now would bind nothing, and say so.
                if (registrations_.empty()) {
                    state_ = State::waiting;
                    return;
                }
                state_ = State::starting;
                createSession();
            });
}

QVariant PortalHotkeyService::shortcutList(const Request& request) {
    PortalShortcuts list;
    for (const auto& [id, what] : request) {
        QVariantMap props{{QStringLiteral("description"), QString::fromStdString(what.first)}};
        // With no preferred trigger the property is left out instead of being sent empty.
        if (!what.second.empty())
            props.insert(QStringLiteral("preferred_trigger"), QString::fromStdString(what.second));
        list.append({QString::fromStdString(id), props});
    }
    return QVariant::fromValue(list);
}

void PortalHotkeyService::createSession() {
    // Stays set until bound(), so that sync() can't start a second session in between.
    binding_ = true;
    // Captured by value in the callbacks: registrations may change before the answer, and bound()
    // has to record what was really asked for.
    const Request want = wanted();
    // The shortcuts go along with the session too: some desktops register them only there and
    // answer a later BindShortcuts by opening their settings instead.
    call(QStringLiteral("CreateSession"), {},
         {{QStringLiteral("session_handle_token"), QString::fromLatin1(kSessionToken)},
          {QStringLiteral("shortcuts"), shortcutList(want)}},
         timeouts_.answer,
         [this, want](unsigned code, const QVariantMap& results, const QString& error) {
             const QString session = results.value(QStringLiteral("session_handle")).toString();
             if (code != 0 || session.isEmpty()) {
                 fallBack(code != 0
                              ? (error.isEmpty()
                                     ? "refused a session (response " + std::to_string(code) + ")"
                                     : "failed to make a session: " + error.toStdString())
                              : "gave no session handle");
                 return;
             }
             session_ = session;
             const auto given = shortcutsOf(results.value(QStringLiteral("shortcuts")));
             // If the answer lists every requested id, the session already carries the shortcuts
             // and BindShortcuts is skipped. One missing id is enough to bind the whole list.
             const bool all = std::all_of(want.begin(), want.end(), [&given](const auto& w) {
                 return given.count(w.first) != 0;
             });
             if (all) {
                 bound(want, given);
             } else {
                 bind(want);
             }
         });
}

void PortalHotkeyService::bind(const Request& want) {
    call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session_)), shortcutList(want), QString()}, {},
         timeouts_.bind,
         [this, want](unsigned code, const QVariantMap& results, const QString& error) {
             if (code != 0) {
                 fallBack(error.isEmpty()
                              ? "refused the shortcuts (response " + std::to_string(code) + ")"
                              : "failed to bind the shortcuts: " + error.toStdString());
                 return;
             }
             bound(want, shortcutsOf(results.value(QStringLiteral("shortcuts"))));
         });
}

void PortalHotkeyService::bound(const Request& want,
                                const std::map<std::string, std::string>& triggers) {
    // Must be cleared before the sync() at the end, which would otherwise return without looking
    // at newer registrations.
    binding_ = false;
    // While a session is being replaced `session_` is empty and onDeactivated() drops releases, so
    // what was known about held keys no longer holds.
    forgetKeys();
    state_ = State::bound;
    bound_ = want;
    triggers_ = triggers;
    if (!reported_) {
        // An id the desktop lists without a trigger is not counted: three requested with one left
        // empty reads "bound 2 of 3".
        std::size_t n = 0;
        for (const auto& [id, trigger] : triggers_)
            n += trigger.empty() ? 0 : 1;
        report("global shortcuts: through the desktop's GlobalShortcuts portal (version " +
               std::to_string(version_) + "), because " + why_ + "; the desktop bound " +
               std::to_string(n) + " of " + std::to_string(want.size()));
    }
    emit activeChanged();
    sync();
}

std::map<std::string, std::string> PortalHotkeyService::shortcutsOf(const QVariant& list) {
    PortalShortcuts shortcuts;
    // A nested list off the bus arrives as a still packed QDBusArgument and has to be unpacked by
    // hand. An absent list yields an empty map, which makes createSession() go on to bind().
    if (list.canConvert<QDBusArgument>()) {
        list.value<QDBusArgument>() >> shortcuts;
    } else {
        shortcuts = list.value<PortalShortcuts>();
    }
    std::map<std::string, std::string> out;
    // An id without a description is kept with an empty string, which isActive() reads as not
    // bound.
    for (const PortalShortcut& s : shortcuts)
        out[s.id.toStdString()] =
            s.properties.value(QStringLiteral("trigger_description")).toString().toStdString();
    return out;
}

void PortalHotkeyService::closeSession(const QString& session) {
    bus_.send(QDBusMessage::createMethodCall(kService, session, kSession, QStringLiteral("Close")));
    // `session` may be a reference to `session_` itself, so clearing comes after its last use.
    if (session == session_) session_.clear();
}

// Runs once; later failures return at the first line, and no path leads back to the portal.
void PortalHotkeyService::fallBack(const std::string& reason) {
    if (state_ == State::fallenBack) return;
    state_ = State::fallenBack;
    triggers_.clear();
    fallback_ = fallbackFactory_ ? fallbackFactory_() : nullptr;
    // Guarantees a non-null `fallback_`, which the other methods dereference in this state without
    // checking.
    if (!fallback_) fallback_ = std::make_unique<NullHotkeyService>();
    // Connected before the registrations move over, so signals sent while they are being made are
    // passed on too.
    connect(fallback_.get(), &HotkeyService::pressed, this, &HotkeyService::pressed);
    connect(fallback_.get(), &HotkeyService::activeChanged, this, &HotkeyService::activeChanged);
    report("global shortcuts: X11 key grabs, because the desktop's GlobalShortcuts portal " +
           reason + "; in this session they work only while an X window has the keyboard focus");
    // One the fallback refuses stays registered here, so that it shows as unavailable.
    for (const auto& [handle, r] : registrations_) {
        if (const auto own = fallback_->registerHotkey(r.hotkey, r.number, r.purpose))
            fallbackHandles_[handle] = *own;
    }
    emit activeChanged();
}

void PortalHotkeyService::report(const std::string& line) {
    // Keeps later bindings, made when the shortcuts change, from printing the line again.
    reported_ = true;
    if (report_) {
        report_(line);
    } else {
        // Qualified because this member function hides the free function of the same name.
        sv::report(line);
    }
}

// ---- the desktop's signals ----

void PortalHotkeyService::onActivated(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // With no session there is nothing to match: an argument that isn't an object path would read
    // as empty and equal an empty `session_`.
    if (args.size() < 2 || session_.isEmpty()) return;
    if (args[0].value<QDBusObjectPath>().path() != session_) return;
    const std::string id = args[1].toString().toStdString();
    std::optional<std::uint32_t> number;
    for (const auto& [handle, r] : registrations_) {
        if (r.purpose.id == id) {
            number = r.number;
            break;
        }
    }
    // An id with no registration is still passed on, without a number. The time is the arrival
    // time here, on the same clock as releases: a release at 1000 and a press at 1003 fall within
    // the 5 ms gap, a press at 1008 does not.
    reportPress(id, number, clock_.elapsed());
}

void PortalHotkeyService::onDeactivated(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2 || args[0].value<QDBusObjectPath>().path() != session_) return;
    reportRelease(args[1].toString().toStdString(), clock_.elapsed());
}

void PortalHotkeyService::onShortcutsChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2 || args[0].value<QDBusObjectPath>().path() != session_) return;
    // The signal's list replaces the old triggers as a whole, so an id it leaves out becomes
    // inactive.
    triggers_ = shortcutsOf(args[1]);
    emit activeChanged();
}

}  // namespace sv
