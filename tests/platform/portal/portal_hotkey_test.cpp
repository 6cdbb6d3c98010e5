// The portal back end of global shortcuts against a fake desktop portal on a private session
// bus: the documented GlobalShortcuts calls, their Request objects, and the ways a desktop can
// fail to answer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/portal/portal_hotkey_service.h"
#include "platform/portal/xdg_trigger.h"
#include "support/fake_hotkey_service.h"

namespace {

struct Shortcut {
    QString id;
    // Towards the portal this holds `description` and `preferred_trigger`; in the portal's answer
    // it holds `description` and `trigger_description`.
    QVariantMap properties;
};
using Shortcuts = QList<Shortcut>;

// Writes one D-Bus structure of a string and a string-to-variant map, (sa{sv}). The reading
// operator must take the fields in the same order, and Qt finds both when the type is registered
// in SetUp.
QDBusArgument& operator<<(QDBusArgument& arg, const Shortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Shortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace

// The macro has to stand outside any namespace, which is why the two types are declared before
// `sv` opens. Without it they could not be put into a QVariant.
Q_DECLARE_METATYPE(Shortcut)
Q_DECLARE_METATYPE(Shortcuts)

namespace sv {
namespace {

using namespace std::chrono_literals;

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Polls `done` while running the event loop, which delivers the D-Bus messages and timers that can
// make it true. The condition is tested before the deadline, so it is looked at once even with a
// timeout of zero. Returns false when time runs out.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A private `dbus-daemon --session` for one test.
class PrivateBus {
public:
    // The daemon prints its address to standard output, and the first line read is taken as that
    // address. `--nofork` keeps it our direct child, so the destructor can kill it. If it does not
    // start or prints nothing within 5 seconds, `address_` stays empty and `up()` is false.
    PrivateBus() {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        daemon_.start();
        if (daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished();
    }
    bool up() const { return !address_.isEmpty(); }
    // A fresh name for each call gives a fresh connection: connectToBus would hand back the
    // existing one for a name already in use. The fake portal and the service thus have different
    // unique bus names, like two programs.
    QDBusConnection connect() {
        const QString name = QUuid::createUuid().toString();
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

// The desktop's side: answers each call through a Request object as the documented interface
// says, and remembers what it was asked. What it does is set per test.
class FakePortal : public QDBusVirtualObject {
public:
    // SubPath also routes calls on objects below the portal's path here, which is how `Close` on a
    // session object arrives. The object is registered before the service name, so whoever sees
    // the name finds the object there.
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath);
        bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus_.unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
    }

    // ---- how it behaves
    bool offered = true;  // the interface exists
    unsigned version = 1;
    bool silent = false;             // never answers anything
    bool registersAtCreate = false;  // takes the shortcuts from CreateSession's options
    // The response code for CreateSession, as `bindCode` is for BindShortcuts: 0 is success,
    // anything else a refusal that the service reports with its number.
    unsigned createCode = 0;
    unsigned bindCode = 0;
    bool bindFails = false;  // an error reply instead of a Request
    // The desktop's own choice: a trigger description by id ("" for none); other ids get a
    // description made from their preferred trigger.
    std::map<QString, QString> choice;

    // ---- what it saw
    std::vector<QString> calls;            // method names in order
    std::map<QString, QVariantMap> bound;  // id → properties of the last binding
    // Session paths in the order they were made and in the order they were closed; comparing the
    // two shows whether the service replaced or kept a binding.
    std::vector<QString> sessions, closed;
    QString createToken;

    QString session() const { return sessions.empty() ? QString() : sessions.back(); }

    // With no `session` given the signal carries the latest session's handle. Passing another
    // handle plays a press that belongs to a different program.
    void activate(const QString& id, const QString& session = {}) {
        signal(QStringLiteral("Activated"), id, session);
    }
    void deactivate(const QString& id) { signal(QStringLiteral("Deactivated"), id, {}); }

    QString introspect(const QString&) const override { return {}; }

    // Returning true tells Qt the message is dealt with; on false Qt answers with an error itself.
    // The call is recorded before anything else, so `calls` also holds those that are refused or
    // never answered.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection&) override {
        if (m.type() != QDBusMessage::MethodCallMessage) return false;
        calls.push_back(m.member());
        // Claimed as handled but without a reply, so the caller has to run into its own timeout
        // instead of getting a quick error.
        if (silent) return true;
        const QVariantList args = m.arguments();
        if (m.member() == QLatin1String("Get")) {
            if (!offered || args.value(0).toString() != kInterface) {
                bus_.send(
                    m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                       QStringLiteral("No such interface")));
            } else {
                // A property read returns a variant, hence the QDBusVariant around the number.
                bus_.send(m.createReply(QVariant::fromValue(QDBusVariant(version))));
            }
            return true;
        }
        if (m.member() == QLatin1String("Close")) {
            closed.push_back(m.path());
            bus_.send(m.createReply());
            return true;
        }
        // The remaining portal methods carry their options map as the last argument, whatever
        // comes before it.
        const QVariantMap options = qdbus_cast<QVariantMap>(args.back());
        const QString request = requestPath(m, options);
        if (m.member() == QLatin1String("CreateSession")) {
            createToken = options.value(QStringLiteral("session_handle_token")).toString();
            const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                        .arg(sender(m), createToken);
            sessions.push_back(session);
            QVariantMap results{{QStringLiteral("session_handle"), session}};
            // Echoing the shortcuts in the session's results is what tells the service that they
            // are already bound and that BindShortcuts is not needed.
            if (registersAtCreate) {
                take(options.value(QStringLiteral("shortcuts")));
                results.insert(QStringLiteral("shortcuts"), given());
            }
            answer(m, request, createCode, results);
            return true;
        }
        if (m.member() == QLatin1String("BindShortcuts")) {
            if (bindFails) {
                bus_.send(m.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                             QStringLiteral("Binding failed")));
                return true;
            }
            // A binding replaces the whole set. After three shortcuts, a new session that binds
            // one leaves `bound` with one entry, which the tests use to see that the second
            // binding has arrived.
            bound.clear();
            take(args.value(1));
            answer(m, request, bindCode, {{QStringLiteral("shortcuts"), given()}});
            return true;
        }
        // ConfigureShortcuts ends here as well: it gets an error, but it is already in `calls`,
        // and that is all its test looks at.
        bus_.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                     m.member()));
        return true;
    }

private:
    // Turns a unique bus name into a path element: ":1.42" loses its colon and becomes "1_42".
    static QString sender(const QDBusMessage& m) {
        return m.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    // Built only from the caller's name and its `handle_token`, so the caller can work out the
    // path beforehand and listen for the Response before it makes the call.
    static QString requestPath(const QDBusMessage& m, const QVariantMap& options) {
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(sender(m), options.value(QStringLiteral("handle_token")).toString());
    }
    // Qt leaves a list of structures undecoded as a QDBusArgument, so it is read out here by hand.
    // A repeated id keeps the last properties.
    void take(const QVariant& value) {
        Shortcuts list;
        value.value<QDBusArgument>() >> list;
        for (const Shortcut& s : list)
            bound[s.id] = s.properties;
    }
    // Reports every bound id with its trigger. Without an entry in `choice`, undo's preferred
    // "CTRL+SHIFT+z" comes back unchanged; with an entry of "", it comes back empty, which the
    // service takes as not bound.
    QVariant given() const {
        Shortcuts out;
        for (const auto& [id, props] : bound) {
            QString trigger = props.value(QStringLiteral("preferred_trigger")).toString();
            if (const auto it = choice.find(id); it != choice.end()) trigger = it->second;
            out.append(
                {id,
                 {{QStringLiteral("description"), props.value(QStringLiteral("description"))},
                  {QStringLiteral("trigger_description"), trigger}}});
        }
        return QVariant::fromValue(out);
    }
    // First the method reply with the Request's path, then the Response signal on that path. Both
    // go out on one connection, so they arrive in this order.
    void answer(const QDBusMessage& m, const QString& request, unsigned code,
                const QVariantMap& results) {
        bus_.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << results;
        bus_.send(response);
    }
    // The arguments are the session's path, the shortcut's id, a timestamp (0 here) and an empty
    // options map; their types must match the interface's signal for the service to receive it.
    void signal(const QString& name, const QString& id, const QString& session) {
        QDBusMessage s = QDBusMessage::createSignal(kPortalPath, kInterface, name);
        s << QVariant::fromValue(QDBusObjectPath(session.isEmpty() ? this->session() : session))
          << id << QVariant::fromValue(qulonglong(0)) << QVariantMap();
        bus_.send(s);
    }

    QDBusConnection bus_;
};

// The text must be a valid combination, since the parse result is dereferenced unchecked.
Hotkey key(const char* text) {
    return *Hotkey::parse(text);
}

class PortalHotkeys : public ::testing::Test {
protected:
    // The types must be registered before the first message that carries them. The fatal assertion
    // keeps the portal from being made, and the test body from running, when there is no bus.
    void SetUp() override {
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<Shortcuts>();
        ASSERT_TRUE(bus_.up()) << "dbus-daemon did not start";
        portal_ = std::make_unique<FakePortal>(bus_.connect());
    }

    // The service on the client's own connection; the fallback is a fake that records.
    void start(std::chrono::milliseconds answer = 5s) {
        // Both timeouts get the same value. The service calls the factory when it falls back, and
        // receives ownership of the fake; `fallback_` only points at it and is no longer valid
        // once the service is gone.
        service_ = std::make_unique<PortalHotkeyService>(
            bus_.connect(),
            [this] {
                auto f = std::make_unique<test::FakeHotkeyService>();
                fallback_ = f.get();
                return f;
            },
            "this is a test", PortalHotkeyService::Timeouts{answer, answer},
            [this](const std::string& line) { lines_.push_back(line); });
        QObject::connect(service_.get(), &HotkeyService::pressed, service_.get(),
                         [this](std::uint32_t n) { presses_.push_back(n); });
    }

    // Registers the usual three, as the controller does: in one event.
    void registerThree() {
        // The tests use the handles by position: 0 is toggle-overlay, 1 undo, 2 size-up. No events
        // run between the registrations, so the service has all three before it can read another
        // answer from the portal.
        handles_.clear();
        for (const auto& [text, number, id, label] :
             {std::tuple{"Ctrl+Shift+D", 1u, "toggle-overlay", "Show / hide ink"},
              std::tuple{"Ctrl+Shift+Z", 2u, "undo", "Undo"},
              std::tuple{"Ctrl+Alt+Up", 3u, "size-up", "Bigger"}}) {
            const auto h = service_->registerHotkey(key(text), number, {id, label});
            ASSERT_TRUE(h);
            handles_.push_back(*h);
        }
    }

    // True for either outcome, so a test must still check which of the two states it got.
    bool settled() {
        return waitFor([this] {
            return service_->state() == PortalHotkeyService::State::bound ||
                   service_->state() == PortalHotkeyService::State::fallenBack;
        });
    }

    // Lets D-Bus traffic that is already on its way arrive.
    void drain() {
        // The condition never holds, so this takes the full 150 ms. It is for checks that
        // something did not happen, where there is no event to wait for.
        waitFor([] { return false; }, 150ms);
    }

    // Declared first and so destroyed last: the service and the fake portal go while the daemon is
    // still running.
    PrivateBus bus_;
    std::unique_ptr<FakePortal> portal_;
    std::unique_ptr<PortalHotkeyService> service_;
    test::FakeHotkeyService* fallback_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<std::uint32_t> presses_;
    std::vector<HotkeyService::Handle> handles_;
};

// Shift on a key that is not a letter is spent on its symbol: desktops match Ctrl+Shift+1 as
// Ctrl and "!".
TEST(XdgTrigger, NamesModifiersAndTheKeysUsSymbol) {
    // The rows also fix that letters keep SHIFT and are written in lower case, that Space keeps
    // SHIFT because it has no other symbol, that Cmd becomes LOGO, and that PageDown goes by its
    // key symbol name, Next.
    for (const auto& [combo, expected] :
         std::vector<std::pair<const char*, std::string>>{{"Ctrl+Alt+1", "CTRL+ALT+1"},
                                                          {"Ctrl+Shift+1", "CTRL+exclam"},
                                                          {"Ctrl+Shift+[", "CTRL+braceleft"},
                                                          {"Ctrl+Shift+-", "CTRL+underscore"},
                                                          {"Ctrl+Shift+D", "CTRL+SHIFT+d"},
                                                          {"Ctrl+Alt+A", "CTRL+ALT+a"},
                                                          {"Shift+Cmd+Up", "SHIFT+LOGO+Up"},
                                                          {"Ctrl+Shift+Space", "CTRL+SHIFT+space"},
                                                          {"Ctrl+F5", "CTRL+F5"},
                                                          {"Alt+PageDown", "ALT+Next"}})
        EXPECT_EQ(xdgTrigger(key(combo)), expected) << combo;
}

TEST_F(PortalHotkeys, BindsEveryShortcutAndRunsTheDesktopsPresses) {
    start();
    registerThree();
    ASSERT_TRUE(settled());
    ASSERT_EQ(service_->state(), PortalHotkeyService::State::bound);
    EXPECT_EQ(portal_->calls, (std::vector<QString>{"Get", "CreateSession", "BindShortcuts"}));
    EXPECT_EQ(portal_->createToken, "sketchveil");
    ASSERT_EQ(portal_->bound.size(), 3u);
    EXPECT_EQ(portal_->bound["toggle-overlay"].value("preferred_trigger"), "CTRL+SHIFT+d");
    EXPECT_EQ(portal_->bound["toggle-overlay"].value("description"), "Show / hide ink");
    EXPECT_EQ(portal_->bound["size-up"].value("preferred_trigger"), "CTRL+ALT+Up");
    EXPECT_EQ(service_->desktopTriggers().at("undo"), "CTRL+SHIFT+z");
    EXPECT_TRUE(service_->desktopOwnsTriggers());
    EXPECT_FALSE(service_->canConfigureTriggers());  // version 1 has no dialog
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("GlobalShortcuts portal (version 1), because this is a test; the "
                             "desktop bound 3 of 3"),
              std::string::npos)
        << lines_[0];

    portal_->activate("undo");
    portal_->deactivate("undo");
    // Another program's session is not ours, and an id we never bound is nothing.
    portal_->activate("undo", "/org/freedesktop/portal/desktop/session/1_99/other");
    portal_->activate("no-such-action");
    ASSERT_TRUE(waitFor([this] { return !presses_.empty(); }));
    // The wait above ends with the first press. The two signals that must be ignored were sent
    // after it, so they need time to arrive before the count means anything.
    drain();
    EXPECT_EQ(presses_, std::vector<std::uint32_t>{2});
}

// On a busy start the portal may answer before the program has registered anything: the
// session is made with the first registrations, and the one line counts them.
TEST_F(PortalHotkeys, APortalThatAnswersBeforeAnyRegistrationBindsTheFirstOnes) {
    start();
    ASSERT_TRUE(waitFor([this] { return portal_->calls.size() == 1; }));
    // The fake records `Get` before it replies, so the reply may still be on its way when the wait
    // ends.
    drain();
    EXPECT_EQ(service_->state(), PortalHotkeyService::State::waiting);
    EXPECT_EQ(portal_->calls, std::vector<QString>{"Get"});
    EXPECT_TRUE(lines_.empty());

    registerThree();
    ASSERT_TRUE(settled());
    ASSERT_EQ(service_->state(), PortalHotkeyService::State::bound);
    EXPECT_EQ(portal_->calls, (std::vector<QString>{"Get", "CreateSession", "BindShortcuts"}));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("the desktop bound 3 of 3"), std::string::npos) << lines_[0];
}

TEST_F(PortalHotkeys, AHeldKeyActsOnce) {
    start();
    registerThree();
    ASSERT_TRUE(settled());
    portal_->activate("undo");  // a first press, before any release was seen
    portal_->deactivate("undo");
    // This pause ends the first press. A release followed by 150 ms of quiet lets the next
    // Activated count as new, while the release below that is followed at once by another
    // Activated stays part of the same hold. Seven signals after this point or before it thus give
    // two presses in all.
    drain();
    // Held: the desktop repeats with a lone Activated, then with release-and-press pairs.
    portal_->activate("undo");
    portal_->activate("undo");
    portal_->deactivate("undo");
    portal_->activate("undo");
    portal_->deactivate("undo");
    drain();
    EXPECT_EQ(presses_, (std::vector<std::uint32_t>{2, 2}));
}

TEST_F(PortalHotkeys, DesktopThatRegistersWithTheSessionGetsNoSecondBinding) {
    portal_->registersAtCreate = true;
    start();
    registerThree();
    ASSERT_TRUE(settled());
    EXPECT_EQ(portal_->calls, (std::vector<QString>{"Get", "CreateSession"}));
    EXPECT_EQ(service_->desktopTriggers().size(), 3u);
}

TEST_F(PortalHotkeys, WhatTheDesktopLeavesUnboundIsInactiveAndItsOwnTriggersShow) {
    // undo is left without a trigger, toggle-overlay gets the desktop's own, and size-up has no
    // entry and keeps its preferred one: hence 2 of 3 bound, with only `handles_[1]` inactive.
    portal_->choice = {{"undo", ""}, {"toggle-overlay", "Meta+D"}};
    portal_->version = 2;
    start();
    registerThree();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(service_->isActive(handles_[0]));
    EXPECT_FALSE(service_->isActive(handles_[1]));
    EXPECT_TRUE(service_->isActive(handles_[2]));
    EXPECT_EQ(service_->desktopTriggers().at("toggle-overlay"), "Meta+D");
    EXPECT_NE(lines_.at(0).find("bound 2 of 3"), std::string::npos) << lines_[0];
    EXPECT_TRUE(service_->canConfigureTriggers());
    service_->configureTriggers();
    EXPECT_TRUE(
        waitFor([this] { return portal_->calls.back() == QLatin1String("ConfigureShortcuts"); }));
}

TEST_F(PortalHotkeys, WhileNothingIsRegisteredTheBindingStaysAndPressesAreIgnored) {
    start();
    registerThree();
    ASSERT_TRUE(settled());
    // Kept to check later that the session closed is this one and not its replacement.
    const QString session = portal_->session();
    // The settings window is open: everything is unregistered.
    for (auto h : handles_)
        service_->unregisterHotkey(h);
    portal_->activate("undo");
    drain();
    EXPECT_TRUE(presses_.empty());
    EXPECT_TRUE(portal_->closed.empty());

    // Closed without changes: the same binding serves again, without a new session.
    registerThree();
    drain();
    EXPECT_EQ(portal_->sessions.size(), 1u);
    portal_->activate("undo");
    EXPECT_TRUE(waitFor([this] { return presses_.size() == 1; }));

    // Saved with another combination: the old session goes and a new one binds it.
    for (auto h : handles_)
        service_->unregisterHotkey(h);
    ASSERT_TRUE(service_->registerHotkey(key("Ctrl+Shift+U"), 1, {"undo", "Undo"}));
    ASSERT_TRUE(waitFor([this] { return portal_->sessions.size() == 2; }));
    // The new session is recorded at CreateSession, before its BindShortcuts arrives, so the
    // binding needs a wait of its own. Until then `bound` still holds the old three.
    ASSERT_TRUE(waitFor([this] { return portal_->bound.size() == 1; }));
    EXPECT_EQ(portal_->closed, std::vector<QString>{session});
    EXPECT_EQ(portal_->bound["undo"].value("preferred_trigger"), "CTRL+SHIFT+u");
    // Binding again after a change of shortcuts adds no second log line.
    EXPECT_EQ(lines_.size(), 1u);

    // Destroying the service must close the session it still holds, the second one; the fake
    // portal stays alive to see the call.
    service_.reset();
    EXPECT_TRUE(waitFor([this] { return portal_->closed.size() == 2; }));
    EXPECT_EQ(portal_->closed.back(), portal_->session());
}

// `set` changes a fresh fake portal before the service starts, and `reason` is the part of the log
// line that must name this failure.
struct Failure {
    const char* name;
    std::function<void(FakePortal&)> set;
    const char* reason;
};

TEST_F(PortalHotkeys, AnyFailureBeforeBindingFallsBackWithOneLineAndKeepsEveryShortcut) {
    const std::vector<Failure> failures{
        {"no interface", [](FakePortal& p) { p.offered = false; }, "is not offered"},
        {"version 0", [](FakePortal& p) { p.version = 0; }, "unknown version 0"},
        {"session refused", [](FakePortal& p) { p.createCode = 2; },
         "refused a session (response 2)"},
        {"user cancelled", [](FakePortal& p) { p.bindCode = 1; },
         "refused the shortcuts (response 1)"},
        {"bind error", [](FakePortal& p) { p.bindFails = true; }, "Binding failed"},
        {"silent", [](FakePortal& p) { p.silent = true; }, "did not answer within 300 ms"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // The old fake must give up its bus name first. A plain assignment would construct the new
        // one, which claims the same name, while the old one still owned it.
        portal_.reset();
        portal_ = std::make_unique<FakePortal>(bus_.connect());
        fallback_ = nullptr;
        lines_.clear();
        presses_.clear();
        f.set(*portal_);
        // Short, because the silent portal is only given up after this time; the same figure
        // appears in that case's expected reason.
        start(300ms);
        registerThree();
        ASSERT_TRUE(settled());
        ASSERT_EQ(service_->state(), PortalHotkeyService::State::fallenBack);
        EXPECT_FALSE(service_->desktopOwnsTriggers());
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find("X11 key grabs, because the desktop's GlobalShortcuts portal"),
                  std::string::npos)
            << lines_[0];
        EXPECT_NE(lines_[0].find(f.reason), std::string::npos) << lines_[0];
        ASSERT_TRUE(fallback_);
        // The three were registered before the service gave up on the portal, so they must have
        // been handed on to the fallback.
        EXPECT_EQ(fallback_->active.size(), 3u);
        EXPECT_TRUE(fallback_->press(key("Ctrl+Shift+Z")));
        // The fallback's press comes out through the service's own signal with the number given at
        // registration, 2 for undo.
        EXPECT_EQ(presses_, std::vector<std::uint32_t>{2});
        // Later registrations go to the fallback too, and what it refuses is refused.
        fallback_->refuse = {key("Ctrl+Shift+K")};
        EXPECT_FALSE(service_->registerHotkey(key("Ctrl+Shift+K"), 4, {"clear", "Clear"}));
        service_->unregisterHotkey(handles_[0]);
        // Three less the one just unregistered; the refused combination was never added.
        EXPECT_EQ(fallback_->active.size(), 2u);
        service_.reset();
    }
}

}  // namespace
}  // namespace sv

// Qt's event loop, which the waits turn to move D-Bus messages, needs an application object, so it
// is created before any test runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
