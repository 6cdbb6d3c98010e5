// The real program on a real Xorg with virtual pen, eraser, touchscreen, mouse and keyboard
// devices (the inputtest driver), as a tablet or a touchscreen reaches it through XInput 2:
// pressure widths, the eraser end, every finger, palm rejection, the toolbar, undo and cursor
// mode; each without a compositing manager (the shaped windows) and with picom. Checked by the
// pixels a user would see.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/randr.h>

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "e2e_fixture.h"
#include "process.h"

namespace sv::e2e {
namespace {

using toolbar::cardOf;
using toolbar::on;

// Control centres in card coordinates, besides those the toolbar tests share: the eraser is
// below the pen.
constexpr Pt eraserButton{30, 132};

// The share of the pen's colour in a pixel, from its red: 0 on the desktop, 1 on full ink.
double inkShare(std::uint32_t pixel) {
    const double desktopRed = (XSession::desktopColor >> 16) & 0xff, inkRed = 0xff;
    return std::clamp((Color::of(pixel).r - desktopRed) / (inkRed - desktopRed), 0.0, 1.0);
}

// A checked toolbar button's face is gold; elsewhere the card is dark violet, or greyish glass
// under the pointer.
bool looksGold(std::uint32_t pixel) {
    const Color c = Color::of(pixel);
    return c.r >= 0xc0 && c.g >= 0x90 && c.g <= 0xc8 && c.b <= 0x70;
}

enum class Mode { shaped, composited };

std::string modeName(const ::testing::TestParamInfo<Mode>& info) {
    return info.param == Mode::composited ? "picom" : "no_compositor";
}

void PrintTo(Mode mode, std::ostream* out) {
    *out << modeName({mode, 0});
}

class PenTest : public SessionTest, public ::testing::WithParamInterface<Mode> {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080, {}, Desktop::openbox, Server::xorg); }
    static void TearDownTestSuite() { stopSession(); }

    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() == Mode::composited) {
            session().startCompositor();
        } else if (session().composited()) {
            session().stopCompositor();
        }
    }

    // A program of its own for the next case of a test: the one running goes first, as a
    // second one on the same display would only wake it.
    void relaunch() {
        program_.reset();
        launch();
    }

    VirtualDevices& devices() { return session().devices(); }
    VirtualPen& pen() { return devices().pen; }
    VirtualPen& eraserEnd() { return devices().eraser; }
    VirtualTouchscreen& touchscreen() { return devices().touchscreen; }

    // Ctrl+Shift+key on the virtual keyboard.
    void shortcut(std::uint32_t keysym) {
        devices().keyboard.chord(
            {x().keycode(XK_Control_L), x().keycode(XK_Shift_L), x().keycode(keysym)});
    }

    // The stroke's width across a horizontal stroke at x: the ink in a column of pixels, partly
    // covered ones in part.
    double widthAt(int px, int py) {
        const Image column = x().grab({px, py - 40, 1, 81});
        double width = 0;
        for (std::uint32_t p : column.pixels)
            width += inkShare(p);
        return width;
    }

    // Whether the toolbar shows the button at `c` (card coordinates) checked, eventually.
    ::testing::AssertionResult checked(const Rect& card, Pt c, bool wanted) {
        // Left of the icon, inside the button's face.
        const Pt at = on(card, {c.x - 15, c.y});
        const auto is = [&] { return looksGold(x().pixel(at.x, at.y)) == wanted; };
        if (eventually(is)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the button at " << at.x << "," << at.y << " shows "
                                             << toString(Color::of(x().pixel(at.x, at.y)))
                                             << (wanted ? ", not checked" : ", checked");
    }

    // Rests the pointer on a toolbar button until the toolbar shows the button's tip: then it
    // takes input. A move made before the toolbar took the pointer brings no tip, so the pointer
    // comes again from elsewhere until one shows.
    ::testing::AssertionResult hoverUntilTip(Pt at) {
        const auto tip = [&] { return programWindow("Sketchveil tip").has_value(); };
        for (int attempt = 0; attempt < 5; ++attempt) {
            x().moveTo(rest);
            x().moveTo(at);
            xcb_flush(x().connection());
            if (eventually(tip, 3s)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "no tip shows for the button at " << at.x << "," << at.y;
    }

    void saveScreen(const std::string& name) {
        const std::string file = artifact(name + "-" + modeName({GetParam(), 0}) + ".png");
        if (x().grab(x().screenRect()).toQImage().save(QString::fromStdString(file), "PNG"))
            std::cout << "screenshot: " << file << '\n';
    }
};

// A straight pen stroke from a to b with a point every 10 pixels, its pressure rising evenly
// from `from` to `to`.
std::vector<std::pair<Pt, double>> ramp(Pt a, Pt b, double from, double to) {
    const std::vector<Pt> points = path(a, b, 10);
    std::vector<std::pair<Pt, double>> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double t = points.size() > 1 ? double(i) / double(points.size() - 1) : 1;
        out.push_back({points[i], from + (to - from) * t});
    }
    return out;
}

TEST_P(PenTest, PressureRampIsThinAtTheLightEndAndFullSizeAtTheFirmEnd) {
    constexpr double size = 24;
    ASSERT_NO_FATAL_FAILURE(launch({}, QJsonObject{{"size", size}}));
    constexpr int left = 300, right = 1500, y = 400, mouseY = 800;
    pen().stroke(ramp({left, y}, {right, y}, 0.1, 1.0));
    x().drag(path({left, mouseY}, {right, mouseY}));
    x().moveTo(rest);
    ASSERT_TRUE(inkEventually(path({left + 40, y}, {right - 40, y}, 100), 0));
    ASSERT_TRUE(inkEventually(path({left + 40, mouseY}, {right - 40, mouseY}, 100), 0));
    saveScreen("pressure-ramp");

    // The chosen size at a firm press, a quarter of it at none, in proportion between.
    struct Sample {
        int x;
        double pressure, width;
    };
    std::vector<Sample> samples;
    for (const int sx : {360, 600, 900, 1200, 1440}) {
        const double pressure = 0.1 + 0.9 * (sx - left) / (right - left);
        samples.push_back({sx, pressure, widthAt(sx, y)});
    }
    const double mouseWidth = widthAt(900, mouseY);
    std::ostringstream widths;
    widths << std::fixed << std::setprecision(1);
    for (const Sample& s : samples)
        widths << " x=" << s.x << " (pressure " << std::setprecision(2) << s.pressure
               << std::setprecision(1) << "): " << s.width << " px;";
    widths << " the mouse's stroke: " << mouseWidth << " px";
    std::cout << "pressure ramp at size " << size << ":" << widths.str() << '\n';
    RecordProperty("widths", widths.str());

    EXPECT_LT(samples.front().width, 0.5 * samples.back().width) << widths.str();
    for (std::size_t i = 1; i < samples.size(); ++i)
        EXPECT_GT(samples[i].width, samples[i - 1].width) << widths.str();
    // Without a compositing manager the overlay's shape shows a partly covered pixel whole: up
    // to a pixel more on either side.
    for (const Sample& s : samples) {
        const double expected = size * (0.25 + 0.75 * s.pressure);
        EXPECT_NEAR(s.width, expected, 2.5) << "at x=" << s.x << ";" << widths.str();
    }
    // Without pressure the mouse draws at the chosen size, as a firm press does.
    EXPECT_NEAR(mouseWidth, size, 2.0) << widths.str();
    EXPECT_NEAR(samples.back().width, mouseWidth, 2.5) << widths.str();
}

// Whatever tool is chosen, the eraser end erases, and the tool stays chosen.
TEST_P(PenTest, EraserEndErasesAStrokeWhileTheChosenToolStays) {
    struct Case {
        const char* name;
        std::uint32_t key;  // Ctrl+Shift+key chooses it
        Pt button;          // in card coordinates
    };
    const std::vector<Case> cases{{"pen", XK_1, toolbar::pen}, {"box", XK_6, toolbar::box}};
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const Rect card = cardOf(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shortcut(XK_1);
        const std::vector<Pt> along = path({400, 500}, {1200, 500}, 100);
        pen().stroke(ramp({400, 500}, {1200, 500}, 0.8, 0.8));
        ASSERT_TRUE(inkEventually(along, 0));
        shortcut(c.key);
        ASSERT_TRUE(checked(card, c.button, true)) << "the " << c.name << " is not chosen";

        // Across the stroke, with the other end of the same pen.
        eraserEnd().stroke(ramp({800, 400}, {800, 600}, 1.0, 1.0));
        EXPECT_TRUE(desktopEventually(along, 6)) << "the eraser end left some of the stroke";
        EXPECT_TRUE(desktopNow({{800, 420}, {800, 580}}, 6)) << "the eraser end drew";
        EXPECT_TRUE(checked(card, c.button, true)) << "the toolbar no longer shows the tool";
        EXPECT_TRUE(checked(card, eraserButton, false)) << "the toolbar shows the eraser";

        // The tip draws with the chosen tool again at once, with nothing chosen in between: a
        // line or a box, each with ink where the drag began and ended.
        pen().stroke(ramp({400, 700}, {1200, 800}, 0.8, 0.8));
        x().moveTo(rest);
        EXPECT_TRUE(inkEventually({{400, 700}, {1200, 800}}, 2));
        shortcut(XK_c);
        EXPECT_TRUE(desktopEventually({{400, 700}, {1200, 800}}, 4));
    }
}

TEST_P(PenTest, FingersDrawAStrokeEachAtTheSameTimeAndEachIsAnUndoStep) {
    ASSERT_NO_FATAL_FAILURE(launch());
    for (const int fingers : {2, 5}) {
        SCOPED_TRACE(std::to_string(fingers) + " fingers");
        // Each finger on a row of its own, all down together, moving in turns, lifted in order.
        const auto rowY = [&](int f) { return 250 + f * 150; };
        constexpr int left = 400, right = 1400;
        for (int f = 0; f < fingers; ++f)
            touchscreen().begin(static_cast<std::uint32_t>(f), {left, rowY(f)});
        for (int px = left + 10; px <= right; px += 10) {
            for (int f = 0; f < fingers; ++f)
                touchscreen().update(static_cast<std::uint32_t>(f), {px, rowY(f)});
        }
        for (int f = 0; f < fingers; ++f)
            touchscreen().end(static_cast<std::uint32_t>(f), {right, rowY(f)});
        touchscreen().sync();
        x().moveTo(rest);

        const auto row = [&](int f) {
            return path({left + 30, rowY(f)}, {right - 30, rowY(f)}, 100);
        };
        for (int f = 0; f < fingers; ++f)
            EXPECT_TRUE(inkEventually(row(f), 0)) << "finger " << f << " drew nothing";
        saveScreen(std::to_string(fingers) + "-finger-strokes");

        // The last finger lifted made the last step.
        for (int f = fingers - 1; f >= 0; --f) {
            shortcut(XK_z);
            EXPECT_TRUE(desktopEventually(row(f), 5)) << "undo left finger " << f << "'s stroke";
            if (f > 0) {
                EXPECT_TRUE(inkNow(row(f - 1), 0)) << "undo took more than one stroke";
            }
        }
    }
}

// Only the tip draws: neither a hovering pen nor one moved with a barrel button held leaves ink.
TEST_P(PenTest, OnlyThePenTipDraws) {
    struct Case {
        const char* name;
        int barrelButton;  // held while the pen moves; 0 for none
    };
    const std::vector<Case> cases{
        {"hovering", 0}, {"lower barrel button held", 2}, {"upper barrel button held", 3}};
    ASSERT_NO_FATAL_FAILURE(launch());
    int y = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Pt> line = path({400, y}, {1400, y});
        pen().enter(line.front());
        if (c.barrelButton) pen().barrel(c.barrelButton, true, line.front());
        for (const Pt& p : line)
            pen().hover(p);
        if (c.barrelButton) pen().barrel(c.barrelButton, false, line.back());
        pen().leave(line.back());
        // The tip's stroke comes after: once it shows, what came before it is done.
        std::vector<std::pair<Pt, double>> tip;
        for (const Pt& p : path({400, y + 80}, {1400, y + 80}))
            tip.push_back({p, 1.0});
        pen().stroke(tip);
        x().moveTo(rest);
        ASSERT_TRUE(inkEventually(path({430, y + 80}, {1370, y + 80}, 100), 0));
        EXPECT_TRUE(desktopNow(path({400, y}, {1400, y}, 50), 5)) << "the pen drew without its tip";
        y += 250;
    }
}

// A pen counts as near for a second after its last event; so each case starts a program of its
// own, with no pen about.
TEST_P(PenTest, PenInProximityKeepsAFingerFromDrawing) {
    struct Case {
        const char* name;
        bool penFirst;  // else the pen comes while the finger is drawing
    };
    const std::vector<Case> cases{{"pen near before the finger lands", true},
                                  {"pen comes near while the finger draws", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        // Without a pen about, a finger draws.
        touchscreen().stroke(1, path({400, 200}, {1400, 200}));
        ASSERT_TRUE(inkEventually(path({430, 200}, {1370, 200}, 100), 0));

        const Pt hoverAt{1000, 950};
        const std::vector<Pt> finger = path({400, 500}, {1400, 500});
        const std::size_t half = finger.size() / 2;
        if (c.penFirst) {
            pen().enter(hoverAt);
            pen().sync();
        }
        touchscreen().begin(1, finger.front());
        for (std::size_t i = 1; i < finger.size(); ++i) {
            if (!c.penFirst && i == half) {
                // The finger draws until the pen comes.
                touchscreen().sync();
                ASSERT_TRUE(inkEventually(path({430, 500}, finger[half - 4], 100), 0));
                pen().enter(hoverAt);
            }
            touchscreen().update(1, finger[i]);
            // A pen held near the screen keeps telling where it is.
            if (c.penFirst || i >= half) pen().hover(hoverAt);
            pen().sync();
        }
        touchscreen().end(1, finger.back());
        touchscreen().sync();
        pen().leave(hoverAt);
        // The pen's own stroke comes after the finger's: once it shows, the finger's is done.
        std::vector<std::pair<Pt, double>> penStroke;
        for (const Pt& p : path({400, 700}, {1400, 700}))
            penStroke.push_back({p, 1.0});
        pen().stroke(penStroke);
        x().moveTo(rest);
        ASSERT_TRUE(inkEventually(path({430, 700}, {1370, 700}, 100), 0));
        EXPECT_TRUE(desktopNow(path({400, 500}, {1400, 500}, 50), 5))
            << "the finger drew with the pen near";
    }
}

// A hand that holds the pen rests on the screen and slides along while the pen draws: the pen's
// line has no spikes towards the palm and the palm leaves no ink. Each case with a program of
// its own, with no pen about at first.
TEST_P(PenTest, PalmMovingWhileThePenDrawsLeavesTheLineAlone) {
    struct Case {
        const char* name;
        bool palmFirst;  // the palm lands before the pen comes near, else after
    };
    const std::vector<Case> cases{{"palm lands before the pen comes", true},
                                  {"palm lands once the pen is near", false}};
    constexpr int left = 400, right = 1400, y = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        const std::vector<Pt> line = path({left, y}, {right, y});
        // Below and right of the pen, sliding ~100 px along with it.
        const auto palmAt = [&](std::size_t i) {
            const int shift = static_cast<int>(100 * i / (line.size() - 1));
            return Pt{1000 + shift, 800 + shift / 4};
        };
        if (c.palmFirst) {
            touchscreen().begin(1, palmAt(0));
            touchscreen().sync();
        }
        pen().enter(line.front());
        pen().sync();
        if (!c.palmFirst) {
            touchscreen().begin(1, palmAt(0));
            touchscreen().sync();
        }
        pen().press(line.front(), 0.8);
        pen().sync();
        for (std::size_t i = 1; i < line.size(); ++i) {
            // Each move of the palm between two of the pen's, as the server gets them.
            touchscreen().update(1, palmAt(i));
            touchscreen().sync();
            pen().move(line[i], 0.8);
            pen().sync();
        }
        pen().release(line.back());
        pen().sync();
        touchscreen().end(1, palmAt(line.size() - 1));
        touchscreen().sync();
        pen().leave(line.back());
        pen().sync();
        x().moveTo(rest);
        ASSERT_TRUE(inkEventually(path({left + 30, y}, {right - 30, y}, 50), 0));

        // Ink only along the pen's path: a stroke of the default size, with room for its round
        // ends.
        std::vector<Rect> skip = chrome();
        skip.push_back({left - 20, y - 20, right - left + 41, 41});
        const auto skipped = [&](int px, int py) {
            return std::any_of(skip.begin(), skip.end(), [&](const Rect& r) {
                return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
            });
        };
        const Misfits m = screenMisfits([&](int px, int py, std::uint32_t pixel) {
            return looksLikeDesktop(pixel) || skipped(px, py);
        });
        if (m.count) saveScreen(std::string("palm-") + (c.palmFirst ? "first" : "after"));
        EXPECT_EQ(m.count, 0) << "ink away from the pen's line (a spike or the palm's); the first:"
                              << m.first;
    }
}

// Each case with a program of its own: after the pen, fingers would not draw for a second.
TEST_P(PenTest, TapOnAToolbarButtonChoosesThatTool) {
    struct Case {
        const char* name;
        bool finger;  // else the pen
    };
    for (const Case& c : {Case{"pen", false}, Case{"finger", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        Rect panel;
        ASSERT_TRUE(toolbarPanel(panel));
        const Rect card = cardOf(panel);
        ASSERT_TRUE(checked(card, toolbar::pen, true)) << "the pen is not the chosen tool";
        const Pt box = on(card, toolbar::box);
        ASSERT_TRUE(hoverUntilTip(box));
        if (c.finger) {
            touchscreen().tap(box);
        } else {
            pen().tap(box);
        }
        EXPECT_TRUE(checked(card, toolbar::box, true));
        EXPECT_TRUE(checked(card, toolbar::pen, false));

        // The same device's next drag on the canvas is a box, its corners where the drag began
        // and ended.
        const std::vector<Pt> drag = path({500, 300}, {900, 600}, 20);
        if (c.finger) {
            touchscreen().stroke(1, drag);
        } else {
            std::vector<std::pair<Pt, double>> stroke;
            for (const Pt& p : drag)
                stroke.push_back({p, 0.5});
            pen().stroke(stroke);
        }
        x().moveTo(rest);
        EXPECT_TRUE(inkEventually({{700, 300}, {700, 600}, {500, 450}, {900, 450}}, 1));
        EXPECT_TRUE(desktopEventually({{700, 450}}, 120)) << "the box is not hollow";
    }
}

// The toolbar goes where a pen or a finger drags it by its grip, as with the mouse; each case with
// a program of its own, the toolbar docked left.
TEST_P(PenTest, DragOnTheGripMovesTheToolbar) {
    struct Case {
        const char* name;
        bool finger;  // else the pen
    };
    for (const Case& c : {Case{"pen", false}, Case{"finger", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(relaunch());
        Rect panel;
        ASSERT_TRUE(toolbarPanel(panel));
        const Rect card = cardOf(panel);
        ASSERT_TRUE(hoverUntilTip(on(card, toolbar::pen)));
        const Pt grip = on(card, toolbar::grip);
        // The card ends up more than 90 pixels from every edge, so it floats.
        constexpr int dx = 700, dy = 100;
        const std::vector<Pt> drag = path(grip, {grip.x + dx, grip.y + dy}, 10);
        if (c.finger) {
            touchscreen().stroke(1, drag);
        } else {
            std::vector<std::pair<Pt, double>> stroke;
            for (const Pt& p : drag)
                stroke.push_back({p, 1.0});
            pen().stroke(stroke);
        }
        const auto moved = [&]() -> Pt {
            const auto t = programWindow("Sketchveil toolbar");
            return t ? Pt{t->geometry.x - panel.x, t->geometry.y - panel.y} : Pt{};
        };
        const auto near = [](int got, int wanted) { return got <= wanted && got >= wanted - 20; };
        EXPECT_TRUE(eventually([&] { return near(moved().x, dx) && near(moved().y, dy); }))
            << "dragged by " << dx << "," << dy << "; the toolbar moved by " << moved().x << ","
            << moved().y;
    }
}

TEST_P(PenTest, OneUndoTakesAPressureStrokeAwayWhole) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<Pt> mouseLine = path({300, 300}, {1300, 300}, 100);
    x().drag(path({300, 300}, {1300, 300}));
    ASSERT_TRUE(inkEventually(mouseLine, 0));

    // A long stroke, its pressure rising and falling again: many points, each of its own width.
    std::vector<std::pair<Pt, double>> stroke = ramp({300, 600}, {800, 650}, 0.3, 1.0);
    for (const auto& p : ramp({810, 650}, {1300, 600}, 1.0, 0.3))
        stroke.push_back(p);
    pen().stroke(stroke);
    x().moveTo(rest);
    std::vector<Pt> along;
    for (std::size_t i = 2; i + 2 < stroke.size(); i += 10)
        along.push_back(stroke[i].first);
    ASSERT_TRUE(inkEventually(along, 1));

    shortcut(XK_z);
    EXPECT_TRUE(desktopEventually(path({300, 600}, {800, 650}, 20), 6))
        << "undo left part of the pressure stroke";
    EXPECT_TRUE(desktopEventually(path({810, 650}, {1300, 600}, 20), 6))
        << "undo left part of the pressure stroke";
    EXPECT_TRUE(inkNow(mouseLine, 0)) << "undo took the mouse's stroke too";
}

// In cursor mode the overlay takes no input: pen, finger and mouse reach the window below, and
// none leaves ink.
TEST_P(PenTest, InCursorModeEveryDeviceReachesTheWindowBelow) {
    struct Case {
        const char* name;
        std::function<void(Pt)> tap;
    };
    const std::vector<Case> cases{
        {"pen", [this](Pt p) { pen().tap(p); }},
        {"finger", [this](Pt p) { touchscreen().tap(p); }},
        {"mouse", [this](Pt p) { devices().mouse.click(p); }},
    };
    TestWindow window(x(), {1200, 200, 400, 300}, "click target");
    ASSERT_NO_FATAL_FAILURE(launch());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    shortcut(XK_0);
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "the overlay still takes pointer input after Ctrl+Shift+0";
    const auto pressed = [&](const xcb_generic_event_t& e) { return window.isPress(e); };
    const Pt centre = window.centre();
    int offset = -90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt at{centre.x + offset, centre.y};
        offset += 90;
        c.tap(at);
        EXPECT_TRUE(x().waitForEvent(pressed)) << "the window did not get the tap";
        EXPECT_FALSE(inkNow({at}, 3)) << "the tap in cursor mode left ink";
    }
}

// The screen split into two RandR monitors side by side, each with an overlay of its own, for
// as long as it lives; the left takes the screen's output, so that the two are the only ones.
class TwoMonitors {
public:
    static constexpr Rect left{0, 0, 960, 1080}, right{960, 0, 960, 1080};

    explicit TwoMonitors(XSession& session) : session_(session) {
        xrandr({"--setmonitor", "*L", geometry(left), output()});
        xrandr({"--setmonitor", "R", geometry(right), "none"});
    }
    ~TwoMonitors() {
        xrandr({"--delmonitor", "R"});
        xrandr({"--delmonitor", "L"});
    }
    TwoMonitors(const TwoMonitors&) = delete;
    TwoMonitors& operator=(const TwoMonitors&) = delete;

    std::vector<Monitor> wanted() const { return {{"L", left, true}, {"R", right}}; }

private:
    static std::string geometry(const Rect& r) {
        // Millimetres at 96 dots per inch, as xrandr wants them too.
        const auto mm = [](int px) { return std::to_string(px * 254 / 960); };
        return std::to_string(r.w) + "/" + mm(r.w) + "x" + std::to_string(r.h) + "/" + mm(r.h) +
               "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
    }
    // The name of the output that shows the screen (the dummy driver's).
    std::string output() {
        xcb_connection_t* c = session_.x().connection();
        std::unique_ptr<xcb_randr_get_screen_resources_current_reply_t, decltype(&std::free)> r(
            xcb_randr_get_screen_resources_current_reply(
                c, xcb_randr_get_screen_resources_current(c, session_.x().root()), nullptr),
            &std::free);
        if (!r) return "none";
        const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(r.get());
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(r.get()); ++i) {
            std::unique_ptr<xcb_randr_get_output_info_reply_t, decltype(&std::free)> info(
                xcb_randr_get_output_info_reply(
                    c, xcb_randr_get_output_info(c, outputs[i], r->config_timestamp), nullptr),
                &std::free);
            if (!info || info->crtc == XCB_NONE) continue;
            return std::string(
                reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
        }
        return "none";
    }
    void xrandr(std::vector<std::string> args) {
        args.insert(args.begin(), "xrandr");
        runCommand(args, session_.env());
    }
    XSession& session_;
};

// A pen's drag from one monitor onto the other stays with the overlay where it began, as the
// mouse's does, and ends there when the tip lifts: Clear takes all of it, and the next stroke on
// the first monitor starts where it starts, not at a stroke left hanging there, nor on the other
// overlay. Several times, as it did not go wrong every time.
TEST_P(PenTest, PenStrokeAcrossTwoMonitorsEndsWhereItBegan) {
    const TwoMonitors monitors(session());
    ASSERT_TRUE(eventually([&] { return session().monitors().size() == 2; }))
        << "the screen did not split into two monitors";
    ASSERT_NO_FATAL_FAILURE(launch({TwoMonitors::left, TwoMonitors::right}));
    const auto onlyNear = [&](const std::vector<Pt>& points, int radius) {
        std::vector<Rect> skip = chrome();
        for (const Pt& p : points)
            skip.push_back({p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1});
        const Misfits m = screenMisfits([&](int px, int py, std::uint32_t pixel) {
            return looksLikeDesktop(pixel) ||
                   std::any_of(skip.begin(), skip.end(), [&](const Rect& r) {
                       return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
                   });
        });
        return m;
    };
    const auto line = [](Pt a, Pt b) {
        std::vector<std::pair<Pt, double>> points;
        for (const Pt& p : path(a, b))
            points.push_back({p, 0.8});
        return points;
    };
    // With a pen alone the pointer stays where the pen left it: a drag ends over the second
    // monitor, and the next lands on the first without hovering there.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("drag " + std::to_string(run + 1));
        const int y = 250 + 150 * run;
        pen().quickStroke(line({600, y}, {1300, y}));
        EXPECT_TRUE(inkEventually(path({630, y}, {930, y}, 30), 0))
            << "no ink where the drag began";

        // The next stroke on the first monitor alone.
        const Pt from{300, y + 60}, to{700, y + 60};
        pen().quickStroke(line(from, to));
        EXPECT_TRUE(inkEventually(path({330, y + 60}, {670, y + 60}, 50), 0))
            << "the next stroke drew nothing";
        std::vector<Pt> both = path({600, y}, {1300, y}, 5);
        for (const Pt& p : path(from, to, 5))
            both.push_back(p);
        const Misfits stray = onlyNear(both, 20);
        if (stray.count) saveScreen("across-monitors-" + std::to_string(run + 1));
        EXPECT_EQ(stray.count, 0) << "ink away from the strokes; the first:" << stray.first;

        shortcut(XK_c);
        const Misfits cleared = onlyNear({}, 0);
        if (cleared.count) saveScreen("across-monitors-cleared-" + std::to_string(run + 1));
        ASSERT_EQ(cleared.count, 0) << "ink after Clear; the first:" << cleared.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Compositing, PenTest, ::testing::Values(Mode::shaped, Mode::composited),
                         modeName);

}  // namespace
}  // namespace sv::e2e
