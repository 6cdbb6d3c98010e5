// The real program on the XWayland of Wayland compositors, each nested in an X server of its own
// and started once for all its cases. The pointer and the keyboard are driven on the outer
// server, so the compositor gets them as it gets a mouse's and a keyboard's, and XWayland turns
// them into X events its own way: that is what users meet, and what XTEST sent straight to
// XWayland hides. What the user sees is read from the outer server's screen.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

#include "e2e_fixture.h"
#include "fullscreen_window.h"
#include "shortcuts/action_table.h"
#include "wayland_session.h"

namespace sv::e2e {
namespace {

// A straight stroke as dragged, and how far its ink may reach from the line: half the pen's
// width, a pixel of anti-aliasing and one for where pixel centres fall.
struct Segment {
    Pt from, to;
    bool reaches(int px, int py, int width) const {
        const double cx = px + 0.5, cy = py + 0.5, dx = to.x - from.x, dy = to.y - from.y;
        const double along =
            std::clamp(((cx - from.x) * dx + (cy - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(cx - (from.x + along * dx), cy - (from.y + along * dy)) <=
               width / 2.0 + 2;
    }
};
constexpr int penWidth = 8;

bool inside(const Rect& r, int px, int py) {
    return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

// The clear button: the last rows of the card are undo / redo, clear / hide, settings / quit.
constexpr Pt clear{toolbar::settings.x, toolbar::settings.y - 44};

// A plain X window, to take the focus. Not every compositor frames X windows (wlroots' do not),
// so unlike TestWindow it is not waited for in a frame.
class PlainWindow {
public:
    PlainWindow(XClient& x, const Rect& r) : x_(x), id_(xcb_generate_id(x.connection())) {
        xcb_connection_t* c = x.connection();
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, x.root(), static_cast<int16_t>(r.x),
                          static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
                          static_cast<uint16_t>(r.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL, &s->white_pixel);
        // Floating under sway's rule for the tests' windows.
        const char wmClass[] = "sketchveil-e2e\0Sketchveil-e2e";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_map_window(c, id_);
        xcb_flush(c);
    }
    ~PlainWindow() {
        xcb_destroy_window(x_.connection(), id_);
        x_.sync();
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    xcb_window_t id() const { return id_; }
    bool shown() { return x_.info(id_).viewable && x_.rootGeometry(id_).w > 0; }
    Pt centre() {
        const Rect r = x_.rootGeometry(id_);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

private:
    XClient& x_;
    xcb_window_t id_;
};

class WaylandTest : public ::testing::Test {
protected:
    static void startSession(Compositor compositor) {
        try {
            session_ = std::make_unique<WaylandSession>(compositor, 1920, 1080);
        } catch (const std::exception& e) {
            sessionError_ = e.what();
        }
    }
    static void stopSession() { session_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(session_) << "no Wayland session: " << sessionError_;
        ASSERT_NO_FATAL_FAILURE(launch());
    }

    void TearDown() override {
        if (HasFailure() && session_) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
            std::replace(name.begin(), name.end(), '/', '-');
            std::filesystem::create_directories(E2E_ARTIFACTS_DIR);
            const std::string file = std::string(E2E_ARTIFACTS_DIR) + "/" + name;
            if (outer().grab(outer().screenRect()).toQImage().save(QString::fromStdString(file)))
                std::cerr << "screenshot: " << file << '\n';
            if (program_)
                std::cerr << "---- the program's output ----\n" << program_->log() << "----\n";
            const std::string log = session_->log();
            std::cerr << "---- the compositor's log, last lines ----\n"
                      << log.substr(log.size() > 1500 ? log.size() - 1500 : 0) << "----\n";
        }
        // Cleared with the toolbar's button before the program goes: weston may keep showing
        // what a window showed after it has gone, until something else is drawn there.
        if (Rect c; program_ && program_->running() && card(c)) {
            clickByHand(toolbar::on(c, clear));
            moveByHand(rest);
            eventually([&] { return inkOutside(c).count == 0; }, 5s);
        }
        program_.reset();
    }

    XClient& outer() { return session_->outer(); }
    XClient& inner() { return session_->inner(); }

    // Where the pointer waits while nothing is drawn: on the overlay, away from the toolbar.
    static constexpr Pt rest{1000, 1000};

    // `sessionFolders`: with the session's runtime directory and configuration folder, as the
    // desktop starts it.
    // The settings are a returning user's, who has seen the offer of the desktop's bindings,
    // unless they say otherwise.
    void launch(const QJsonObject& settings = {}, bool sessionFolders = false) {
        moveByHand(rest);
        program_.reset();
        QJsonObject given = settings;
        if (!given.contains("desktopBindingsOffered")) given["desktopBindingsOffered"] = true;
        program_ = std::make_unique<Sketchveil>(inner(), session_->env(), session_->user(),
                                                session_->program(), given, sessionFolders);
        ASSERT_TRUE(program_->waitForOverlays({inner().screenRect()}))
            << "overlays: " << describe(inner().overlays()) << "; still running "
            << program_->running() << "; output:\n"
            << program_->log();
        // The shortcuts come after the overlays: through the desktop's portal where it has one,
        // else as X key grabs, of which Ctrl+Shift+T is the last.
        ASSERT_TRUE(eventually([&] { return shortcutsLine().has_value(); }))
            << "the program never said how its shortcuts work:\n"
            << program_->log();
        if (shortcutsLine()->find("X11 key grabs") != std::string::npos) {
            KeyGrabber probe(session_->innerDisplay());
            ASSERT_TRUE(eventually([&] {
                return probe.heldByOthers(XK_t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
            })) << "the program never grabbed Ctrl+Shift+T";
        }
        ASSERT_TRUE(eventually([&] { return inner().cursor().showsPenColour(); }))
            << "the pointer never showed the pen";
    }

    // The program's line on how its global shortcuts work.
    std::optional<std::string> shortcutsLine() const {
        const std::string log = program_->log();
        const auto at = log.find("sketchveil: global shortcuts: ");
        if (at == std::string::npos) return std::nullopt;
        const auto end = log.find('\n', at);
        if (end == std::string::npos) return std::nullopt;
        return log.substr(at, end - at);
    }

    // Ctrl+Shift+D typed on the outer display hides the ink, and typed again shows it: what a
    // presenter does while a native window has the focus.
    ::testing::AssertionResult ctrlShiftDHidesAndShowsTheInk() {
        const auto inkShown = [&] { return !inner().viewableOverlays().empty(); };
        outer().ctrlShift(XK_d);
        if (!eventually([&] { return !inkShown(); }))
            return ::testing::AssertionFailure()
                   << "Ctrl+Shift+D did not hide the ink while a native window had the focus";
        // A hand lets go and presses again: the desktop repeats a held key as a release and a
        // press at once, which counts as holding.
        std::this_thread::sleep_for(150ms);
        outer().ctrlShift(XK_d);
        if (!eventually(inkShown))
            return ::testing::AssertionFailure()
                   << "a second Ctrl+Shift+D did not show the ink again";
        return ::testing::AssertionSuccess();
    }

    // Every shown overlay above `window` (its frame where the compositor frames it), and the
    // toolbar above every overlay: the order that lets a drag draw and a click reach a button.
    ::testing::AssertionResult oursAbove(xcb_window_t window) {
        const std::vector<xcb_window_t> stack = inner().rootChildren();
        const auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w); };
        const auto toolbar = std::find_if(stack.begin(), stack.end(), [&](xcb_window_t w) {
            return inner().title(w) == "Sketchveil toolbar" && inner().info(w).viewable;
        });
        if (toolbar == stack.end()) return ::testing::AssertionFailure() << "no toolbar shown";
        const auto overlays = inner().viewableOverlays();
        if (overlays.empty()) return ::testing::AssertionFailure() << "no ink shown";
        const auto frame = window ? at(inner().topLevelOf(window)) : stack.begin();
        for (const WindowInfo& o : overlays) {
            if (at(o.id) < frame) return ::testing::AssertionFailure() << "the ink is below it";
            if (at(o.id) > toolbar)
                return ::testing::AssertionFailure() << "the ink is above the toolbar";
        }
        return ::testing::AssertionSuccess();
    }

    // A command to sway through its IPC socket in the session's runtime directory, as the
    // desktop's user; its exit status.
    int swaymsg(const std::string& command) {
        const EnvChanges env = session_->env();
        std::string ipc;
        for (const auto& entry : std::filesystem::directory_iterator(*env.at("XDG_RUNTIME_DIR"))) {
            if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0) ipc = entry.path();
        }
        if (ipc.empty()) {
            ADD_FAILURE() << "no sway IPC socket";
            return -1;
        }
        return runCommand({"swaymsg", "-s", ipc, command}, env, 10s, session_->user());
    }

    // The toolbar's card, the bar at full size, in screen coordinates.
    ::testing::AssertionResult card(Rect& out) {
        std::optional<WindowInfo> panel;
        const bool shown = eventually([&] {
            panel.reset();
            for (xcb_window_t w : inner().rootChildren()) {
                if (inner().title(w) != "Sketchveil toolbar") continue;
                const WindowInfo i = inner().info(w);
                if (i.viewable) panel = i;
            }
            return panel && panel->geometry.w == toolbar::barWidth &&
                   panel->geometry.h == toolbar::barHeight;
        });
        if (!shown) {
            return ::testing::AssertionFailure()
                   << "no toolbar at full size; it is "
                   << (panel ? toString(panel->geometry) : std::string("not shown"));
        }
        out = toolbar::cardOf(panel->geometry);
        return ::testing::AssertionSuccess();
    }

    // The pointer moved as a hand moves it: each move arrives before the next.
    void moveByHand(Pt to) {
        outer().moveTo(to);
        xcb_flush(outer().connection());
        outer().sync();
        std::this_thread::sleep_for(30ms);
    }
    void clickByHand(Pt at) {
        moveByHand(at);
        outer().button(true);
        xcb_flush(outer().connection());
        outer().sync();
        std::this_thread::sleep_for(30ms);
        outer().button(false);
        xcb_flush(outer().connection());
        outer().sync();
    }

    // Cursor mode from the toolbar's button, then clicks on `window` until it has the focus.
    void clickIntoInCursorMode(PlainWindow& window, const Rect& card, xcb_window_t overlay) {
        clickByHand(toolbar::on(card, toolbar::cursor));
        ASSERT_TRUE(eventually([&] { return inner().inputShapeEmpty(overlay); }))
            << "the toolbar's cursor button kept drawing";
        const auto focused = [&] { return inner().inputFocus() == window.id(); };
        for (int attempt = 0; attempt < 3 && !eventually(focused, 1s); ++attempt)
            clickByHand(window.centre());
        ASSERT_TRUE(focused()) << "the X window did not take the focus";
    }

    // Pixels of ink on the screen outside the toolbar's card and the pointer at rest: some
    // compositors paint the pointer into the picture, and the pen's is a dot of the ink's colour.
    // `expected` tells the pixels that may be ink.
    struct Ink {
        int count = 0;
        std::string first;
    };
    Ink inkOutside(const Rect& card, const std::function<bool(int, int)>& expected = {}) {
        const Rect pointer{rest.x - 24, rest.y - 24, 48, 48};
        const Image all = outer().grab(outer().screenRect());
        Ink out;
        for (int py = 0; py < all.area.h; ++py) {
            for (int px = 0; px < all.area.w; ++px) {
                if (!isInk(all.at(px, py)) || inside(card, px, py) || inside(pointer, px, py) ||
                    (expected && expected(px, py)))
                    continue;
                if (out.count++ < 5)
                    out.first += " (" + std::to_string(px) + "," + std::to_string(py) + ")";
            }
        }
        return out;
    }

    // Ink along every stroke, eventually, and nowhere else: a stroke that starts at a point that
    // was never pressed shows as a line to it.
    ::testing::AssertionResult inkExactlyAlong(const std::vector<Segment>& strokes) {
        Rect c;
        if (auto r = card(c); !r) return r;
        moveByHand(rest);
        std::string missing;
        const bool drawn = eventually([&] {
            missing.clear();
            for (const Segment& s : strokes) {
                for (const Pt& p : path(s.from, s.to, 40)) {
                    if (outer().grab({p.x - 2, p.y - 2, 5, 5}).count(isInk) == 0)
                        missing += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
                }
            }
            return missing.empty();
        });
        if (!drawn) return ::testing::AssertionFailure() << "no ink near" << missing;
        const Ink stray = inkOutside(c, [&](int px, int py) {
            return std::any_of(strokes.begin(), strokes.end(),
                               [&](const Segment& s) { return s.reaches(px, py, penWidth); });
        });
        if (stray.count == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << stray.count << " pixels of ink away from the strokes, first at" << stray.first;
    }

    static inline std::unique_ptr<WaylandSession> session_;
    static inline std::string sessionError_;
    std::unique_ptr<Sketchveil> program_;
};

template <Compositor c>
struct On {
    static constexpr Compositor compositor = c;
};
using Compositors = ::testing::Types<On<Compositor::sway>, On<Compositor::kwin>,
                                     On<Compositor::weston>, On<Compositor::gnome>>;
struct CompositorName {
    template <class T>
    static std::string GetName(int) {
        return toString(T::compositor);
    }
};

// One suite per compositor: it starts once, before the suite's first case.
template <class T>
class OnWayland : public WaylandTest {
protected:
    static void SetUpTestSuite() { startSession(T::compositor); }
    static void TearDownTestSuite() { stopSession(); }
};
TYPED_TEST_SUITE(OnWayland, Compositors, CompositorName);

// Strokes with a click on the toolbar between them, as users draw: each starts where it was
// pressed, and the click draws nothing. (Under sway XWayland reports a press on a window after
// a press on another somewhere else: at a window's corner, or where the pointer never was.)
TYPED_TEST(OnWayland, PenStrokesAreExactlyWhereTheDragWent) {
    Rect c;
    ASSERT_TRUE(this->card(c));
    const std::vector<Segment> strokes{
        {{600, 300}, {1400, 400}}, {{700, 700}, {1300, 600}}, {{500, 850}, {1500, 800}}};
    for (const Segment& s : strokes) {
        this->moveByHand({s.from.x - 40, s.from.y});
        dragByHand(this->outer(), s.from, s.to);
        this->clickByHand(toolbar::on(c, toolbar::pen));
    }
    EXPECT_TRUE(this->inkExactlyAlong(strokes));
}

// The first stroke after the start, with the pointer moved about over the overlay before it,
// starts where it was pressed: not where the pointer was when the program started.
TYPED_TEST(OnWayland, TheFirstStrokeStartsWhereItWasPressed) {
    Rect c;
    ASSERT_TRUE(this->card(c));
    for (const Pt p : {Pt{400, 300}, Pt{1500, 300}, Pt{1500, 800}, Pt{600, 700}})
        this->moveByHand(p);
    const Segment stroke{{600, 500}, {1400, 500}};
    dragByHand(this->outer(), stroke.from, stroke.to);
    EXPECT_TRUE(this->inkExactlyAlong({stroke}));
}

// Presenting over a slide show or a video: over an X window that fills the screen (one that asks
// the compositor to stand aside too), the ink and the toolbar stay on top, a drag draws on it
// and the hide shortcut works while it has the focus.
TYPED_TEST(OnWayland, PresentingOverAFullscreenWindow) {
    if constexpr (TypeParam::compositor == Compositor::weston) {
        GTEST_SKIP() << "weston draws fullscreen windows above every window of XWayland, ours "
                        "too; the README says so";
    }
    // As the desktop starts it: under sway, Ctrl+Shift+D is the desktop's own key binding, whose
    // command finds the program in the session's runtime directory.
    ASSERT_NO_FATAL_FAILURE(this->launch({}, true));
    for (const bool bypass : {false, true}) {
        SCOPED_TRACE(bypass ? "bypassing the compositor" : "fullscreen");
        FullscreenWindow window(this->inner(), bypass);
        ASSERT_TRUE(eventually([&] { return window.coversTheScreen(); }))
            << "the window never covered the screen; it is at "
            << toString(this->inner().rootGeometry(window.id()));
        // The overlay comes back above the window once the program has seen it come up.
        const auto overlayOnTop = [&] {
            const std::vector<xcb_window_t> stack = this->inner().rootChildren();
            const auto at = [&](xcb_window_t w) {
                return std::find(stack.begin(), stack.end(), w);
            };
            const auto overlays = this->inner().viewableOverlays();
            const auto frame = at(this->inner().topLevelOf(window.id()));
            return !overlays.empty() &&
                   std::all_of(overlays.begin(), overlays.end(),
                               [&](const WindowInfo& o) { return at(o.id) > frame; });
        };
        EXPECT_TRUE(eventually(overlayOnTop)) << "the overlay stays below the window";
        Rect c;
        ASSERT_TRUE(this->card(c));
        const Pt middle{c.x + c.w / 2, c.y + c.h / 2};
        EXPECT_TRUE(eventually([&] {
            return !FullscreenWindow::shows(
                this->outer().grab({middle.x, middle.y, 1, 1}).at(middle.x, middle.y));
        })) << "the fullscreen window covers the toolbar";

        const Segment stroke{{400, 540}, {1500, 540}};
        dragByHand(this->outer(), stroke.from, stroke.to);
        EXPECT_TRUE(this->inkExactlyAlong({stroke})) << "a drag over the window";
        EXPECT_TRUE(this->ctrlShiftDHidesAndShowsTheInk())
            << "the X focus is on " << this->inner().inputFocus() << ", the window is "
            << window.id();
        this->outer().ctrlShift(XK_c);  // clear, for the next window
        ASSERT_TRUE(eventually([&] {
            return this->outer().grab({600, 530, 5, 20}).count(isInk) == 0;
        })) << "Ctrl+Shift+C left the stroke";
    }
}

// sway raises an X window as it loses the focus and again as it takes it back: the fullscreen
// window comes above the ink a second time, right after the program put the ink above it, and
// the stack is the very one the program answered before. It answers again: a drag draws and the
// toolbar stays above the ink.
TYPED_TEST(OnWayland, PresentingOverAFullscreenWindowThatTheDesktopRaisesAgain) {
    if (TypeParam::compositor != Compositor::sway)
        GTEST_SKIP() << "only sway raises the window on a workspace switch";
    FullscreenWindow window(this->inner(), false);
    ASSERT_TRUE(eventually([&] { return window.coversTheScreen(); }))
        << "the window never covered the screen";
    ASSERT_TRUE(eventually([&] { return this->oursAbove(window.id()); }))
        << this->oursAbove(window.id()).message();
    // To an empty workspace and back: the window loses the focus and takes it again.
    ASSERT_EQ(this->swaymsg("workspace 2"), 0);
    ASSERT_EQ(this->swaymsg("workspace 1"), 0);
    this->inner().sync();
    ASSERT_TRUE(eventually([&] { return window.coversTheScreen(); }))
        << "the window is no longer fullscreen";
    EXPECT_TRUE(eventually([&] { return this->oursAbove(window.id()); }))
        << this->oursAbove(window.id()).message();
    const Segment stroke{{400, 540}, {1500, 540}};
    dragByHand(this->outer(), stroke.from, stroke.to);
    EXPECT_TRUE(this->inkExactlyAlong({stroke})) << "a drag over the window raised again";
}

// Hiding and showing the ink, more than once, while a native Wayland window has the focus (which
// only KWin's portal shortcuts reach) puts the ink back below the toolbar: a click on the
// toolbar's cursor button reaches the button.
TYPED_TEST(OnWayland, AToolbarClickAfterTheInkCameBackWhileANativeWindowHadTheFocus) {
    if (TypeParam::compositor != Compositor::kwin)
        GTEST_SKIP() << "the program's shortcuts reach it with a native window focused only "
                        "through KWin's portal";
    XClient& inner = this->inner();
    const auto active = [&] {
        return inner.windowProperty(inner.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    };
    PlainWindow window(inner, {660, 340, 600, 400});
    ASSERT_TRUE(eventually([&] { return active() == window.id(); }))
        << "the X window never became active";
    Process terminal = this->session_->startWaylandClient({"weston-terminal"});
    ASSERT_TRUE(eventually([&] { return active() != window.id(); }, 20s))
        << "the native window never took the focus";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_TRUE(this->ctrlShiftDHidesAndShowsTheInk());
        EXPECT_TRUE(eventually([&] { return this->oursAbove(XCB_WINDOW_NONE); }))
            << this->oursAbove(XCB_WINDOW_NONE).message();
    }
    Rect c;
    ASSERT_TRUE(this->card(c));
    const xcb_window_t overlay = inner.viewableOverlays().front().id;
    this->clickByHand(toolbar::on(c, toolbar::cursor));
    EXPECT_TRUE(eventually([&] { return inner.inputShapeEmpty(overlay); }))
        << "the click on the cursor button went to the ink";
    terminal.stop();
}

// After a stroke, a click on the box tool selects it: the next drag draws a box, with ink along
// its sides and none across it.
TYPED_TEST(OnWayland, AClickOnAToolbarToolSelectsIt) {
    Rect c;
    ASSERT_TRUE(this->card(c));
    const Segment first{{700, 200}, {1300, 200}};
    dragByHand(this->outer(), first.from, first.to);
    this->clickByHand(toolbar::on(c, toolbar::box));
    this->moveByHand(this->rest);
    ASSERT_TRUE(eventually([&] { return !this->inner().cursor().showsPenColour(); }))
        << "the pointer still shows the pen after a click on the box tool";
    const Pt a{700, 300}, b{1300, 700};
    dragByHand(this->outer(), a, b);
    EXPECT_TRUE(this->inkExactlyAlong(
        {first, {a, {b.x, a.y}}, {{b.x, a.y}, b}, {b, {a.x, b.y}}, {{a.x, b.y}, a}}));
}

// With an X window focused (as it opens, or by a click in cursor mode), a shortcut typed still
// reaches the program and brings the pen back. (Under sway XWayland may put the first press on
// another client's window somewhere else; the next one is right.)
TYPED_TEST(OnWayland, AShortcutWorksWhileAnXWindowHasTheFocus) {
    PlainWindow window(this->inner(), {660, 340, 600, 400});
    ASSERT_TRUE(eventually([&] { return window.shown(); })) << "the X window never showed";
    // A compositor gives a new window the focus, and weston's window manager holds the pointer
    // while it takes the window on: a click then goes to neither.
    const auto focused = [&] { return this->inner().inputFocus() == window.id(); };
    eventually(focused, 3s);
    Rect c;
    ASSERT_TRUE(this->card(c));
    const xcb_window_t overlay = this->inner().viewableOverlays().front().id;
    ASSERT_NO_FATAL_FAILURE(this->clickIntoInCursorMode(window, c, overlay));
    this->moveByHand(this->rest);
    this->outer().ctrlShift(XK_1);
    EXPECT_TRUE(eventually([&] { return !this->inner().inputShapeEmpty(overlay); }))
        << "Ctrl+Shift+1 did not bring the pen back while an X window had the focus";
}

// After a click in cursor mode on another X window, which then has the focus, a click on the
// toolbar's pen button still reaches the toolbar and brings drawing back; so does the next one.
TYPED_TEST(OnWayland, AToolbarClickAfterAClickOnAnotherWindowReachesTheToolbar) {
    PlainWindow window(this->inner(), {660, 340, 600, 400});
    ASSERT_TRUE(eventually([&] { return window.shown(); })) << "the X window never showed";
    const auto focused = [&] { return this->inner().inputFocus() == window.id(); };
    eventually(focused, 3s);
    Rect c;
    ASSERT_TRUE(this->card(c));
    const xcb_window_t overlay = this->inner().viewableOverlays().front().id;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(this->clickIntoInCursorMode(window, c, overlay));
        this->clickByHand(toolbar::on(c, toolbar::pen));
        EXPECT_TRUE(eventually([&] { return !this->inner().inputShapeEmpty(overlay); }))
            << "a click on the pen button after a click on another window did nothing";
    }
}

// Where the desktop has a GlobalShortcuts portal (KDE), a shortcut works even while a native
// Wayland window has the focus, which X key grabs never see: the desktop owns the key and tells
// the program through the portal. Elsewhere the program says it fell back to key grabs.
TYPED_TEST(OnWayland, AShortcutWorksWhileANativeWaylandWindowHasTheFocus) {
    const std::string line = *this->shortcutsLine();
    if (TypeParam::compositor != Compositor::kwin) {
        EXPECT_NE(line.find("X11 key grabs, because the desktop's GlobalShortcuts portal"),
                  std::string::npos)
            << line;
        GTEST_SKIP() << "no GlobalShortcuts portal on " << toString(TypeParam::compositor);
    }
    EXPECT_NE(line.find("through the desktop's GlobalShortcuts portal (version 1), because this "
                        "is a Wayland session"),
              std::string::npos)
        << line;
    const std::string all = std::to_string(actionTable().size());
    EXPECT_NE(line.find("the desktop bound " + all + " of " + all), std::string::npos) << line;

    // Ink to hide.
    const Segment stroke{{700, 250}, {1200, 250}};
    dragByHand(this->outer(), stroke.from, stroke.to);
    ASSERT_TRUE(this->inkExactlyAlong({stroke}));

    // An X window takes the focus, then a native Wayland window takes it from it.
    XClient& inner = this->inner();
    const auto active = [&] {
        return inner.windowProperty(inner.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    };
    PlainWindow window(inner, {660, 340, 600, 400});
    ASSERT_TRUE(eventually([&] { return active() == window.id(); }))
        << "the X window never became active";
    Process terminal = this->session_->startWaylandClient({"weston-terminal"});
    ASSERT_TRUE(eventually([&] { return active() != window.id(); }, 20s))
        << "the native window never took the focus";
    ASSERT_TRUE(terminal.running());

    EXPECT_TRUE(this->ctrlShiftDHidesAndShowsTheInk());
    terminal.stop();
}

// Where only X key grabs are had (no portal), the desktop's own key binding that runs
// "sketchveil --action toggleOverlay" hides and shows the ink while a native Wayland window has
// the focus, where the grabs hear nothing. sway's configuration binds Ctrl+Shift+D so.
TYPED_TEST(OnWayland, ADesktopKeyBindingRunsAnActionWhileANativeWindowHasTheFocus) {
    if (TypeParam::compositor != Compositor::sway)
        GTEST_SKIP() << "no desktop key binding set up on " << toString(TypeParam::compositor);
    // As the desktop starts it: its commands find the program in the session's runtime directory.
    ASSERT_NO_FATAL_FAILURE(this->launch({}, true));
    const Segment stroke{{700, 250}, {1200, 250}};
    dragByHand(this->outer(), stroke.from, stroke.to);
    ASSERT_TRUE(this->inkExactlyAlong({stroke}));

    XClient& inner = this->inner();
    PlainWindow window(inner, {660, 340, 600, 400});
    ASSERT_TRUE(eventually([&] { return window.shown(); })) << "the X window never showed";
    Process terminal = this->session_->startWaylandClient({"weston-terminal"});
    // sway says when the native window is there and has the focus: a focus command with its
    // criteria succeeds only then.
    ASSERT_TRUE(eventually(
        [&] { return terminal.running() && this->swaymsg("[app_id=\"terminal\"] focus") == 0; },
        20s))
        << "the native window never took the focus";
    ASSERT_TRUE(eventually([&] { return inner.inputFocus() != window.id(); }));

    EXPECT_TRUE(this->ctrlShiftDHidesAndShowsTheInk());
    EXPECT_TRUE(terminal.running());
    terminal.stop();
}

// Under GNOME the settings window's button adds a custom keyboard shortcut per action to
// GNOME's settings: Ctrl+Shift+D typed on the outer display then hides and shows the ink while
// a native Wayland window has the focus (the settings window stays open, so the program's own
// key grabs are off); the window's other button removes them again.
TYPED_TEST(OnWayland, GnomeShortcutsFromTheSettingsWindowWorkWhileANativeWindowHasTheFocus) {
    if (TypeParam::compositor != Compositor::gnome)
        GTEST_SKIP() << "GNOME's own shortcuts only on GNOME Shell";
    // As the desktop starts it: its commands find the program in the session's runtime directory.
    ASSERT_NO_FATAL_FAILURE(this->launch({}, true));
    const Segment stroke{{700, 250}, {1200, 250}};
    dragByHand(this->outer(), stroke.from, stroke.to);
    ASSERT_TRUE(this->inkExactlyAlong({stroke}));
    Rect c;
    ASSERT_TRUE(this->card(c));
    XClient& inner = this->inner();
    this->clickByHand(toolbar::on(c, toolbar::settings));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(eventually([&] {
        for (xcb_window_t w : inner.descendants(inner.root())) {
            if (inner.title(w) == "Sketchveil shortcuts" && inner.info(w).viewable) window = w;
        }
        return window.has_value();
    })) << "the settings window did not open";
    // Its buttons lie above the first recorder field: the first long white run that starts
    // right of the labels, on a row whose left margin is not white (the buttons are light).
    Rect client;
    int fieldTop = -1;
    ASSERT_TRUE(eventually([&] {
        client = inner.rootGeometry(*window);
        const Image image = this->outer().grab(client);
        const auto white = [&](int x, int y) {
            return Color::of(image.at(x, y)).near({0xff, 0xff, 0xff}, 4);
        };
        for (int y = client.y; y < client.y + client.h && fieldTop < 0; ++y) {
            if (white(client.x + 20, y)) continue;
            for (int x = client.x + 150, run = 0; x < client.x + client.w; ++x) {
                run = white(x, y) ? run + 1 : 0;
                if (run == 120) {
                    fieldTop = y;
                    break;
                }
            }
        }
        return fieldTop >= 0;
    })) << "no recorder field in the settings window at "
        << toString(client);
    const Pt add{client.x + 95, fieldTop - 45}, remove{client.x + 278, fieldTop - 45};

    const EnvChanges env = this->session_->env();
    const auto listHas = [&](const char* what) {
        return runCommand({"sh", "-c",
                           "gsettings get org.gnome.settings-daemon.plugins.media-keys "
                           "custom-keybindings | grep -q " +
                               std::string(what)},
                          env, 10s, this->session_->user()) == 0;
    };
    // The window comes above the overlays a moment after it shows: until then the pointer over
    // it is still the pen's.
    const auto press = [&](Pt at, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
            this->moveByHand(at);
            eventually([&] { return !inner.cursor().showsPenColour(); }, 5s);
            this->clickByHand(at);
            eventually(done, 10s);
        }
        return done();
    };
    ASSERT_TRUE(press(add, [&] { return listHas("sketchveil-toggleOverlay"); }))
        << "the button at (" << add.x << "," << add.y << ") added nothing";

    // GNOME gives a new window no focus ("is ready"): a click does, with the overlays letting it
    // through in cursor mode. The terminal opens in the top left corner, beside the toolbar.
    // Its black face tells when it is there. (XWayland keeps its own focus meanwhile, so the
    // X side cannot tell; the settings window being open, the program's own key grabs are off:
    // only GNOME's shortcut can act.)
    const xcb_window_t overlay = inner.viewableOverlays().front().id;
    this->clickByHand(toolbar::on(c, toolbar::cursor));
    ASSERT_TRUE(eventually([&] { return inner.inputShapeEmpty(overlay); }))
        << "the toolbar's cursor button kept drawing";
    Process terminal = this->session_->startWaylandClient({"weston-terminal"});
    const Pt inTerminal{350, 300};
    ASSERT_TRUE(eventually(
        [&] {
            return Color::of(this->outer().pixel(inTerminal.x, inTerminal.y)).near({0, 0, 0}, 8);
        },
        20s))
        << "the native window never showed";
    this->clickByHand(inTerminal);
    this->moveByHand(this->rest);
    EXPECT_TRUE(this->ctrlShiftDHidesAndShowsTheInk());
    terminal.stop();

    EXPECT_TRUE(press(remove, [&] { return !listHas("sketchveil-"); }))
        << "the button at (" << remove.x << "," << remove.y << ") removed nothing";
}

// Every button can be pointed at: nothing of the desktop lies over the toolbar. The buttons in
// the card's corners go first under a panel along an edge; each shows its tip when the pointer
// rests right inside its outer corner, which only the toolbar itself can make happen.
TYPED_TEST(OnWayland, EveryButtonOfTheToolbarCanBeReached) {
    Rect c;
    ASSERT_TRUE(this->card(c));
    const auto tipShown = [&] {
        for (xcb_window_t w : this->inner().rootChildren()) {
            if (this->inner().title(w) == "Sketchveil tip" && this->inner().info(w).viewable)
                return true;
        }
        return false;
    };
    // 6 inside each corner button's outer corner; buttons are 44 square from (8, 6), the last
    // row 8 above the card's bottom.
    for (const auto& [button, probe] :
         {std::pair{"cursor", Pt{14, 12}}, std::pair{"tuck", Pt{90, 12}},
          std::pair{"settings", Pt{14, 860}}, std::pair{"quit", Pt{90, 860}}}) {
        SCOPED_TRACE(button);
        this->moveByHand(this->rest);
        ASSERT_TRUE(eventually([&] { return !tipShown(); }))
            << "a tip stays after the pointer left";
        const Pt at = toolbar::on(c, probe);
        this->moveByHand(at);
        EXPECT_TRUE(eventually(tipShown, 15s))
            << "the " << button << " button shows no tip with the pointer at (" << at.x << ","
            << at.y << ")";
    }
}

// Docked along the top, the bar keeps clear of a panel only where the desktop draws one that
// XWayland does not list: weston's, 32 points high. sway (without a bar) and KWin (without
// Plasma's panels) draw none there; GNOME Shell lists its top bar in the work area.
TYPED_TEST(OnWayland, ADockedBarKeepsClearOnlyOfAPanelThatIsThere) {
    this->program_.reset();
    ASSERT_NO_FATAL_FAILURE(this->launch(QJsonObject{{"dockSide", "Top"}}));
    Rect panel{};
    ASSERT_TRUE(eventually([&] {
        for (xcb_window_t w : this->inner().rootChildren()) {
            const WindowInfo i = this->inner().info(w);
            if (this->inner().title(w) == "Sketchveil toolbar" && i.viewable &&
                i.geometry.w > i.geometry.h) {
                panel = i.geometry;
                return true;
            }
        }
        return false;
    })) << "no toolbar docked along the top";
    constexpr int margin = 18;  // the panel's transparent margin around the card
    const int cardTop = panel.y + margin;
    std::cerr << toString(TypeParam::compositor) << ": the card's top at " << cardTop << '\n';
    if (TypeParam::compositor == Compositor::weston || TypeParam::compositor == Compositor::gnome) {
        EXPECT_GE(cardTop, 32) << "the bar lies under the desktop's top panel";
    } else {
        EXPECT_LT(cardTop, 32) << "the bar keeps clear of a panel that is not there";
    }
}

// ---- the desktop's own key bindings at the first start ----

// The program's top-level window titled `title`, while it is viewable.
std::optional<xcb_window_t> shownWindow(XClient& x, const std::string& title) {
    for (xcb_window_t w : x.descendants(x.root())) {
        if (x.title(w) == title && x.info(w).viewable) return w;
    }
    return std::nullopt;
}

// What the X clipboard holds as UTF-8 text, asked on a connection of its own; none when no one
// answers.
std::optional<std::string> clipboardText(const std::string& display) {
    XClient x(display);
    xcb_connection_t* c = x.connection();
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x.root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t into = x.atom("SKETCHVEIL_E2E_CLIPBOARD");
    xcb_convert_selection(c, w, x.atom("CLIPBOARD"), x.atom("UTF8_STRING"), into, XCB_CURRENT_TIME);
    xcb_flush(c);
    bool converted = false;
    const bool answered = x.waitForEvent([&](const xcb_generic_event_t& e) {
        if ((e.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
        converted = reinterpret_cast<const xcb_selection_notify_event_t&>(e).property != XCB_NONE;
        return true;
    });
    if (!answered || !converted) return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, into, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    if (!reply) return std::nullopt;
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return text;
}

// Opens the settings window from the toolbar; once it is there, the program has also done
// everything its start queued.
std::optional<xcb_window_t> openSettingsWindow(XClient& inner, const Rect& card,
                                               const std::function<void(Pt)>& click) {
    click(toolbar::on(card, toolbar::settings));
    std::optional<xcb_window_t> window;
    eventually([&] {
        window = shownWindow(inner, "Sketchveil shortcuts");
        return window.has_value();
    });
    return window;
}

// At the first start in a GNOME or sway session whose shortcuts are X key grabs the program
// offers the desktop's own bindings in a window of its own, and remembers that: the next start
// does not. weston has none to offer, and KWin's portal makes them needless.
TYPED_TEST(OnWayland, TheFirstStartOffersTheDesktopsOwnBindingsOnce) {
    const bool offers =
        TypeParam::compositor == Compositor::gnome || TypeParam::compositor == Compositor::sway;
    const std::string title = "Sketchveil desktop shortcuts";
    XClient& inner = this->inner();
    ASSERT_NO_FATAL_FAILURE(this->launch(QJsonObject{{"desktopBindingsOffered", false}}));
    Rect c;
    ASSERT_TRUE(this->card(c));
    if (offers) {
        EXPECT_TRUE(eventually([&] { return shownWindow(inner, title).has_value(); }))
            << "no offer at the first start";
        EXPECT_TRUE(eventually([&] {
            return this->program_->settings().value("desktopBindingsOffered").toBool();
        })) << "the settings do not remember the offer";
    } else {
        const auto click = [&](Pt at) { this->clickByHand(at); };
        ASSERT_TRUE(openSettingsWindow(inner, c, click)) << "no settings window";
        EXPECT_FALSE(shownWindow(inner, title)) << "an offer where it would not help";
        return;
    }

    // The second start, with the settings the first one left.
    const QJsonObject saved = this->program_->settings();
    ASSERT_NO_FATAL_FAILURE(this->launch(saved));
    ASSERT_TRUE(this->card(c));
    const auto click = [&](Pt at) { this->clickByHand(at); };
    ASSERT_TRUE(openSettingsWindow(inner, c, click)) << "no settings window";
    EXPECT_FALSE(shownWindow(inner, title)) << "offered again at the second start";
}

// weston cannot bind a key to a command: the settings window offers a launcher for weston's
// panel, whose lines its Copy button puts on the clipboard, and no bindsym lines.
TYPED_TEST(OnWayland, WestonsSettingsWindowOffersAPanelLauncherAndNoKeyBindings) {
    if (TypeParam::compositor != Compositor::weston)
        GTEST_SKIP() << "weston's own text only on weston";
    // Docked on the right, the bar stays clear of the window, which weston puts on the left.
    ASSERT_NO_FATAL_FAILURE(this->launch(QJsonObject{{"dockSide", "Right"}}));
    XClient& inner = this->inner();
    Rect c;
    ASSERT_TRUE(this->card(c));
    const auto click = [&](Pt at) { this->clickByHand(at); };
    const auto window = openSettingsWindow(inner, c, click);
    ASSERT_TRUE(window) << "the settings window did not open";
    // The Copy button lies right below the box of lines and above the first recorder field:
    // below the rows where the box makes the left margin white, the first long white run that
    // starts right of the labels on a row whose left margin is not white (the buttons are
    // light).
    Rect client;
    int fieldTop = -1;
    ASSERT_TRUE(eventually([&] {
        client = inner.rootGeometry(*window);
        // weston may place the window partly below the screen's edge: only its top matters.
        const Rect screen = this->outer().screenRect();
        const Rect seen{client.x, client.y, std::min(client.w, screen.w - client.x),
                        std::min(client.h, screen.h - client.y)};
        if (seen.w < 300 || seen.h < 300) return false;
        const Image image = this->outer().grab(seen);
        const auto white = [&](int x, int y) {
            return Color::of(image.at(x, y)).near({0xff, 0xff, 0xff}, 4);
        };
        fieldTop = -1;
        bool belowBox = false;
        for (int y = seen.y; y < seen.y + seen.h && fieldTop < 0; ++y) {
            if (white(client.x + 20, y)) {
                belowBox = true;
                continue;
            }
            if (!belowBox) continue;
            for (int x = seen.x + 150, run = 0; x < seen.x + seen.w; ++x) {
                run = white(x, y) ? run + 1 : 0;
                if (run == 120) {
                    fieldTop = y;
                    break;
                }
            }
        }
        return fieldTop >= 0;
    })) << "no recorder field in the settings window at "
        << toString(client);
    const Pt copy{client.x + 55, fieldTop - 22};
    const auto copied = [&] {
        const auto text = clipboardText(this->session_->innerDisplay());
        return text && text->find("[launcher]") != std::string::npos;
    };
    for (int attempt = 0; attempt < 3 && !copied(); ++attempt) {
        this->moveByHand(copy);
        eventually([&] { return !inner.cursor().showsPenColour(); }, 5s);
        this->clickByHand(copy);
        eventually(copied, 5s);
    }
    const auto text = clipboardText(this->session_->innerDisplay());
    ASSERT_TRUE(text && text->find("[launcher]") != std::string::npos)
        << "the button at (" << copy.x << "," << copy.y << ") copied no launcher; the clipboard "
        << "holds: " << text.value_or("(nothing)");
    EXPECT_NE(text->find(" --action toggleOverlay"), std::string::npos) << *text;
    EXPECT_EQ(text->find("bindsym"), std::string::npos) << *text;
}

}  // namespace
}  // namespace sv::e2e
