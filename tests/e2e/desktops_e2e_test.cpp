// The real program under the window managers and compositors people use, each started once for
// all its cases: drawing, the toolbar above the ink, and the shortcut settings window, which is
// a managed window in a frame of the window manager's and must still show above the overlays
// and the toolbar and take the keyboard. Where nothing composites (openbox alone, i3) the
// overlays show only their ink and the desktop exactly everywhere else, yet still take every
// press while drawing. From the first frame on, an overlay shows the desktop through it, also
// while a compositor is still starting.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "e2e_fixture.h"
#include "fullscreen_window.h"

namespace sv::e2e {
namespace {

std::string hex(xcb_window_t w) {
    std::ostringstream s;
    s << "0x" << std::hex << w;
    return s.str();
}

// The part of a picture of the screen that `area` covers.
Image crop(const Image& image, const Rect& area) {
    Image out{area, {}};
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x)
            out.pixels.push_back(image.at(x, y));
    }
    return out;
}

bool inside(const Rect& r, int px, int py) {
    return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

Rect grown(const Rect& r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// A straight stroke as dragged, and how wide its tool draws.
struct Stroke {
    Pt from, to;
    int width;
    // Whether the pixel at (px, py) may hold some of its ink: within half the width of the
    // line, with a pixel of anti-aliasing and one for where pixel centres fall.
    bool reaches(int px, int py) const {
        const double cx = px + 0.5, cy = py + 0.5, dx = to.x - from.x, dy = to.y - from.y;
        const double along =
            std::clamp(((cx - from.x) * dx + (cy - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(cx - (from.x + along * dx), cy - (from.y + along * dy)) <=
               width / 2.0 + 2;
    }
    std::vector<Pt> points(int step = 50) const { return path(from, to, step); }
};
constexpr int penWidth = 8, highlighterWidth = 20;
// A tip's window keeps this much room around its bubble for the bubble's shadow.
constexpr int tipShadowRoom = 8;

// Appended piece by piece: GCC 12 at -O3 takes "(" + a temporary for an overlapping copy
// (-Wrestrict).
std::string at(int px, int py, std::uint32_t pixel) {
    std::string out = "(";
    out += std::to_string(px);
    out += ',';
    out += std::to_string(py);
    out += ")=";
    out += toString(Color::of(pixel));
    return out;
}

// Stops picom when the case ends, however it ends: the next case finds the desktop as started.
struct CompositorStopper {
    XSession& session;
    ~CompositorStopper() {
        try {
            session.stopCompositor();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
};

// Looks at a few places of the screen again and again, from a thread and a connection of its
// own, each look as soon as the server has answered the one before: far more often than a
// compositor paints a frame, so that a frame shown for a moment is seen. Keeps the first look in
// which a place shows what `fits` rejects, with a picture of the whole screen taken right then.
class ScreenWatch {
public:
    using Look = std::vector<std::uint32_t>;
    struct Film {
        int looks = 0;
        // "look 12: (300,10)=#000000 (1910,10)=#000000": the first with a misfit, if any.
        std::string firstMisfit;
        std::optional<Image> screenThen;
        bool ended = false;  // a look that `end` accepted came after stop()
    };

    ScreenWatch(const std::string& display, std::vector<Pt> places,
                std::function<bool(std::uint32_t)> fits, std::function<bool(const Look&)> end)
        : x_(display), places_(std::move(places)), fits_(std::move(fits)), end_(std::move(end)) {
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return film_.looks > 0 || failed_; });
    }
    ~ScreenWatch() { finish(0s); }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // What the looks so far saw.
    Film film() {
        std::lock_guard lock(mutex_);
        return film_;
    }
    // Ends the watch at the first look that `end` accepts from now on, or once `patience` has
    // passed without one; returns what it saw.
    Film stop(std::chrono::milliseconds patience = 20s) {
        finish(patience);
        return film();
    }

private:
    void finish(std::chrono::milliseconds patience) {
        if (!thread_.joinable()) return;
        {
            std::unique_lock lock(mutex_);
            stopping_ = true;
            changed_.wait_for(lock, patience, [&] { return film_.ended || failed_; });
            quit_ = true;
        }
        thread_.join();
    }

    void run() {
        try {
            while (!quit_) {
                const Look look = x_.pixels(places_);
                std::string misfits;
                for (std::size_t i = 0; i < look.size(); ++i) {
                    if (fits_(look[i])) continue;
                    misfits += " (" + std::to_string(places_[i].x) + "," +
                               std::to_string(places_[i].y) + ")=" + toString(Color::of(look[i]));
                }
                std::optional<Image> screen;
                if (!misfits.empty() && film().firstMisfit.empty())
                    screen = x_.grab(x_.screenRect());
                std::lock_guard lock(mutex_);
                ++film_.looks;
                if (!misfits.empty() && film_.firstMisfit.empty()) {
                    film_.firstMisfit = "look " + std::to_string(film_.looks) + ":" + misfits;
                    film_.screenThen = std::move(screen);
                }
                if (stopping_ && end_(look)) film_.ended = true;
                changed_.notify_all();
                if (film_.ended) return;
            }
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            film_.firstMisfit = std::string("the watch failed: ") + e.what();
            failed_ = true;
            changed_.notify_all();
        }
    }

    XClient x_;
    const std::vector<Pt> places_;
    const std::function<bool(std::uint32_t)> fits_;
    const std::function<bool(const Look&)> end_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Film film_;
    bool stopping_ = false, failed_ = false;
    std::atomic<bool> quit_ = false;
    std::thread thread_;
};

// Another client that owns a selection while it lives, as a compositing manager owns
// _NET_WM_CM_S0 from its first moments on.
class SelectionHolder {
public:
    SelectionHolder(const std::string& display, const std::string& selection) : x_(display) {
        xcb_connection_t* c = x_.connection();
        owner_ = xcb_generate_id(c);
        xcb_create_window(c, 0, owner_, x_.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(c, owner_, x_.atom(selection), XCB_CURRENT_TIME);
        x_.sync();
        if (x_.selectionOwner(selection) != owner_)
            throw std::runtime_error("could not take the selection " + selection);
    }
    ~SelectionHolder() {
        xcb_destroy_window(x_.connection(), owner_);
        x_.sync();
    }
    SelectionHolder(const SelectionHolder&) = delete;
    SelectionHolder& operator=(const SelectionHolder&) = delete;

private:
    XClient x_;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

class DesktopTest : public SessionTest {
protected:
    // Rows of ink across the screen, 100 apart, clear of the toolbar: a window that opens in
    // the middle lies over several, and shows them if an overlay is above it.
    void drawRows() {
        std::vector<Pt> drawn;
        for (int y = 150; y <= 950; y += 100) {
            x().drag(path({200, y}, {1850, y}));
            const auto along = path({200, y}, {1850, y}, 150);
            drawn.insert(drawn.end(), along.begin(), along.end());
        }
        x().moveTo(rest);
        ASSERT_TRUE(inkEventually(drawn, 0));
        // Right after it maps, an overlay may show black for a moment; pictures of the screen
        // taken later must be of the settled one, with the desktop between the rows.
        ASSERT_TRUE(desktopEventually({{1000, 200}, {1000, 900}}, 20));
    }

    Rect card() {
        Rect panel;
        EXPECT_TRUE(toolbarPanel(panel));
        return toolbar::cardOf(panel);
    }

    // Opens the settings window with the toolbar's gear, as a user does; returns the window the
    // program made (the window manager's frame holds it).
    void openSettings(xcb_window_t& client) {
        x().click(toolbar::on(card(), toolbar::settings));
        std::optional<xcb_window_t> w;
        ASSERT_TRUE(eventually([&] { return (w = settingsWindow()).has_value(); }))
            << "no settings window after a click on the toolbar's gear";
        client = *w;
        const Rect r = x().rootGeometry(client);
        // 440 by 640, or larger when a label or a note needs it.
        ASSERT_TRUE(r.w >= 440 && r.h >= 640) << "the settings window is " << toString(r);
    }

    // A window's name for messages: its title, or its client's for a window manager's frame.
    std::string nameOf(xcb_window_t w) {
        if (const std::string own = x().title(w); !own.empty()) return own + " " + hex(w);
        for (xcb_window_t d : x().descendants(w)) {
            if (const std::string inner = x().title(d); !inner.empty())
                return "frame " + hex(w) + " of " + inner;
        }
        return hex(w);
    }

    // The root's viewable children that are the program's or hold its windows, bottom to top.
    std::string ourStack() {
        std::string out;
        for (xcb_window_t w : x().rootChildren()) {
            if (!x().info(w).viewable) continue;
            const std::string name = nameOf(w);
            if (name.find("Sketchveil") == std::string::npos) continue;
            out += (out.empty() ? "" : ", ") + name;
        }
        return out;
    }

    // What the settings window's frame must be above: the overlays and the toolbar.
    std::vector<xcb_window_t> inkAndToolbar() {
        std::vector<xcb_window_t> out;
        for (const WindowInfo& o : x().viewableOverlays())
            out.push_back(o.id);
        if (const auto t = programWindow("Sketchveil toolbar")) out.push_back(t->id);
        return out;
    }

    // `client`'s frame is above every overlay and the toolbar in the root's stacking order,
    // eventually: the program restacks its windows after a change.
    ::testing::AssertionResult frameOnTop(xcb_window_t client) {
        const auto below = [&] {
            const xcb_window_t frame = x().topLevelOf(client);
            const std::vector<xcb_window_t> stack = x().rootChildren();
            const auto at = [&](xcb_window_t w) {
                return std::find(stack.begin(), stack.end(), w);
            };
            std::vector<xcb_window_t> out;
            for (xcb_window_t w : inkAndToolbar()) {
                if (at(w) > at(frame)) out.push_back(w);
            }
            return out;
        };
        if (eventually([&] { return below().empty(); })) return ::testing::AssertionSuccess();
        std::string above;
        for (xcb_window_t w : below())
            above += (above.empty() ? "" : ", ") + nameOf(w);
        return ::testing::AssertionFailure()
               << "the settings window's " << nameOf(x().topLevelOf(client)) << " is below "
               << above;
    }

    // The screen shows the window over all its area: none of the ink under it shows through.
    ::testing::AssertionResult showsWindow(xcb_window_t client) {
        const auto inkPixels = [&] { return x().grab(x().rootGeometry(client)).count(isInk); };
        if (eventually([&] { return inkPixels() == 0; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << inkPixels() << " pixels of ink show over the settings window at "
               << toString(x().rootGeometry(client));
    }

    // Both: stacked above, and seen above. metacity keeps every window it manages below the
    // override-redirect ones, ours included: there the ink keeps clear of the window instead,
    // which shows and takes its clicks (the cases check both).
    ::testing::AssertionResult aboveTheInk(xcb_window_t client) {
        std::string failures;
        const bool stackable = session().desktop() != Desktop::metacity;
        for (const auto& r : {stackable ? frameOnTop(client) : ::testing::AssertionSuccess(),
                              showsWindow(client)}) {
            if (!r) failures += (failures.empty() ? "" : "; ") + std::string(r.message());
        }
        if (failures.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << failures << " (stacking, bottom to top: " << ourStack() << ")";
    }

    // Whether the screen shows something else over the picture's area now.
    bool changed(const Image& before) { return x().grab(before.area).pixels != before.pixels; }

    // ---- the look without a compositing manager ----

    // Whether the desktop composites windows: without, each pixel of an overlay shows as
    // painted or not at all, and the desktop shows exactly where no ink is.
    bool composited() { return session().composited(); }

    // What the program said at start about the look it chose.
    ::testing::AssertionResult toldTheLook() {
        const std::string expected = composited() ? "sketchveil: a compositing manager runs: "
                                                    "translucent ink\n"
                                                  : "sketchveil: no compositing manager runs: the "
                                                    "overlays show only the ink, the highlighter "
                                                    "is striped\n";
        if (program().log().find(expected) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the program did not say \"" << expected << "\"; its output:\n"
               << program().log();
    }

    // The program says `line` on standard error, eventually.
    ::testing::AssertionResult saysEventually(const std::string& line) {
        if (eventually([&] { return program().log().find(line + "\n") != std::string::npos; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the program never said \"" << line << "\"; its output:\n"
               << program().log();
    }

    // Every overlay is above the window's frame in the root's stacking order, eventually: a
    // window that opens or is clicked goes on top, and the program restacks its own above it.
    ::testing::AssertionResult overlaysAbove(xcb_window_t client) {
        const auto below = [&] {
            const xcb_window_t frame = x().topLevelOf(client);
            const std::vector<xcb_window_t> stack = x().rootChildren();
            const auto pos = [&](xcb_window_t w) {
                return std::find(stack.begin(), stack.end(), w);
            };
            const auto overlays = x().viewableOverlays();
            return std::any_of(overlays.begin(), overlays.end(),
                               [&](const WindowInfo& o) { return pos(o.id) < pos(frame); });
        };
        if (eventually([&] { return !below(); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the " << nameOf(x().topLevelOf(client))
               << " stays above the ink (bottom to top: " << ourStack() << ")";
    }

    // The windows that take the pointer over the overlays: one right above each overlay,
    // covering it, while drawing; none in cursor mode.
    ::testing::AssertionResult inputWindowsFit(bool drawing) {
        std::string problem;
        const auto fit = [&] {
            problem.clear();
            const std::vector<xcb_window_t> stack = x().rootChildren();
            std::vector<xcb_window_t> inputs;
            for (xcb_window_t w : stack) {
                if (x().title(w) == "Sketchveil input") inputs.push_back(w);
            }
            const auto overlays = x().viewableOverlays();
            if (!drawing) {
                if (!inputs.empty())
                    problem = std::to_string(inputs.size()) + " input windows, and none wanted";
                return problem.empty();
            }
            if (inputs.size() != overlays.size()) {
                problem = std::to_string(inputs.size()) + " input windows for " +
                          std::to_string(overlays.size()) + " overlays";
                return false;
            }
            for (const WindowInfo& o : overlays) {
                const auto over = std::find(stack.begin(), stack.end(), o.id);
                const WindowInfo above = over == stack.end() || std::next(over) == stack.end()
                                             ? WindowInfo{}
                                             : x().info(*std::next(over));
                if (x().title(above.id) != "Sketchveil input" || !above.viewable ||
                    above.geometry != o.geometry) {
                    problem = "right above the overlay at " + toString(o.geometry) + " is " +
                              nameOf(above.id) + " at " + toString(above.geometry) +
                              (above.viewable ? "" : ", not shown");
                    return false;
                }
            }
            return true;
        };
        if (eventually(fit)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << problem << " while " << (drawing ? "drawing" : "in cursor mode");
    }

    // The screen away from ink, the toolbar's card and a window's frame shows the desktop,
    // eventually: exactly where nothing composites; through the faint wash where something
    // does, and then around the toolbar its shadow too. Inside `window` (its client area) the
    // screen shows the window's white.
    ::testing::AssertionResult onlyTheInkShows(const std::vector<Stroke>& strokes,
                                               const Rect& window, const Rect& frame) {
        const bool blended = composited();
        Rect panel;
        if (!toolbarPanel(panel)) return ::testing::AssertionFailure() << "no toolbar";
        // The card's anti-aliased edge may reach into the pixel around it; a compositing manager
        // may also lay a shadow around the frame.
        const Rect skipped[] = {blended ? panel : grown(toolbar::cardOf(panel), 1),
                                blended ? grown(frame, 64) : frame};
        const auto expected = [&](int px, int py) -> std::optional<std::uint32_t> {
            if (std::any_of(strokes.begin(), strokes.end(),
                            [&](const Stroke& s) { return s.reaches(px, py); }))
                return std::nullopt;
            if (inside(window, px, py)) return 0xFFFFFFu;
            if (std::any_of(std::begin(skipped), std::end(skipped),
                            [&](const Rect& r) { return inside(r, px, py); }))
                return std::nullopt;
            return XSession::desktopColor;
        };
        const Misfits m = screenMisfits([&](int px, int py, std::uint32_t got) {
            const auto want = expected(px, py);
            return !want || got == *want || (blended && Color::of(got).near(Color::of(*want), 6));
        });
        if (m.count == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << m.count << " pixels away from the ink differ from what lies below ("
               << toString(desktop())
               << " for the desktop, #FFFFFF in the window); the first:" << m.first;
    }

    // Across the middle of a highlighter stroke drawn over white, what it marks shows through:
    // in every column, stripes of ink one row high with two rows of white between them where
    // nothing composites; one even blend of ink and white where something does.
    ::testing::AssertionResult highlighterShowsTheWhiteBelow(const Stroke& h) {
        const bool blended = composited();
        const int top = h.from.y - highlighterWidth / 2 + 2, rows = highlighterWidth - 3;
        const Rect band{h.from.x + highlighterWidth, top, h.to.x - h.from.x - 2 * highlighterWidth,
                        rows};
        constexpr std::uint32_t white = 0xFFFFFF;
        const Color ink{0xFF, 0x3B, 0x30};
        std::string problem;
        const auto shows = [&] {
            const Image image = x().grab(band);
            problem.clear();
            for (int px = band.x; px < band.x + band.w && problem.empty(); ++px) {
                int whiteRun = 0;
                bool lastInk = false;
                for (int py = band.y; py < band.y + band.h; ++py) {
                    const std::uint32_t p = image.at(px, py);
                    const Color c = Color::of(p);
                    if (blended) {
                        // Redder than white, lighter than the ink.
                        if (!(c.r >= 0xF0 && c.g > ink.g + 0x20 && c.g < 0xFF - 0x20 &&
                              c.b > ink.b + 0x20 && c.b < 0xFF - 0x20))
                            problem = "not a blend of ink and white: " + at(px, py, p);
                    } else if (p == white) {
                        lastInk = false;
                        if (++whiteRun > 2)
                            problem = "three rows of white down to " + at(px, py, p);
                    } else if (isInk(p)) {
                        if (lastInk) problem = "two rows of ink down to " + at(px, py, p);
                        lastInk = true;
                        whiteRun = 0;
                    } else {
                        problem = "neither ink nor the window's white: " + at(px, py, p);
                    }
                    if (!problem.empty()) break;
                }
            }
            return problem.empty();
        };
        if (eventually(shows)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "across the highlighter at " << toString(band) << ", " << problem;
    }

    // The toolbar's pen button shows painted, as chosen: gold.
    bool penButtonShows(const Rect& card) {
        const Pt pen = toolbar::on(card, toolbar::pen);
        const Color face = Color::of(x().pixel(pen.x - 14, pen.y));
        return face.r > 0xB0 && face.g > 0x80 && face.b < 0x90;
    }

    // Rests the pointer on the pen's button: its tip shows the bubble, and where the tip lies
    // over the desktop, the desktop around it: exactly without a compositing manager, at most a
    // faint shadow at the window's edge with one.
    ::testing::AssertionResult tipShowsItsBubble() {
        const Rect card = this->card();
        const Pt pen = toolbar::on(card, toolbar::pen);
        // The toolbar repaints itself after start and after a change of look; without a
        // compositing manager the pointer is not over it until it shows.
        if (!eventually([&] { return penButtonShows(card); }))
            return ::testing::AssertionFailure() << "the pen's button does not show";
        // As a hand moves, from the desktop beside the toolbar.
        for (const Pt& p : path({pen.x + 150, pen.y}, pen, 8)) {
            x().moveTo(p);
            xcb_flush(x().connection());
            x().sync();
            std::this_thread::sleep_for(5ms);
        }
        std::optional<WindowInfo> tip;
        if (!eventually([&] { return (tip = programWindow("Sketchveil tip")).has_value(); }))
            return ::testing::AssertionFailure() << "no tip while the pointer rests on the pen";
        // The bubble's anti-aliased edge may reach into the pixel around it.
        const Rect t = tip->geometry, bubble = grown(t, 1 - tipShadowRoom);
        // Past the card's rim, or under a compositing manager past the card's shadow, the tip
        // lies over the desktop.
        const bool blended = composited();
        const int pastCard = card.x + card.w + (blended ? toolbar::margin : 1);
        if (t.x + t.w <= pastCard + 2 * tipShadowRoom)
            return ::testing::AssertionFailure() << "the tip at " << toString(t) << " is too short";
        // Tolerance for the desktop's colour where only the desktop may show: around the bubble
        // and at its corners, which are rounded off.
        const auto wanted = [&](int px, int py) -> std::optional<int> {
            if (blended) {
                const bool edge = px == t.x + t.w - 1 || py == t.y || py == t.y + t.h - 1;
                return edge ? std::optional<int>(12) : std::nullopt;
            }
            const bool corner =
                px == bubble.x + bubble.w - 1 && (py == bubble.y || py == bubble.y + bubble.h - 1);
            return !inside(bubble, px, py) || corner ? std::optional<int>(0) : std::nullopt;
        };
        std::string wrong;
        const auto shows = [&] {
            const Image image = x().grab(t);
            wrong.clear();
            // Only once the bubble is painted: before, the window may show what is below it.
            const Color face =
                Color::of(image.at(bubble.x + bubble.w - 4, bubble.y + bubble.h / 2));
            if (face.r > 0x60 || face.g > 0x60 || face.b > 0x60) {
                wrong =
                    " no bubble, " + at(bubble.x + bubble.w - 4, bubble.y + bubble.h / 2,
                                        image.at(bubble.x + bubble.w - 4, bubble.y + bubble.h / 2));
                return false;
            }
            for (int py = t.y; py < t.y + t.h; ++py) {
                for (int px = std::max(t.x, pastCard); px < t.x + t.w; ++px) {
                    const auto tolerance = wanted(px, py);
                    if (tolerance && !Color::of(image.at(px, py)).near(desktop(), *tolerance) &&
                        wrong.size() < 300)
                        (wrong += ' ') += at(px, py, image.at(px, py));
                }
            }
            return wrong.empty();
        };
        if (eventually(shows)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the tip at " << toString(t) << " shows, around its bubble at "
               << toString(bubble) << " or in its stead:" << wrong;
    }

    // ---- the first frames ----

    // Near the corners and across the middle, none on the toolbar (along the left edge from the
    // top) or its shadow.
    static inline const std::vector<Pt> awayFromTheToolbar{{300, 10},    {1910, 10}, {10, 1070},
                                                           {1910, 1070}, {960, 540}, {1500, 250},
                                                           {600, 850},   {1500, 850}};

    // Every place shows the overlay's faint wash over the desktop: the compositor shows the
    // painted overlay.
    static bool washed(const ScreenWatch::Look& look) {
        return std::all_of(look.begin(), look.end(), [](std::uint32_t p) {
            return p != XSession::desktopColor && looksLikeDesktop(p);
        });
    }

    // Starts the program and waits until its overlay and toolbar are up: the toolbar painted.
    void launchAndWaitForTheToolbar() {
        ASSERT_NO_FATAL_FAILURE(launch());
        Rect panel;
        ASSERT_TRUE(toolbarPanel(panel));
        ASSERT_TRUE(eventually([&] { return penButtonShows(toolbar::cardOf(panel)); }))
            << "the toolbar's pen button never showed";
    }

    // Every look of the film showed the desktop at every place; the screen at the first look
    // that did not is kept as a picture.
    ::testing::AssertionResult showedOnlyTheDesktop(const ScreenWatch::Film& film,
                                                    const std::string& during) {
        if (film.firstMisfit.empty()) return ::testing::AssertionSuccess();
        std::string name = toString(session().desktop()) + "-" + during + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        if (film.screenThen &&
            film.screenThen->toQImage().save(QString::fromStdString(artifact(name)), "PNG"))
            std::cerr << "screenshot at the first misfit: " << artifact(name) << '\n';
        return ::testing::AssertionFailure()
               << "in " << film.looks << " looks during " << during
               << ", the screen did not show the desktop (" << toString(desktop())
               << ") at every place away from the toolbar; the first such " << film.firstMisfit;
    }

    void noFrameShowsAnOverlayBeforeItIsTransparent();
    void noFrameShowsAnOverlayWhileACompositorStarts();
    void settingsWindowIsUsableInDrawMode();
    void settingsWindowOpenedInCursorModeIsAboveTheInk();
    void penDrawsUnderTheToolbar();
    void onlyTheInkShowsAndTheToolbarsCornersShowTheDesktop();
    void aTipShowsItsBubbleAndTheDesktopAroundIt();
    void pressesDrawWhileDrawingAndReachTheWindowBelowInCursorMode();
    void aPanelTakesItsClicksWhileDrawingAndTheInkShowsAboveIt();
    void aCompositorStartingAndStoppingKeepsTheInk();
    void presentingOverAFullscreenWindow(bool bypass);
};

// From the moment the program starts until its overlay and toolbar are up, every look at places
// away from the toolbar shows the desktop: the overlay shows nothing but its faint wash at any
// moment, or with a compositor the whole screen flashes black.
void DesktopTest::noFrameShowsAnOverlayBeforeItIsTransparent() {
    const bool blended = composited();
    // A compositor shows the overlay's faint wash once it is painted; without one the overlay
    // shows nothing but ink, and the desktop itself is all there is to see.
    ScreenWatch watch(session().display(), awayFromTheToolbar, looksLikeDesktop,
                      [&](const ScreenWatch::Look& look) { return !blended || washed(look); });
    ASSERT_TRUE(watch.film().firstMisfit.empty())
        << "before the program started: " << watch.film().firstMisfit;

    ASSERT_NO_FATAL_FAILURE(launchAndWaitForTheToolbar());
    const ScreenWatch::Film film = watch.stop();
    EXPECT_TRUE(film.ended) << "in " << film.looks
                            << " looks, the places never all showed the overlay's wash over the "
                               "desktop";
    EXPECT_TRUE(showedOnlyTheDesktop(film, "start"));
}

// picom owns the compositing selection the better part of a second before it redirects any
// window. A program that starts then, or that is running when picom starts, must not take the
// selection for compositing: until the windows are redirected, a translucent overlay goes onto
// the screen as it is, black. A stand-in holds the selection for as long as the test wants.
void DesktopTest::noFrameShowsAnOverlayWhileACompositorStarts() {
    const CompositorStopper stopper{session()};
    {
        const SelectionHolder starting(session().display(), "_NET_WM_CM_S0");
        ScreenWatch watch(session().display(), awayFromTheToolbar, looksLikeDesktop,
                          [](const ScreenWatch::Look&) { return true; });
        ASSERT_NO_FATAL_FAILURE(launchAndWaitForTheToolbar());
        EXPECT_TRUE(showedOnlyTheDesktop(watch.stop(), "start while a compositor starts"));
    }
    // The stand-in is gone; picom now starts for real, while the program runs, and the
    // overlay turns translucent once picom composites it.
    ScreenWatch watch(session().display(), awayFromTheToolbar, looksLikeDesktop, washed);
    session().startCompositor();
    const ScreenWatch::Film film = watch.stop();
    EXPECT_TRUE(film.ended) << "in " << film.looks
                            << " looks after picom started, the places never all showed the "
                               "overlay's wash over the desktop";
    EXPECT_TRUE(showedOnlyTheDesktop(film, "picom's start"));
}

void DesktopTest::settingsWindowIsUsableInDrawMode() {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(drawRows());
    const Image before = x().grab(x().screenRect());

    xcb_window_t client = XCB_WINDOW_NONE;
    ASSERT_NO_FATAL_FAILURE(openSettings(client));
    EXPECT_TRUE(aboveTheInk(client)) << "just opened";

    // A stroke beside the window, in the widest free strip of the screen.
    const Rect frame = x().info(x().topLevelOf(client)).geometry;
    const int rightGap = 1920 - (frame.x + frame.w), leftGap = frame.x - 200;
    ASSERT_GT(std::max(rightGap, leftGap), 40)
        << "no room beside the window at " << toString(frame);
    const int strokeX = rightGap > leftGap ? frame.x + frame.w + rightGap / 2 : 200 + leftGap / 2;
    x().drag(path({strokeX, 100}, {strokeX, 1000}));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({strokeX, 100}, {strokeX, 1000}, 100), 0));
    EXPECT_TRUE(aboveTheInk(client)) << "after a stroke beside it";

    // A click on the toolbar (the pen, chosen already) must bring neither it nor the ink over
    // the window.
    x().click(toolbar::on(card(), toolbar::pen));
    x().moveTo(rest);
    EXPECT_TRUE(aboveTheInk(client)) << "after a click on the toolbar";

    const Rect area = x().rootGeometry(client);
    std::vector<Rect> fields;
    ASSERT_TRUE(recorderFields(area, fields));
    const Rect penField = fields[1];
    const Image idle = x().grab(penField);
    x().click(fieldPoint(penField));
    EXPECT_TRUE(eventually([&] {
        return x().topLevelOf(x().inputFocus()) == x().topLevelOf(client);
    })) << "a click on a recorder field left the keyboard focus on "
        << nameOf(x().inputFocus());
    // The field shows its focus frame once the click has reached it; keys typed before that
    // may overtake a click the window manager holds back while it focuses the window.
    ASSERT_TRUE(eventually([&] { return changed(idle); })) << "the field shows no focus";
    const Image focused = x().grab(penField);
    x().ctrlShift(XK_k);
    ASSERT_TRUE(eventually([&] { return changed(focused); }))
        << "the field still shows its old shortcut after Ctrl+Shift+K";

    x().click(savePoint(area));
    ASSERT_TRUE(eventually([&] { return !settingsWindow(); }))
        << "the settings window stayed open after Save";
    EXPECT_TRUE(eventually([&] { return savedShortcut("pen") == "Ctrl+Shift+K"; }))
        << "settings file: " << readFile(program().settingsPath());
    // Where the window was, the ink is as before: the clicks into it drew nothing.
    EXPECT_TRUE(looksAsBefore(crop(before, penField))) << "around the pen's recorder field";
}

void DesktopTest::settingsWindowOpenedInCursorModeIsAboveTheInk() {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(drawRows());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    x().click(toolbar::on(card(), toolbar::cursor));
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "the toolbar's cursor button kept drawing";

    xcb_window_t client = XCB_WINDOW_NONE;
    ASSERT_NO_FATAL_FAILURE(openSettings(client));
    EXPECT_TRUE(aboveTheInk(client));
}

void DesktopTest::penDrawsUnderTheToolbar() {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto toolbarOnTop = [&] {
        const auto toolbar = programWindow("Sketchveil toolbar");
        if (!toolbar) return false;
        const std::vector<xcb_window_t> stack = x().rootChildren();
        const auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w); };
        const auto overlays = x().viewableOverlays();
        return std::all_of(overlays.begin(), overlays.end(),
                           [&](const WindowInfo& o) { return at(toolbar->id) > at(o.id); });
    };
    EXPECT_TRUE(eventually(toolbarOnTop))
        << "the toolbar is not above the overlays (bottom to top: " << ourStack() << ")";
    x().drag(path({400, 300}, {1500, 800}));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({400, 300}, {1500, 800}, 100), 1));
}

void DesktopTest::onlyTheInkShowsAndTheToolbarsCornersShowTheDesktop() {
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(toldTheLook());
    TestWindow page(x(), {1100, 300, 500, 300}, "a page to mark");
    ASSERT_TRUE(overlaysAbove(page.id()));
    const Rect window = page.rect();

    // Two pen strokes on the desktop, one across the other, and the highlighter over the page.
    const std::vector<Stroke> pen{{{300, 250}, {900, 250}, penWidth},
                                  {{350, 200}, {800, 700}, penWidth}};
    for (const Stroke& s : pen)
        x().drag(path(s.from, s.to));
    const int middle = window.y + window.h / 2;
    const Stroke marker{
        {window.x + 60, middle}, {window.x + window.w - 60, middle}, highlighterWidth};
    ASSERT_TRUE(switchTool(XK_2));
    x().drag(path(marker.from, marker.to));
    x().moveTo(rest);

    for (const Stroke& s : pen)
        EXPECT_TRUE(inkEventually(s.points(), 0));
    EXPECT_TRUE(highlighterShowsTheWhiteBelow(marker));
    std::vector<Stroke> all = pen;
    all.push_back(marker);
    EXPECT_TRUE(onlyTheInkShows(all, window, x().info(x().topLevelOf(page.id())).geometry));

    // The card's rounded corners: the desktop shows just outside them, not the dark of a
    // window's square corner.
    if (composited()) return;
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const Rect card = toolbar::cardOf(panel);
    std::string wrong;
    for (const Pt corner :
         {Pt{card.x, card.y}, Pt{card.x + card.w - 3, card.y}, Pt{card.x, card.y + card.h - 3},
          Pt{card.x + card.w - 3, card.y + card.h - 3}}) {
        const Image square = x().grab({corner.x, corner.y, 3, 3});
        for (int py = corner.y; py < corner.y + 3; ++py) {
            for (int px = corner.x; px < corner.x + 3; ++px) {
                if (square.at(px, py) != XSession::desktopColor)
                    (wrong += ' ') += at(px, py, square.at(px, py));
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << "the toolbar card at " << toString(card)
                               << " has corners that are not the desktop:" << wrong;
}

void DesktopTest::aTipShowsItsBubbleAndTheDesktopAroundIt() {
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(tipShowsItsBubble()) << "as started";
    if (session().desktop() != Desktop::openbox) return;
    // Each way the look changes reshapes the tip's window, hidden or not.
    const CompositorStopper stopper{session()};
    x().moveTo(rest);
    xcb_flush(x().connection());
    ASSERT_TRUE(eventually([&] { return !programWindow("Sketchveil tip"); }));
    session().startCompositor();
    ASSERT_TRUE(saysEventually("sketchveil: a compositing manager started: translucent ink"));
    session().stopCompositor();
    ASSERT_TRUE(
        saysEventually("sketchveil: the compositing manager stopped: the overlays show only the "
                       "ink, the highlighter is striped"));
    EXPECT_TRUE(tipShowsItsBubble()) << "after a compositing manager came and went";
}

void DesktopTest::pressesDrawWhileDrawingAndReachTheWindowBelowInCursorMode() {
    ASSERT_NO_FATAL_FAILURE(launch());
    TestWindow target(x(), {1100, 300, 500, 300}, "click target");
    ASSERT_TRUE(overlaysAbove(target.id()));
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    const Rect r = target.rect();
    const auto pressed = [&](const xcb_generic_event_t& e) { return target.isPress(e); };
    EXPECT_TRUE(inputWindowsFit(true));

    // Where the overlay has no ink, and so without a compositing manager a hole in its shape,
    // and where it has.
    const Pt bare{r.x + 100, r.y + 80}, across{r.x + 60, r.y + r.h / 2},
        to{r.x + r.w - 60, r.y + r.h / 2}, onInk{r.x + r.w / 2, r.y + r.h / 2};
    struct Press {
        const char* what;
        std::vector<Pt> path;  // one point: a click
    };
    for (const Press& p : {Press{"a click where there is no ink", {bare}},
                           Press{"a drag across the window", path(across, to)},
                           Press{"a click on that ink", {onInk}}}) {
        SCOPED_TRACE(p.what);
        x().drag(p.path);
        EXPECT_TRUE(inkEventually(p.path, p.path.size() == 1 ? 2 : 0));
        EXPECT_FALSE(x().pendingEvent(pressed)) << "the window below the ink got the press";
    }

    x().click(toolbar::on(card(), toolbar::cursor));
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "the toolbar's cursor button kept drawing";
    EXPECT_TRUE(inputWindowsFit(false));
    for (const auto& [what, p] : {std::pair{"where there is no ink", Pt{r.x + 100, r.y + 220}},
                                  std::pair{"on ink", onInk}}) {
        SCOPED_TRACE(what);
        x().click(p);
        EXPECT_TRUE(x().waitForEvent(pressed)) << "the window did not get the click";
    }
    EXPECT_FALSE(inkNow({{r.x + 100, r.y + 220}}, 3)) << "a click in cursor mode left ink";
    EXPECT_TRUE(inkEventually({bare, onInk})) << "ink went away in cursor mode";

    // The click raised the window; drawing again, the ink is above it and takes every press.
    x().click(toolbar::on(card(), toolbar::pen));
    ASSERT_TRUE(eventually([&] { return !x().inputShapeEmpty(overlay); }))
        << "the toolbar's pen button left the overlay click-through";
    EXPECT_TRUE(inputWindowsFit(true));
    ASSERT_TRUE(overlaysAbove(target.id()));
    const Pt again{r.x + r.w - 100, r.y + 240};
    x().click(again);
    EXPECT_TRUE(inkEventually({again})) << "a click in draw mode drew nothing";
    EXPECT_FALSE(x().pendingEvent(pressed)) << "the window below the ink got the press";
}

// Starting a compositing manager turns the look translucent and stopping it shapes the overlay
// again, each time keeping what was drawn, its history and the tool.
// The panel comes after the program started: the program finds it, moved and gone too. A press
// on it is the panel's and leaves no ink; a stroke that starts elsewhere crosses it and shows.
void DesktopTest::aPanelTakesItsClicksWhileDrawingAndTheInkShowsAboveIt() {
    ASSERT_NO_FATAL_FAILURE(launch());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    std::optional<TestWindow> panel;
    panel.emplace(x(), Rect{600, 1080 - 48, 720, 48}, "test panel", TestWindow::Kind::dock);
    const auto pressed = [&](const xcb_generic_event_t& e) { return panel->isPress(e); };
    const auto clickReachesThePanel = [&](const char* when) {
        SCOPED_TRACE(when);
        const Rect r = panel->rect();
        const Pt centre{r.x + r.w / 2, r.y + r.h / 2};
        ASSERT_TRUE(inkLeavesClear(centre)) << "on the panel at " << toString(r);
        x().click(centre);
        EXPECT_TRUE(x().waitForEvent(pressed)) << "the panel did not get the click";
        x().moveTo(rest);
        EXPECT_FALSE(inkNow({centre}, 6)) << "the click on the panel left ink";
    };
    ASSERT_NO_FATAL_FAILURE(clickReachesThePanel("the panel came"));

    // Drawing elsewhere still draws, also on across the panel, and the ink shows above it.
    const Rect r = panel->rect();
    const Pt from{r.x + r.w / 3, r.y - 200}, to{r.x + r.w / 3, r.y + r.h - 8};
    x().drag(path(from, to));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path(from, to, 20), 0)) << "the stroke into the panel does not show";
    EXPECT_FALSE(x().pendingEvent(pressed)) << "the panel got the press of a stroke beside it";

    // i3 keeps its docks where it put them.
    if (session().desktop() != Desktop::i3) {
        const Rect before = panel->rect();
        panel->moveTo({60, before.y});
        ASSERT_TRUE(eventually([&] { return panel->rect().x == 60; }))
            << "the window manager did not move the panel: " << toString(panel->rect());
        ASSERT_NO_FATAL_FAILURE(clickReachesThePanel("the panel moved"));
        const Pt left{before.x + before.w - 40, before.y + before.h / 2};
        EXPECT_TRUE(eventually([&] { return x().takesInputAt(overlay, left); }))
            << "the ink does not take presses where the panel was";
    }

    const Rect last = panel->rect();
    panel.reset();
    const Pt gone{last.x + last.w - 100, last.y + last.h / 2};
    EXPECT_TRUE(eventually([&] { return x().takesInputAt(overlay, gone); }))
        << "the ink does not take presses where the panel was, once it is gone";
    x().click(gone);
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually({gone}, 2)) << "a click where the panel was drew nothing";
}

void DesktopTest::aCompositorStartingAndStoppingKeepsTheInk() {
    ASSERT_NO_FATAL_FAILURE(launch());
    const CompositorStopper stopper{session()};
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    const Stroke before{{300, 300}, {1500, 300}, penWidth},
        during{{300, 500}, {1500, 500}, penWidth}, after{{300, 700}, {1500, 700}, penWidth};
    const std::vector<Pt> between{{900, 400}, {900, 600}, {900, 800}};
    const Rect area{250, 250, 1300, 500};

    x().drag(path(before.from, before.to));
    x().moveTo(rest);
    ASSERT_TRUE(inkEventually(before.points(), 0));
    ASSERT_TRUE(x().boundingShaped(overlay)) << "the overlay is not shaped without a compositor";
    const Image shaped = x().grab(area);

    session().startCompositor();
    EXPECT_TRUE(saysEventually("sketchveil: a compositing manager started: translucent ink"));
    EXPECT_TRUE(eventually([&] { return !x().boundingShaped(overlay); }))
        << "the overlay kept its shape with a compositing manager";
    EXPECT_TRUE(inputWindowsFit(true));
    EXPECT_TRUE(inkEventually(before.points(), 0)) << "the ink went with the shape";
    // The same stroke: its anti-aliased rim blends now rather than showing solid, so no ink
    // shows where there was none.
    const Image blended = x().grab(area);
    int moved = 0;
    for (std::size_t i = 0; i < blended.pixels.size(); ++i)
        moved += isInk(blended.pixels[i]) && !isInk(shaped.pixels[i]) ? 1 : 0;
    EXPECT_EQ(moved, 0) << "pixels of ink where the stroke was not";
    EXPECT_TRUE(desktopEventually(between, 20));

    x().drag(path(during.from, during.to));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(during.points(), 0)) << "drawing with a compositor drew nothing";

    session().stopCompositor();
    EXPECT_TRUE(
        saysEventually("sketchveil: the compositing manager stopped: the overlays show "
                       "only the ink, the highlighter is striped"));
    EXPECT_TRUE(eventually([&] { return x().boundingShaped(overlay); }))
        << "the overlay is not shaped again after the compositor stopped";
    EXPECT_TRUE(inputWindowsFit(true));
    for (const Stroke& s : {before, during})
        EXPECT_TRUE(inkEventually(s.points(), 0)) << "a stroke went when the compositor stopped";
    EXPECT_TRUE(onlyTheInkShows({before, during}, {}, {}));
    EXPECT_TRUE(x().cursor().showsPenColour()) << "the pointer over the desktop is not the pen";

    // A press in a hole of the shape draws again; undo takes the strokes back in turn.
    x().drag(path(after.from, after.to));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(after.points(), 0)) << "drawing after the compositor stopped";
    x().ctrlShift(XK_z);
    EXPECT_TRUE(desktopEventually(after.points(), 6)) << "undo left the last stroke";
    x().ctrlShift(XK_z);
    EXPECT_TRUE(desktopEventually(during.points(), 6))
        << "undo left the stroke drawn with the compositor";
    EXPECT_TRUE(inkEventually(before.points(), 0)) << "undo took the first stroke too";
}

// Presenting: a fullscreen window has the focus, and the ink and the toolbar stay above it, a
// drag draws on it, the window shows between the strokes, and the hide shortcut works.
void DesktopTest::presentingOverAFullscreenWindow(bool bypass) {
    ASSERT_NO_FATAL_FAILURE(launch());
    FullscreenWindow window(x(), bypass);
    ASSERT_TRUE(eventually([&] { return window.coversTheScreen(); }))
        << "the window never covered the screen; it is at "
        << toString(x().rootGeometry(window.id()));
    const auto ourWindowsOnTop = [&] {
        const std::vector<xcb_window_t> stack = x().rootChildren();
        const auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w); };
        const auto frame = at(x().topLevelOf(window.id()));
        const std::vector<xcb_window_t> ours = inkAndToolbar();
        return !ours.empty() &&
               std::all_of(ours.begin(), ours.end(), [&](xcb_window_t w) { return at(w) > frame; });
    };
    EXPECT_TRUE(eventually(ourWindowsOnTop)) << "stacking, bottom to top: " << ourStack();

    const Stroke stroke{{300, 540}, {1600, 540}, penWidth};
    x().drag(path(stroke.from, stroke.to));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(stroke.points(), 0)) << "a drag over the window drew nothing";
    // The window shows everywhere but under the ink and the toolbar.
    const Rect toolbar = card();
    int looked = 0, shown = 0;
    const auto windowShows = [&] {
        const Image screen = x().grab(x().screenRect());
        looked = shown = 0;
        for (int py = 20; py < 1080; py += 40) {
            for (int px = 20; px < 1920; px += 40) {
                if (inside(grown(toolbar, 30), px, py) || std::abs(py - 540) < 20) continue;
                ++looked;
                shown += FullscreenWindow::shows(screen.at(px, py)) ? 1 : 0;
            }
        }
        return shown == looked;
    };
    EXPECT_TRUE(eventually(windowShows, 20s))
        << "the fullscreen window shows at " << shown << " of " << looked
        << " places around the ink; the program said:\n"
        << program().log();

    x().ctrlShift(XK_d);
    EXPECT_TRUE(eventually([&] { return x().viewableOverlays().empty(); }))
        << "Ctrl+Shift+D did not hide the ink over the fullscreen window";
    x().ctrlShift(XK_d);
    EXPECT_TRUE(eventually([&] { return !x().viewableOverlays().empty(); }))
        << "a second Ctrl+Shift+D did not show the ink again";
    EXPECT_TRUE(inkEventually(stroke.points(), 0)) << "the ink came back without the stroke";
}

template <Desktop d>
struct On {
    static constexpr Desktop desktop = d;
};

using Desktops =
    ::testing::Types<On<Desktop::openboxPicom>, On<Desktop::openbox>, On<Desktop::xfwm4>,
                     On<Desktop::kwinX11>, On<Desktop::i3>, On<Desktop::metacity>>;

struct DesktopName {
    template <class T>
    static std::string GetName(int) {
        return toString(T::desktop);
    }
};

// One test suite per desktop: its session starts once, before the suite's first case.
template <class T>
class OnDesktop : public DesktopTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080, {}, T::desktop); }
    static void TearDownTestSuite() { stopSession(); }
};
TYPED_TEST_SUITE(OnDesktop, Desktops, DesktopName);

// Every desktop, as it starts. (The start while a compositor owns its selection but does not
// composite yet is the case below: the test decides when that is.)
TYPED_TEST(OnDesktop, NoFrameShowsAnOverlayBeforeItIsTransparent) {
    this->noFrameShowsAnOverlayBeforeItIsTransparent();
}

// On openbox alone, where the test decides when a compositor comes.
TYPED_TEST(OnDesktop, NoFrameShowsAnOverlayWhileACompositorStarts) {
    if constexpr (TypeParam::desktop != Desktop::openbox) {
        GTEST_SKIP() << "a compositor is started on openbox alone";
    } else {
        this->noFrameShowsAnOverlayWhileACompositorStarts();
    }
}

TYPED_TEST(OnDesktop, PenDrawsUnderTheToolbar) {
    this->penDrawsUnderTheToolbar();
}

TYPED_TEST(OnDesktop, SettingsWindowIsUsableInDrawMode) {
    this->settingsWindowIsUsableInDrawMode();
}

TYPED_TEST(OnDesktop, SettingsWindowOpenedInCursorModeIsAboveTheInk) {
    this->settingsWindowOpenedInCursorModeIsAboveTheInk();
}

TYPED_TEST(OnDesktop, OnlyTheInkShowsAndTheToolbarsCornersShowTheDesktop) {
    this->onlyTheInkShowsAndTheToolbarsCornersShowTheDesktop();
}

// A tip's window is made at the first hover, after the program chose how its windows look at
// start: it must still be shaped to its bubble where no compositing manager runs.
TYPED_TEST(OnDesktop, ATipShowsItsBubbleAndTheDesktopAroundIt) {
    this->aTipShowsItsBubbleAndTheDesktopAroundIt();
}

TYPED_TEST(OnDesktop, PressesDrawWhileDrawingAndReachTheWindowBelowInCursorMode) {
    this->pressesDrawWhileDrawingAndReachTheWindowBelowInCursorMode();
}

// A desktop's panel (a dock window) stays usable while drawing, wherever it goes.
TYPED_TEST(OnDesktop, APanelTakesItsClicksWhileDrawingAndTheInkShowsAboveIt) {
    this->aPanelTakesItsClicksWhileDrawingAndTheInkShowsAboveIt();
}

// picom comes and goes in the running openbox session alone: the session starts openbox once
// for all its cases, and the composited desktops have a compositor of their own.
TYPED_TEST(OnDesktop, ACompositorStartingAndStoppingKeepsTheInk) {
    if constexpr (TypeParam::desktop != Desktop::openbox) {
        GTEST_SKIP() << "picom is started and stopped on openbox alone";
    } else {
        this->aCompositorStartingAndStoppingKeepsTheInk();
    }
}

TYPED_TEST(OnDesktop, PresentingOverAFullscreenWindow) {
    this->presentingOverAFullscreenWindow(false);
}

// Video players and games ask the compositor to stand aside; KWin then stops compositing while
// still owning the compositing manager's selection.
TYPED_TEST(OnDesktop, PresentingOverAFullscreenWindowThatBypassesTheCompositor) {
    this->presentingOverAFullscreenWindow(true);
}

}  // namespace
}  // namespace sv::e2e
