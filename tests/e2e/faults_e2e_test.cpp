// The real program when the desktop around it misbehaves: monitors that come and go in a burst,
// shortcuts that cannot be had, keyboards that change while it runs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSaveFile>
#include <chrono>
#include <functional>
#include <iostream>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

constexpr Rect A{0, 0, 1920, 1080}, B{1920, 0, 1920, 1080};
constexpr std::uint16_t ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

class FaultsTest : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(3840, 1080, {{"A", A, true}, {"B", B}}); }
    static void TearDownTestSuite() { stopSession(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SessionTest::SetUp());
        session().setMonitors({{"A", A, true}, {"B", B}});
    }
};

// Puts the server's own US keyboard back, whatever the test did to it.
class KeymapGuard {
public:
    explicit KeymapGuard(XSession& s) : session_(s) {}
    ~KeymapGuard() {
        try {
            session_.setLayout("us");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    KeymapGuard(const KeymapGuard&) = delete;
    KeymapGuard& operator=(const KeymapGuard&) = delete;

private:
    XSession& session_;
};

TEST_F(FaultsTest, MonitorStormWhileAStrokeIsHeldLeavesOneOverlayPerMonitorAndTheInkOnA) {
    ASSERT_NO_FATAL_FAILURE(launch({A, B}));
    x().drag(path({300, 300}, {900, 300}));
    ASSERT_TRUE(inkEventually(path({300, 300}, {900, 300}, 100), 0));
    x().moveTo(rest);
    const Image before = x().grab({280, 280, 640, 40});

    // A stroke on A is under way while B comes and goes.
    x().moveTo({300, 600});
    x().button(true);
    x().moveTo({320, 600});
    constexpr int cycles = 100;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles; ++i) {
        session().removeMonitorNow("B");
        session().addMonitorNow({"B", B});
        x().moveTo({320 + i * 4, 600});
    }
    x().sync();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::cout << "[ storm    ] " << cycles << " removals and additions of B in " << took.count()
              << " ms\n";
    RecordProperty("storm_ms", static_cast<int>(took.count()));
    x().moveTo({800, 600});
    x().button(false);
    xcb_flush(x().connection());
    x().sync();

    ASSERT_TRUE(program().running()) << "the program died in the storm";
    EXPECT_TRUE(program().waitForOverlays({A, B}, 30s)) << "overlays: " << describe(x().overlays());
    EXPECT_TRUE(eventually([&] { return x().overlays().size() == 2; }))
        << "one overlay per monitor, hidden ones included: " << describe(x().overlays());
    x().moveTo(rest);
    EXPECT_TRUE(looksAsBefore(before)) << "the ink on A changed in the storm";
    EXPECT_TRUE(inkEventually(path({340, 600}, {760, 600}, 60), 0))
        << "the stroke held through the storm";

    // And the overlay on B is a working one.
    x().drag(path({2220, 300}, {2820, 300}));
    EXPECT_TRUE(inkEventually({{2520, 300}}, 0));
    EXPECT_TRUE(program().running());
}

// A shortcut that cannot be grabbed is left out; the program starts and every other one works.
TEST_F(FaultsTest, PenShortcutThatCannotBeHadLeavesTheOthersWorking) {
    struct Case {
        const char* name;
        const char* pen;
        bool keyboardWithoutF12;
    };
    const std::vector<Case> cases{
        {"text that names no key", "Ctrl+Nope", false},
        {"a key this keyboard does not have", "Ctrl+Shift+F12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeymapGuard keymap(session());
        if (c.keyboardWithoutF12) session().removeKey("FK12");
        ASSERT_NO_FATAL_FAILURE(
            launch({A, B}, QJsonObject{{"hotkeys", QJsonObject{{"pen", c.pen}}}}));
        KeyGrabber probe(session().display());
        EXPECT_FALSE(probe.heldByOthers(XK_1, ctrlShift))
            << "the pen's default Ctrl+Shift+1 is taken instead";

        ASSERT_TRUE(switchTool(XK_6));
        x().drag(path({400, 300}, {800, 600}, 20));
        const std::vector<Pt> edges{{600, 300}, {600, 600}, {400, 450}, {800, 450}};
        EXPECT_TRUE(inkEventually(edges, 1));
        EXPECT_TRUE(desktopEventually({{600, 450}}, 100)) << "not a box";
        x().ctrlShift(XK_z);
        EXPECT_TRUE(desktopEventually(edges, 6)) << "Ctrl+Shift+Z did not undo";
        EXPECT_TRUE(program().running());
        program_.reset();
    }
}

// Shortcuts are key positions: on a German keyboard Ctrl+Shift+Z is the key that types Y.
TEST_F(FaultsTest, KeyboardLayoutChangesWhileRunningAndTheShortcutsFollowTheKeyPositions) {
    ASSERT_NO_FATAL_FAILURE(launch({A, B}));
    const std::vector<Pt> along = path({300, 300}, {900, 300}, 100);
    x().drag(path({300, 300}, {900, 300}));
    ASSERT_TRUE(inkEventually(along, 0));
    x().moveTo(rest);
    // On the US layout the session started with.
    const xcb_keycode_t ctrl = x().keycode(XK_Control_L), shift = x().keycode(XK_Shift_L);
    const xcb_keycode_t zKey = x().keycode(XK_z), yKey = x().keycode(XK_y);

    // The program lets go of its grabs and takes them again after a keyboard change; a press in
    // between is lost, so each command is pressed until it shows. Undo, redo and clear of one
    // stroke do nothing more when pressed again.
    const auto pressUntil = [&](xcb_keycode_t key,
                                const std::function<::testing::AssertionResult()>& done) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            x().chord({ctrl, shift, key});
            if (eventually([&] { return static_cast<bool>(done()); }, 1s))
                return ::testing::AssertionSuccess();
        }
        return done();
    };
    const auto gone = [&] { return desktopNow(along, 5); };
    const auto there = [&] { return inkNow(along, 0); };

    KeymapGuard keymap(session());
    session().setLayout("de");
    ASSERT_EQ(XClient(session().display()).keycode(XK_z), yKey) << "the German layout did not take";
    EXPECT_TRUE(pressUntil(zKey, gone)) << "the key in Z's place did not undo";
    EXPECT_TRUE(pressUntil(yKey, there)) << "the key in Y's place did not redo";

    session().setLayout("us");
    EXPECT_TRUE(pressUntil(x().keycode(XK_c), gone))
        << "Ctrl+Shift+C did not clear after going back to US";
    EXPECT_TRUE(program().running());
}

// The settings file is edited by hand while the program runs, as an editor saves it (a new file
// renamed over the old one). The program follows the edit, and its next save keeps it.
TEST_F(FaultsTest, SettingsEditedWhileRunningAreFollowedAndKeptAtTheNextSave) {
    ASSERT_NO_FATAL_FAILURE(launch({A, B}));
    const auto savedSize = [&] { return program().settings().value("size").toDouble(-1); };
    ASSERT_TRUE(eventually([&] { return savedSize() == 8; }))
        << "settings file: " << readFile(program().settingsPath());

    QJsonObject edited = program().settings();
    edited["color"] = "#00FF00";
    QJsonObject keys = edited["hotkeys"].toObject();
    keys["sizeUp"] = "Ctrl+Shift+Right";
    edited["hotkeys"] = keys;
    QSaveFile file(QString::fromStdString(program().settingsPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(edited).toJson());
    ASSERT_TRUE(file.commit());

    // The new key works once the program has taken the edit in; a press before is lost.
    bool grown = false;
    for (int attempt = 0; attempt < 20 && !grown; ++attempt) {
        x().ctrlShift(XK_Right);
        grown = eventually([&] { return savedSize() == 11; }, 1s);
    }
    ASSERT_TRUE(grown) << "Ctrl+Shift+Right from the edited file did not grow the pen; file: "
                       << readFile(program().settingsPath()) << "\noutput: " << program().log();
    const QJsonObject saved = program().settings();
    EXPECT_EQ(saved.value("color").toString(), "#00FF00") << readFile(program().settingsPath());
    EXPECT_EQ(saved.value("hotkeys").toObject().value("sizeUp").toString(), "Ctrl+Shift+Right");

    // And the ink has the colour the file now names.
    x().drag(path({300, 300}, {900, 300}));
    std::uint32_t ink = 0;
    EXPECT_TRUE(eventually([&] {
        ink = x().grab({600, 300, 1, 1}).at(600, 300) & 0xFFFFFF;
        return ink == 0x00FF00;
    })) << "the stroke is "
        << std::hex << ink << ", not the file's #00FF00";
    EXPECT_TRUE(program().running());
}

}  // namespace
}  // namespace sv::e2e
