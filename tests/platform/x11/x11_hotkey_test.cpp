// Real grabs on a private Xvfb: keys are pressed through XTEST from a second connection, the
// service runs on Qt's own connection as in the program. Every check that something did not
// fire ends with a press of a sentinel hot key; X delivers events in order, so once the
// sentinel arrives everything injected before it has been seen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
// xkb.h names a member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/window_system.h"
#include "platform/x11/x11_hotkey_service.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/key_positions.h"

namespace sv {
namespace {

constexpr std::uint16_t kShift = XCB_MOD_MASK_SHIFT, kLock = XCB_MOD_MASK_LOCK,
                        kControl = XCB_MOD_MASK_CONTROL, kMod1 = XCB_MOD_MASK_1,
                        kMod2 = XCB_MOD_MASK_2, kMod4 = XCB_MOD_MASK_4;
// Caps Lock and, on Xvfb's keymap, Num Lock.
constexpr std::uint16_t kLockCombinations[] = {0, kLock, kMod2, kLock | kMod2};

constexpr std::uint32_t kSentinel = 0xffff;
const Hotkey kSentinelKey{Hotkey::controlKey | Hotkey::shiftKey, 103};  // Ctrl+Shift+F11

Hotkey hotkey(const char* text) {
    const auto parsed = Hotkey::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(Hotkey{});
}

// The test's own connection: injects input, grabs as "another client", reads keymap and state.
class Driver {
public:
    Driver() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xkb_x11_setup_xkb_extension(
            connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
        refreshKeymap();
    }
    ~Driver() {
        if (keymap_) xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
        xcb_disconnect(connection_);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void refreshKeymap() {
        if (keymap_) xkb_keymap_unref(keymap_);
        keymap_ = xkb_x11_keymap_new_from_device(context_, connection_,
                                                 xkb_x11_get_core_keyboard_device_id(connection_),
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    }

    // The keycode of an XKB key name on the current keymap (0 when there is none).
    xcb_keycode_t key(const char* name) const {
        const xkb_keycode_t k = xkb_keymap_key_by_name(keymap_, name);
        return k == XKB_KEYCODE_INVALID ? 0 : static_cast<xcb_keycode_t>(k);
    }

    // The first press of a gesture waits for the server clock to tick: a release and a press
    // of one key in the same millisecond is what auto-repeat looks like.
    void firstDown(xcb_keycode_t k) { fake(XCB_KEY_PRESS, k, 1); }
    void down(xcb_keycode_t k) { fake(XCB_KEY_PRESS, k, 0); }
    void up(xcb_keycode_t k) { fake(XCB_KEY_RELEASE, k, 0); }

    // Presses the keys in order and releases them in reverse, as a person types a chord.
    void chord(const std::vector<xcb_keycode_t>& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            i == 0 ? firstDown(keys[i]) : down(keys[i]);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            up(*it);
        sync();
    }
    void chord(const std::vector<const char*>& names) {
        std::vector<xcb_keycode_t> keys;
        for (const char* n : names)
            keys.push_back(key(n));
        chord(keys);
    }

    // True when this connection may grab the combination on the root.
    bool grab(xcb_keycode_t k, std::uint16_t mods) {
        const auto cookie = xcb_grab_key_checked(connection_, 0, root_, mods, k,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(xcb_keycode_t k, std::uint16_t mods) {
        xcb_ungrab_key(connection_, k, root_, mods);
        sync();
    }

    // Sets a key's symbols to what they are: the server announces a keyboard change all the
    // same, as it does when presses start coming from another keyboard.
    void touchKeyboardMapping(xcb_keycode_t k) {
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, k, 1), nullptr);
        if (!reply) return;
        xcb_change_keyboard_mapping(connection_, 1, k, reply->keysyms_per_keycode,
                                    xcb_get_keyboard_mapping_keysyms(reply));
        std::free(reply);
    }

    void unlockAll() {
        xcb_xkb_latch_lock_state(connection_, XCB_XKB_ID_USE_CORE_KBD, 0xff, 0, 0, 0, 0, 0, 0);
        sync();
    }

    std::uint8_t lockedMods() {
        auto* reply = xcb_xkb_get_state_reply(
            connection_, xcb_xkb_get_state(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        const std::uint8_t locked = reply ? reply->lockedMods : 0;
        std::free(reply);
        return locked;
    }

    void sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    void fake(std::uint8_t type, xcb_keycode_t k, std::uint32_t delayMs) {
        xcb_test_fake_input(connection_, type, k, delayMs, root_, 0, 0, 0);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xkb_context* context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap_ = nullptr;
};

int runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Waits until the server has handled every request the program sent so far: ungrabs on Qt's
// connection are not ordered with the test's own requests otherwise.
void syncProgram() {
    xcb_connection_t* c =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Xvfb's own keymap.
int setUsKeymap() {
    return runTool("setxkbmap", {"-rules", "evdev", "-model", "pc105", "-layout", "us"});
}

class X11HotkeyTest : public testing::Test {
protected:
    void SetUp() override {
        service_ = createX11HotkeyService();
        ASSERT_TRUE(service_);
        QObject::connect(service_.get(), &HotkeyService::pressed, service_.get(),
                         [this](std::uint32_t n) {
                             if (n == kSentinel) {
                                 ++sentinels_;
                                 if (loop_) loop_->quit();
                             } else {
                                 fired_.push_back(n);
                             }
                         });
        ASSERT_TRUE(service_->registerHotkey(kSentinelKey, kSentinel));
    }

    // Tests share the server when the executable runs them all: put back what they changed,
    // failed or not.
    void TearDown() override {
        service_.reset();
        driver_.unlockAll();
        if (keymapChanged_) {
            EXPECT_EQ(setUsKeymap(), 0);
        }
        if (repeatChanged_) {
            EXPECT_EQ(runTool("xset", {"r", "rate"}), 0);
        }
    }

    int changeKeymap(const QString& program, const QStringList& args) {
        keymapChanged_ = true;
        return runTool(program, args);
    }

    // Presses the sentinel and runs the event loop until it arrives, then runs what was posted
    // meanwhile (a re-grab after a keyboard change, for one).
    testing::AssertionResult settle() {
        sentinels_ = 0;
        driver_.refreshKeymap();
        driver_.chord({"LCTL", "LFSH", "FK11"});
        if (sentinels_ == 0) {
            QEventLoop loop;
            loop_ = &loop;
            // Only a guard against hanging: the sentinel either comes or the test is broken.
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        QCoreApplication::sendPostedEvents();
        if (sentinels_ != 1) {
            return testing::AssertionFailure() << "sentinel arrived " << sentinels_ << " times";
        }
        return testing::AssertionSuccess();
    }

    void chord(const std::vector<const char*>& names) { driver_.chord(names); }

    Driver driver_;
    std::unique_ptr<HotkeyService> service_;
    std::vector<std::uint32_t> fired_;
    int sentinels_ = 0;
    QEventLoop* loop_ = nullptr;
    bool keymapChanged_ = false;
    bool repeatChanged_ = false;
};

using Fired = std::vector<std::uint32_t>;

TEST_F(X11HotkeyTest, ChordFiresItsNumberOnceAndOtherChordsDoNot) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 7));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Alt+A"), 8));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Shift+Cmd+Up"), 9));

    struct Case {
        std::vector<const char*> keys;
        Fired expected;
    };
    const Case cases[] = {
        {{"LCTL", "LFSH", "AE01"}, {7}},
        {{"LFSH", "LCTL", "AE01"}, {7}},  // modifier order does not matter
        {{"LCTL", "LALT", "AC01"}, {8}},  // Alt is Alt_L's modifier
        {{"LFSH", "LWIN", "UP"}, {9}},    // Cmd is Super_L's modifier
        {{"LCTL", "AE01"}, {}},
        {{"LFSH", "AE01"}, {}},
        {{"AE01"}, {}},
        {{"LCTL", "LFSH", "LALT", "AE01"}, {}},  // an extra modifier is another combination
        {{"LCTL", "LFSH", "AE02"}, {}},
        {{"LCTL", "LWIN", "AC01"}, {}},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* k : c.keys)
            keys += std::string(k) + " ";
        SCOPED_TRACE(keys);
        fired_.clear();
        chord(c.keys);
        ASSERT_TRUE(settle());
        EXPECT_EQ(fired_, c.expected);
    }
}

// Counts the presses of one key that reach this process, before the service sees them.
class PressCounter : public QAbstractNativeEventFilter {
public:
    explicit PressCounter(xcb_keycode_t key) : key_(key) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PressCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_key_press_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS && e->detail == key_) {
            ++presses;
            if (loop && presses >= target) loop->quit();
        }
        return false;
    }
    // Runs the event loop until `n` presses have come.
    bool waitFor(int n) {
        target = n;
        if (presses < n) {
            QEventLoop l;
            loop = &l;
            QTimer::singleShot(30000, &l, &QEventLoop::quit);  // hang guard only
            l.exec();
            loop = nullptr;
        }
        return presses >= n;
    }
    int presses = 0;
    int target = 0;
    QEventLoop* loop = nullptr;

private:
    xcb_keycode_t key_;
};

TEST_F(X11HotkeyTest, HeldKeyFiresOnceThroughAutoRepeat) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 7));
    const xcb_keycode_t ctrl = driver_.key("LCTL"), shift = driver_.key("LFSH");
    const xcb_keycode_t one = driver_.key("AE01");
    // Repeat soon and often, so that holding the key takes little time.
    repeatChanged_ = true;
    ASSERT_EQ(runTool("xset", {"r", "rate", "20", "200"}), 0);

    PressCounter counter(one);
    driver_.firstDown(ctrl);
    driver_.down(shift);
    driver_.down(one);
    driver_.sync();
    ASSERT_TRUE(counter.waitFor(20));  // the first press and the server's repeats
    driver_.up(one);
    driver_.up(shift);
    driver_.up(ctrl);
    driver_.sync();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, Fired{7});

    // Released, so the next press counts again.
    chord({"LCTL", "LFSH", "AE01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{7, 7}));
}

// Two chords in one millisecond, as a macro pad or a script sends them, are two presses: only a
// key held down repeats.
TEST_F(X11HotkeyTest, TwoChordsInOneMillisecondFireTwice) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 7));
    const xcb_keycode_t ctrl = driver_.key("LCTL"), shift = driver_.key("LFSH");
    const xcb_keycode_t one = driver_.key("AE01");
    for (int i = 0; i < 2; ++i) {
        driver_.down(ctrl);
        driver_.down(shift);
        driver_.down(one);
        driver_.up(one);
        driver_.up(shift);
        driver_.up(ctrl);
    }
    driver_.sync();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{7, 7}));
}

TEST_F(X11HotkeyTest, TwoHotKeysHeldTogetherEachFireAndLaterPressesStillCount) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+2"), 2));
    const xcb_keycode_t ctrl = driver_.key("LCTL"), shift = driver_.key("LFSH");
    const xcb_keycode_t one = driver_.key("AE01"), two = driver_.key("AE02");

    // 1 starts the grab and is let go first; the release of 2 then goes elsewhere.
    driver_.firstDown(ctrl);
    driver_.down(shift);
    driver_.down(one);
    driver_.down(two);
    driver_.up(one);
    driver_.up(two);
    driver_.up(shift);
    driver_.up(ctrl);
    driver_.sync();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2}));

    chord({"LCTL", "LFSH", "AE02"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2, 2}));
}

TEST_F(X11HotkeyTest, FiresWhateverLocksAreOn) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 7));

    struct Case {
        const char* name;
        std::vector<const char*> lockKeys;
        std::uint16_t locked;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"Caps Lock", {"CAPS"}, kLock},
        {"Num Lock", {"NMLK"}, kMod2},
        {"both", {"CAPS", "NMLK"}, kLock | kMod2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* k : c.lockKeys)
            chord({k});
        ASSERT_EQ(driver_.lockedMods(), c.locked);
        fired_.clear();
        chord({"LCTL", "LFSH", "AE01"});
        ASSERT_TRUE(settle());
        EXPECT_EQ(fired_, Fired{7});
        for (const char* k : c.lockKeys)
            chord({k});
    }
}

TEST_F(X11HotkeyTest, CombinationOwnedByAnotherClientIsRefusedAndLeavesNothingBehind) {
    const xcb_keycode_t two = driver_.key("AE02"), four = driver_.key("AE04");
    const std::uint16_t ctrlShift = kControl | kShift;
    ASSERT_TRUE(driver_.grab(two, ctrlShift));
    // Only the Num Lock variant is taken: the service gets some of its grabs before the refusal.
    ASSERT_TRUE(driver_.grab(four, ctrlShift | kMod2));

    EXPECT_FALSE(service_->registerHotkey(hotkey("Ctrl+Shift+2"), 2));
    EXPECT_FALSE(service_->registerHotkey(hotkey("Ctrl+Shift+4"), 4));
    EXPECT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+3"), 3));

    // The partial grabs of Ctrl+Shift+4 were given back.
    syncProgram();
    driver_.ungrab(four, ctrlShift | kMod2);
    for (const std::uint16_t locks : kLockCombinations) {
        EXPECT_TRUE(driver_.grab(four, ctrlShift | locks)) << "locks " << locks;
    }

    chord({"LCTL", "LFSH", "AE03"});
    chord({"LCTL", "LFSH", "AE02"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, Fired{3});
}

TEST_F(X11HotkeyTest, SameCombinationTwiceIsRefusedTheSecondTime) {
    const auto first = service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(service_->registerHotkey(hotkey("Shift+Ctrl+1"), 2));
    EXPECT_FALSE(service_->registerHotkey(Hotkey{kSentinelKey}, 3));
    // Alt and Cmd are different modifiers, so these are different combinations.
    EXPECT_TRUE(service_->registerHotkey(hotkey("Ctrl+Alt+1"), 4));
    EXPECT_TRUE(service_->registerHotkey(hotkey("Ctrl+Cmd+1"), 5));

    chord({"LCTL", "LFSH", "AE01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, Fired{1});

    service_->unregisterHotkey(*first);
    EXPECT_TRUE(service_->registerHotkey(hotkey("Shift+Ctrl+1"), 2));
    chord({"LCTL", "LFSH", "AE01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2}));
}

TEST_F(X11HotkeyTest, UnregisteredCombinationFiresNothingAndIsFreeForOthers) {
    const auto handle = service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+2"), 2));
    service_->unregisterHotkey(*handle);
    service_->unregisterHotkey(*handle);  // twice is harmless
    service_->unregisterHotkey(12345);    // as is an unknown handle

    chord({"LCTL", "LFSH", "AE01"});
    chord({"LCTL", "LFSH", "AE02"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, Fired{2});

    syncProgram();
    const std::uint16_t ctrlShift = kControl | kShift;
    for (const std::uint16_t locks : kLockCombinations) {
        EXPECT_TRUE(driver_.grab(driver_.key("AE01"), ctrlShift | locks)) << "locks " << locks;
        EXPECT_FALSE(driver_.grab(driver_.key("AE02"), ctrlShift | locks)) << "locks " << locks;
    }
}

TEST_F(X11HotkeyTest, DestroyingTheServiceReleasesEveryGrab) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Alt+Cmd+F5"), 2));
    service_.reset();
    syncProgram();

    for (const std::uint16_t locks : kLockCombinations) {
        EXPECT_TRUE(driver_.grab(driver_.key("AE01"), kControl | kShift | locks));
        EXPECT_TRUE(driver_.grab(driver_.key("FK05"), kMod1 | kMod4 | locks));
    }
}

TEST_F(X11HotkeyTest, KeysOutsideTheShortcutTableAreRefused) {
    EXPECT_FALSE(service_->registerHotkey(Hotkey{Hotkey::controlKey, 10}, 1));
    EXPECT_FALSE(service_->registerHotkey(Hotkey{Hotkey::controlKey, 0xffff}, 2));
}

TEST_F(X11HotkeyTest, KeyCodeOfAPressedKeyIsItsPosition) {
    struct Case {
        const char* xkbName;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"AC01", 0},
        {"AE01", 18},
        {"AE10", 29},
        {"TLDE", 50},
        {"BKSL", 42},
        {"RTRN", 36},
        {"UP", 126},
        {"FK12", 111},
        {"PGDN", 121},
        {"LCTL", std::nullopt},  // modifiers are not shortcut keys
        {"LSGT", std::nullopt},  // nor is the extra key of ISO keyboards
        {"KP1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xkbName);
        const xcb_keycode_t k = driver_.key(c.xkbName);
        ASSERT_NE(k, 0);
        EXPECT_EQ(hotkeyKeyCodeForX11Keycode(k), c.expected);
    }
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(0), std::nullopt);
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(1000), std::nullopt);
}

TEST_F(X11HotkeyTest, PhysicalPositionsHoldUnderACyrillicLayout) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Alt+A"), 2));
    ASSERT_EQ(changeKeymap("setxkbmap", {"-layout", "ru"}), 0);
    ASSERT_TRUE(settle());

    chord({"LCTL", "LFSH", "AE01"});
    chord({"LCTL", "LALT", "AC01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2}));
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(driver_.key("AC01")), 0u);

    // And a hot key registered while the layout is Cyrillic.
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+Q"), 3));
    chord({"LCTL", "LFSH", "AD01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2, 3}));
}

// A keyboard whose keys sit elsewhere: 2 on keycode 200, Q named only through an alias, Alt
// on Mod3, Super on Mod5, no F12. Everything else the tests press keeps its evdev keycode.
constexpr const char* kOddKeymap = R"(xkb_keymap {
    xkb_keycodes "odd" {
        minimum = 8;
        maximum = 255;
        <AE01> = 10;
        <AE02> = 200;
        <AE03> = 12;
        <LatQ> = 24;
        alias <AD01> = <LatQ>;
        <LCTL> = 37;
        <LFSH> = 50;
        <LALT> = 64;
        <LWIN> = 133;
        <CAPS> = 66;
        <NMLK> = 77;
        <FK11> = 95;
        <UP> = 111;
    };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols "odd" {
        key <AE01> { [ 1, exclam ] };
        key <AE02> { [ 2, at ] };
        key <AE03> { [ 3, numbersign ] };
        key <LatQ> { [ q, Q ] };
        key <LCTL> { [ Control_L ] };
        key <LFSH> { [ Shift_L ] };
        key <LALT> { [ Alt_L, Meta_L ] };
        key <LWIN> { [ Super_L ] };
        key <CAPS> { [ Caps_Lock ] };
        key <NMLK> { [ Num_Lock ] };
        key <FK11> { [ F11 ] };
        key <UP> { [ Up ] };
        modifier_map Control { <LCTL> };
        modifier_map Shift { <LFSH> };
        modifier_map Lock { <CAPS> };
        modifier_map Mod2 { <NMLK> };
        modifier_map Mod3 { <LALT> };
        modifier_map Mod5 { <LWIN> };
    };
};
)";

// What a virtual keyboard uploads: keys without the standard names (only the modifiers and the
// sentinel's F11 keep theirs).
constexpr const char* kNamelessKeymap = R"(xkb_keymap {
    xkb_keycodes "nameless" {
        minimum = 8;
        maximum = 255;
        <I10> = 10;
        <I38> = 38;
        <I111> = 111;
        <LCTL> = 37;
        <LFSH> = 50;
        <FK11> = 95;
    };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols "nameless" {
        key <I10> { [ 1, exclam ] };
        key <I38> { [ a, A ] };
        key <I111> { [ Up ] };
        key <LCTL> { [ Control_L ] };
        key <LFSH> { [ Shift_L ] };
        key <FK11> { [ F11 ] };
        modifier_map Control { <LCTL> };
        modifier_map Shift { <LFSH> };
    };
};
)";

TEST_F(X11HotkeyTest, KeymapWithoutKeyNamesFindsKeysByTheirSymbolAndReportsTheRest) {
    const auto one = service_->registerHotkey(hotkey("Ctrl+Shift+1"), 1);
    const auto a = service_->registerHotkey(hotkey("Ctrl+Shift+A"), 2);
    const auto up = service_->registerHotkey(hotkey("Ctrl+Shift+Up"), 3);
    const auto m = service_->registerHotkey(hotkey("Ctrl+Shift+M"), 4);
    ASSERT_TRUE(one && a && up && m);
    int changes = 0;
    QObject::connect(service_.get(), &HotkeyService::activeChanged, [&] { ++changes; });

    QTemporaryFile keymap;
    ASSERT_TRUE(keymap.open());
    keymap.write(kNamelessKeymap);
    keymap.flush();
    ASSERT_EQ(changeKeymap("xkbcomp", {"-w", "0", keymap.fileName(), qgetenv("DISPLAY")}), 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.key("AE01"), 0);  // the names are gone indeed

    const xcb_keycode_t ctrl = driver_.key("LCTL"), shift = driver_.key("LFSH");
    for (const xcb_keycode_t k : {xcb_keycode_t{10}, xcb_keycode_t{38}, xcb_keycode_t{111}})
        driver_.chord(std::vector<xcb_keycode_t>{ctrl, shift, k});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{1, 2, 3}));
    // No key makes an M: that one is registered but dead, and says so.
    EXPECT_TRUE(service_->isActive(*one));
    EXPECT_FALSE(service_->isActive(*m));
    EXPECT_EQ(changes, 1);

    ASSERT_EQ(setUsKeymap(), 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(service_->isActive(*m));
    EXPECT_EQ(changes, 2);
    fired_.clear();
    chord({"LCTL", "LFSH", "AB07"});
    chord({"LCTL", "LFSH", "AE01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{4, 1}));
}

TEST_F(X11HotkeyTest, KeyboardChangeMovesTheGrabs) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+2"), 2));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Alt+3"), 3));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Cmd+Up"), 4));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+F12"), 5));
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+Q"), 6));
    const xcb_keycode_t oldTwo = driver_.key("AE02");

    QTemporaryFile keymap;
    ASSERT_TRUE(keymap.open());
    keymap.write(kOddKeymap);
    keymap.flush();
    ASSERT_EQ(changeKeymap("xkbcomp", {"-w", "0", keymap.fileName(), qgetenv("DISPLAY")}), 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(driver_.key("AE02"), 200);
    ASSERT_EQ(driver_.key("FK12"), 0);

    chord({"LCTL", "LFSH", "AE02"});
    driver_.chord({driver_.key("LCTL"), driver_.key("LFSH"), oldTwo});
    chord({"LCTL", "LALT", "AE03"});  // Alt is Mod3 now
    chord({"LWIN", "UP"});            // and Super Mod5
    chord({"LCTL", "LFSH", "AD01"});  // Q through its alias
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{2, 3, 4, 6}));

    // F12 is not on this keyboard: a new registration of it is refused, the old one waits.
    EXPECT_FALSE(service_->registerHotkey(hotkey("Ctrl+Alt+F12"), 7));
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(200), 19u);
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(24), 12u);  // Q, named through the alias
    EXPECT_EQ(hotkeyKeyCodeForX11Keycode(oldTwo), std::nullopt);

    ASSERT_EQ(setUsKeymap(), 0);
    ASSERT_TRUE(settle());
    fired_.clear();
    chord({"LCTL", "LFSH", "AE02"});
    chord({"LCTL", "LALT", "AE03"});
    chord({"LWIN", "UP"});
    chord({"LCTL", "LFSH", "FK12"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, (Fired{2, 3, 4, 5}));
}

// A keyboard change that moves nothing must leave the grabs alone: presses that arrive while the
// program handles the change would otherwise reach the focused window instead.
TEST_F(X11HotkeyTest, NoPressIsLostToAKeyboardChangeThatMovesNothing) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Shift+2"), 2));
    keymapChanged_ = true;
    constexpr int rounds = 150;
    std::atomic<bool> done{false};
    std::thread typist([&] {
        Driver other;
        const xcb_keycode_t nine = other.key("AE09");
        for (int i = 0; i < rounds; ++i) {
            other.touchKeyboardMapping(nine);
            other.chord({"LCTL", "LFSH", "AE02"});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    // The service handles the changes on this thread while the presses come.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    typist.join();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_.size(), static_cast<std::size_t>(rounds));
    EXPECT_TRUE(std::all_of(fired_.begin(), fired_.end(), [](std::uint32_t n) { return n == 2; }));
}

TEST_F(X11HotkeyTest, ModifierMapChangeFromXmodmapMovesAlt) {
    ASSERT_TRUE(service_->registerHotkey(hotkey("Ctrl+Alt+1"), 1));
    ASSERT_EQ(changeKeymap("xmodmap", {"-e", "clear mod1", "-e", "add mod3 = Alt_L"}), 0);
    ASSERT_TRUE(settle());

    chord({"LCTL", "LALT", "AE01"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(fired_, Fired{1});
}

// What the program shows for a key follows the server's keyboard: a new layout, and a switch
// between the two layouts of one keyboard, each reported as it happens.
TEST_F(X11HotkeyTest, KeyLabelsFollowTheLayoutAndTheActiveGroup) {
    WindowSystem& windows = WindowSystem::instance();
    int changes = 0;
    windows.watchKeyboardLayout([&] { ++changes; });
    constexpr std::uint32_t zPosition = 6;
    const auto lockGroup = [](std::uint8_t group) {
        xcb_connection_t* c =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_xkb_latch_lock_state(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0);
        xcb_flush(c);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* label;
    };
    const std::vector<Step> steps = {
        {"German",
         [&] {
             ASSERT_EQ(changeKeymap("setxkbmap", {"-layout", "de"}), 0);
         },
         "Y"},
        {"French",
         [&] {
             ASSERT_EQ(changeKeymap("setxkbmap", {"-layout", "fr"}), 0);
         },
         "W"},
        {"US and German",
         [&] {
             ASSERT_EQ(changeKeymap("setxkbmap", {"-layout", "us,de"}), 0);
         },
         "Z"},
        {"second group", [&] { lockGroup(1); }, "Y"},
        {"first group", [&] { lockGroup(0); }, "Z"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = changes;
        step.change();
        // The keyboard's events come before the sentinel's press.
        ASSERT_TRUE(settle());
        EXPECT_GT(changes, before);
        EXPECT_EQ(windows.keyLabel(zPosition), step.label);
    }
    windows.watchKeyboardLayout({});
}

// The table itself, against the US layout compiled by libxkbcommon: every shortcut key's
// position must produce the symbol its name says.
TEST(XkbKeyNames, EveryShortcutKeyIsTheUsKeyOfItsName) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    ASSERT_NE(context, nullptr);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);

    const std::pair<std::string_view, const char*> renamed[] = {
        {"Enter", "Return"}, {"Space", "space"},   {"Backspace", "BackSpace"},
        {"PageUp", "Prior"}, {"PageDown", "Next"},
    };
    for (const KeyPosition& k : keyPositions) {
        SCOPED_TRACE(std::string(k.name));
        const KeyPosition* named = keyPositionWithXkbName(k.xkbName);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->code, k.code);

        xkb_keysym_t expected = XKB_KEY_NoSymbol;
        if (k.name.size() == 1) {
            const char c = k.name[0];
            expected = xkb_utf32_to_keysym(
                static_cast<std::uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        } else {
            std::string symName(k.name);
            for (const auto& [from, to] : renamed) {
                if (from == k.name) symName = to;
            }
            expected = xkb_keysym_from_name(symName.c_str(), XKB_KEYSYM_NO_FLAGS);
        }
        ASSERT_NE(expected, XKB_KEY_NoSymbol);

        const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, std::string(k.xkbName).c_str());
        ASSERT_NE(key, XKB_KEYCODE_INVALID);
        const xkb_keysym_t* syms = nullptr;
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms), 1);
        EXPECT_EQ(syms[0], expected);
        EXPECT_EQ(xkb_keysym_from_name(std::string(k.usKeysym).c_str(), XKB_KEYSYM_NO_FLAGS),
                  expected);

        // Digits and punctuation give another symbol with Shift, which the table names.
        const bool symbol = k.name.size() == 1 && !(k.name[0] >= 'A' && k.name[0] <= 'Z');
        EXPECT_EQ(!k.usShifted.empty(), symbol);
        if (symbol) {
            ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, key, 0, 1, &syms), 1);
            EXPECT_EQ(xkb_keysym_from_name(std::string(k.usShifted).c_str(), XKB_KEYSYM_NO_FLAGS),
                      syms[0]);
        }
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

TEST(XkbKeyNames, UnknownCodesAndNamesHaveNoCounterpart) {
    EXPECT_EQ(keyPositionOf(10), nullptr);  // the ISO section key is no shortcut key
    EXPECT_EQ(keyPositionOf(0xffffffff), nullptr);
    for (const char* name : {"", "LatA", "ac01", "AC01 ", "LCTL", "KP1"}) {
        EXPECT_EQ(keyPositionWithXkbName(name), nullptr) << name;
    }
}

// A private X server for the whole run; it goes when this process does.
pid_t startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        // Quiet: it reports every display number it finds taken on the way.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty()) return -1;
    setenv("DISPLAY", (":" + display).c_str(), 1);
    return pid;
}

}  // namespace
// A shape change as large as a screen full of ink (here 100,000 single pixels) reaches the
// server whole: one request that needs the big-requests extension would leave the window with an
// empty shape instead.
TEST(X11WindowSystem, LargeShapeChangesArriveWhole) {
    QWidget window(nullptr, WindowSystem::chromeWindowFlags());
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(1000, 400);
    const auto id = static_cast<xcb_window_t>(window.winId());
    WindowSystem& ws = WindowSystem::instance();
    ws.setShaped(&window, true);
    std::vector<QRect> pixels;
    for (int y = 0; y < 200; ++y) {
        for (int x = y % 2; x < 1000; x += 2)
            pixels.emplace_back(x, y, 1, 1);
    }
    const QImage content(window.size(), QImage::Format_ARGB32_Premultiplied);
    ws.reshape(&window, {}, pixels, content);
    ws.reshape(&window, {QRect(0, 0, 1000, 100)}, {}, content);
    // Asked on the program's own connection, so the server answers after its requests.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* c = x11->connection();
    xcb_shape_get_rectangles_reply_t* shape = xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr);
    ASSERT_TRUE(shape);
    EXPECT_EQ(xcb_shape_get_rectangles_rectangles_length(shape), 50000);
    std::free(shape);
}

// A shaped window that takes presses through its input window and counts them.
class PressedWindow : public QWidget {
public:
    PressedWindow() : QWidget(nullptr, WindowSystem::chromeWindowFlags()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void paintEvent(QPaintEvent*) override {}  // shows only what the test puts there
};

// Runs the event loop until `done` holds or five seconds passed.
bool spinUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// The screen's pixel at a root position, as 0xRRGGBB.
std::uint32_t screenPixel(xcb_connection_t* c, xcb_window_t root, int x, int y) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 1, 1, ~0u),
        nullptr);
    if (!image) return 0xdeadbeef;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
    std::free(image);
    return pixel & 0xffffff;
}

// How many pixels a window's bounding shape holds.
long shapeArea(xcb_connection_t* c, xcb_window_t w) {
    xcb_shape_get_rectangles_reply_t* shape = xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_BOUNDING), nullptr);
    if (!shape) return -1;
    long area = 0;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(shape); ++i)
        area += long(r[i].width) * r[i].height;
    std::free(shape);
    return area;
}

// While a button is held over a shaped window, what it grows by shows at once without its shape
// changing; pixels that turn transparent meanwhile leave the screen; once the button is let go,
// the shape takes in what was drawn and the window itself shows it.
TEST(X11WindowSystem, GrowthDuringADragShowsAtOnceAndJoinsTheShapeAfterIt) {
    PressedWindow window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.windowHandle()->isExposed(); }));
    const auto id = static_cast<xcb_window_t>(window.winId());
    WindowSystem& ws = WindowSystem::instance();
    ws.setShaped(&window, true);
    ws.catchPointer(&window, &window, true);
    ws.flush();
    syncProgram();

    xcb_connection_t* driver = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(driver)).data->root;
    // A plain desktop, to tell its pixels from ink.
    constexpr std::uint32_t desktop = 0x336699;
    xcb_change_window_attributes(driver, root, XCB_CW_BACK_PIXEL, &desktop);
    xcb_clear_area(driver, 0, root, 0, 0, 0, 0);
    const auto pointer = [&](std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0) {
        xcb_test_fake_input(driver, type, detail, 0, root, static_cast<int16_t>(x),
                            static_cast<int16_t>(y), 0);
        std::free(xcb_get_input_focus_reply(driver, xcb_get_input_focus(driver), nullptr));
    };
    pointer(XCB_MOTION_NOTIFY, 0, 300, 300);
    pointer(XCB_BUTTON_PRESS, 1);
    ASSERT_TRUE(spinUntil([&] { return window.presses == 1; }));

    constexpr QRgb red = 0xffff0000;
    QImage content(window.size(), QImage::Format_ARGB32_Premultiplied);
    content.fill(Qt::transparent);
    const QRect first(10, 10, 20, 5), second(50, 50, 10, 10), gone(10, 10, 5, 5);
    for (const QRect& r : {first, second})
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                content.setPixel(x, y, red);

    ws.reshape(&window, {}, {first}, content);
    ws.flush();
    syncProgram();
    EXPECT_EQ(screenPixel(driver, root, 120, 112), 0xff0000u);
    EXPECT_EQ(shapeArea(driver, id), 0);

    // Pixels drawn ahead that turn transparent again: the screen shows what it showed before.
    ws.reshape(&window, {gone}, {}, content);
    ws.flush();
    syncProgram();
    EXPECT_EQ(screenPixel(driver, root, 112, 112), desktop);
    EXPECT_EQ(screenPixel(driver, root, 120, 112), 0xff0000u);
    EXPECT_EQ(shapeArea(driver, id), 0);

    ws.reshape(&window, {}, {second}, content);
    ws.flush();
    syncProgram();
    EXPECT_EQ(screenPixel(driver, root, 155, 155), 0xff0000u);
    EXPECT_EQ(shapeArea(driver, id), 0);

    pointer(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(spinUntil([&] { return window.releases == 1; }));
    const long drawn = first.width() * first.height() - gone.width() * gone.height() +
                       second.width() * second.height();
    EXPECT_TRUE(spinUntil([&] { return shapeArea(driver, id) == drawn; }));
    // The root repainting all it shows leaves the pixels: they are the window's own now.
    xcb_clear_area(driver, 1, root, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(driver, xcb_get_input_focus(driver), nullptr));
    EXPECT_TRUE(spinUntil([&] { return screenPixel(driver, root, 155, 155) == 0xff0000u; }));

    ws.catchPointer(&window, &window, false);
    ws.setShaped(&window, false);
    xcb_disconnect(driver);
}

}  // namespace sv

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    const pid_t xvfb = sv::startXvfb();
    if (xvfb <= 0) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}
