/*
 * Drives the real program on an X server and judges it by what the screen shows. A suite starts
 * one session that its tests share through static members, while launch starts a program for each
 * test and TearDown ends it. The program works at its own pace, so the checks repeat a screen grab
 * or window query until it fits or time runs out, then return a gtest result that says what was
 * last seen. The ...Now checks look once, and their ...Eventually partners repeat them.
 */
#include "e2e_fixture.h"

#include <X11/keysym.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "shortcuts/action_table.h"

namespace sv::e2e {

// The step count is rounded up, so points lie no further apart than asked, and dividing afresh
// from a for each i lands the last one exactly on b. From (0,0) to (25,0) with step 10, n is 3 and
// x runs 0, 8, 16, 25. The step must be positive.
std::vector<Pt> path(Pt a, Pt b, int step) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // At least one step keeps n from being zero in the divisions below; when a equals b the path
    // is that point twice.
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    std::vector<Pt> out;
    for (int i = 0; i <= n; ++i) {
        out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
    }
    return out;
}

void dragByHand(XClient& x, Pt from, Pt to, int step) {
    x.moveTo(from);
    x.button(true);
    for (const Pt& p : path(from, to, step)) {
        x.moveTo(p);
        xcb_flush(x.connection());
        x.sync();
        // A move that has reached the server may still be unread by the program. The pause gives
        // it time to look at the pointer before the next move changes where it is.
        std::this_thread::sleep_for(5ms);
    }
    x.button(false);
    xcb_flush(x.connection());
    x.sync();
}

void SessionTest::startSession(int width, int height, const std::vector<Monitor>& monitors,
                               Desktop desktop, Server server) {
    // The flag is static and outlives a suite, so a result from an earlier start must not make
    // this one skip its tests.
    serverUnavailable_ = false;
    try {
        session_ = std::make_unique<XSession>(width, height, desktop, server);
        // Inside the try on purpose: if the monitors cannot be set, the session already built is
        // dropped by the handlers and the tests do not run on a wrong layout.
        if (!monitors.empty()) session_->setMonitors(monitors);
    } catch (const ServerUnavailable& e) {
        // Kept apart from other errors because SetUp turns this one into a skip and the rest into
        // a failure.
        sessionError_ = e.what();
        serverUnavailable_ = true;
        session_.reset();
    } catch (const std::exception& e) {
        sessionError_ = e.what();
        session_.reset();
    }
}

void SessionTest::stopSession() {
    session_.reset();
}

// The session is null in both cases, so the skip has to be tested first; otherwise a machine that
// cannot run the server would fail. Either way gtest does not run the test body.
void SessionTest::SetUp() {
    if (serverUnavailable_) GTEST_SKIP() << "the X server cannot run here: " << sessionError_;
    ASSERT_TRUE(session_) << "no X session: " << sessionError_;
}

void SessionTest::TearDown() {
    // gtest calls TearDown even when SetUp failed, so there may be no session to take a picture
    // of.
    if (HasFailure() && session_) {
        // What the screen showed when the test failed, for whoever reads the log.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Typed and parameterised tests have a '/' in their names; a file name must not.
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string file = artifact(name);
        if (x().grab(x().screenRect()).toQImage().save(QString::fromStdString(file), "PNG")) {
            std::cerr << "screenshot: " << file << '\n';
        }
        // A test can fail before launch has made a program.
        if (program_)
            std::cerr << "---- the program's output ----\n" << program_->log() << "----\n";
    }
    // Last, since the log above is read from the program, and the session lives on for the next
    // test, which must not find this one's windows.
    program_.reset();
}

// A failed assertion here returns from launch only, not from the test. Callers wrap the call in
// ASSERT_NO_FATAL_FAILURE so as not to go on with a program that is not ready.
void SessionTest::launch(std::vector<Rect> screens, const QJsonObject& settings,
                         std::shared_ptr<TempDir> runtime) {
    if (screens.empty()) screens = {x().screenRect()};
    // The pointer is parked before the program starts because the pen check below reads the
    // pointer's image, which depends on the window under it.
    x().moveTo(rest);
    xcb_flush(x().connection());
    program_ = std::make_unique<Sketchveil>(session(), settings, std::move(runtime));
    ASSERT_TRUE(program_->waitForOverlays(screens))
        << "overlays: " << describe(x().overlays()) << "; still running: " << program_->running();
    // The overlays appear before the program has grabbed its shortcuts; a press in between
    // would be lost. Ctrl+Shift+T (tuck the toolbar) is the last one it grabs.
    KeyGrabber probe(session().display());
    ASSERT_TRUE(eventually([&] {
        return probe.heldByOthers(XK_t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    })) << "the program never grabbed Ctrl+Shift+T";
    // The pointer over the canvas is the pen's dot once the canvas takes input.
    ASSERT_TRUE(eventually([&] { return x().cursor().showsPenColour(); }))
        << "the pointer never showed the pen";
    // Every overlay takes input, not only the one under the pointer: each has the window that
    // catches the pointer over it where it is, which follows the overlay once it has moved.
    const auto covered = [&] {
        std::vector<Rect> inputs;
        for (xcb_window_t w : x().rootChildren()) {
            if (x().title(w) != "Sketchveil input") continue;
            const WindowInfo info = x().info(w);
            if (info.viewable) inputs.push_back(info.geometry);
        }
        const auto overlays = x().viewableOverlays();
        // all_of holds for an empty list, so this check means something only after the wait for
        // the overlays above.
        return std::all_of(overlays.begin(), overlays.end(), [&](const WindowInfo& o) {
            return std::find(inputs.begin(), inputs.end(), o.geometry) != inputs.end();
        });
    };
    ASSERT_TRUE(eventually(covered)) << "an overlay has no window that takes its input";
}

std::vector<Rect> SessionTest::chrome() {
    std::vector<Rect> out;
    for (xcb_window_t w : x().rootChildren()) {
        const std::string title = x().title(w);
        if (!title.starts_with("Sketchveil") || title == "Sketchveil ink") continue;
        const WindowInfo info = x().info(w);
        if (info.viewable) out.push_back(info.geometry);
    }
    return out;
}

// Looks at the root's direct children only. A window that a window manager has put inside a frame
// is not found this way; settingsWindow searches the whole tree for that reason.
std::optional<WindowInfo> SessionTest::programWindow(const std::string& title) {
    for (xcb_window_t w : x().rootChildren()) {
        if (x().title(w) != title) continue;
        const WindowInfo info = x().info(w);
        if (info.viewable) return info;
    }
    return std::nullopt;
}

::testing::AssertionResult SessionTest::toolbarPanel(Rect& out, int w, int h) {
    // The caller's rectangle is written only when the size fits, so it keeps its old value on
    // failure.
    const bool ok = eventually([&] {
        const auto t = programWindow("Sketchveil toolbar");
        if (!t || t->geometry.w != w || t->geometry.h != h) return false;
        out = t->geometry;
        return true;
    });
    if (ok) return ::testing::AssertionSuccess();
    // Asked again just for the message, so it may already differ from what the last attempt saw.
    const auto t = programWindow("Sketchveil toolbar");
    return ::testing::AssertionFailure()
           << "the toolbar panel is " << (t ? toString(t->geometry) : "not shown") << ", not " << w
           << "x" << h;
}

std::optional<xcb_window_t> SessionTest::settingsWindow() {
    for (xcb_window_t w : x().descendants(x().root())) {
        if (x().title(w) == "Sketchveil shortcuts" && x().info(w).viewable) return w;
    }
    return std::nullopt;
}

::testing::AssertionResult SessionTest::recorderFields(const Rect& client,
                                                       std::vector<Rect>& fields) {
    // One for every action, as the window lists them.
    const std::size_t rows = actionTable().size();
    const auto white = [](std::uint32_t p) { return Color::of(p).near({0xff, 0xff, 0xff}, 4); };
    const bool found = eventually([&] {
        const Image image = x().grab(client);
        // The left edge of the fields: where the widest white runs start.
        int fieldX = -1;
        // The first row from the top with a long enough white run settles the left edge for all
        // fields.
        for (int y = client.y; y < client.y + client.h && fieldX < 0; ++y) {
            for (int xx = client.x, run = 0; xx < client.x + client.w; ++xx) {
                run = white(image.at(xx, y)) ? run + 1 : 0;
                if (run == 120) {
                    // The run includes the current pixel, hence the + 1: white from x = 200
                    // reaches 120 at x = 319, and 319 - 120 + 1 gives 200 again.
                    fieldX = xx - run + 1;
                    break;
                }
            }
        }
        // Each attempt starts empty, or fields from an earlier, half-drawn look would be counted
        // twice.
        fields.clear();
        if (fieldX < 0) return false;
        const int column = fieldX + 4;  // left of any centred text
        // Goes one row past the bottom, where `on` is false without reading the image, so that a
        // run touching the lower edge is closed too.
        for (int y = client.y, run = 0; y <= client.y + client.h; ++y) {
            const bool on = y < client.y + client.h && white(image.at(column, y));
            if (on) {
                ++run;
            } else {
                // y is the first row after the run: white rows 50 to 73 end at y = 74 with run 24,
                // so the top is 50. Runs under 12 rows are no field. The width is the 120 searched
                // for, not a measured one.
                if (run >= 12) fields.push_back({fieldX, y - run, 120, run});
                run = 0;
            }
        }
        return fields.size() == rows;
    });
    if (found) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << fields.size() << " recorder fields found in " << toString(client) << ", not " << rows;
}

// A missing "hotkeys" object or id gives an empty string, since Qt turns an undefined JSON value
// into an empty object or string.
std::string SessionTest::savedShortcut(const std::string& id) {
    return program()
        .settings()
        .value("hotkeys")
        .toObject()
        .value(QString::fromStdString(id))
        .toString()
        .toStdString();
}

std::string SessionTest::artifact(const std::string& fileName) {
    const std::filesystem::path dir(E2E_ARTIFACTS_DIR);
    // An error is not reported here; it shows when the caller fails to write the file.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / fileName).string();
}

bool SessionTest::looksLikeDesktop(std::uint32_t pixel) {
    // The overlay lays a 1% black wash over the desktop; black would be far off.
    return Color::of(pixel).near(desktop(), 6);
}

namespace {

// The smallest rectangle holding a square of `radius` around every point, cut to the screen, so
// one grab serves them all. The + 1 makes the far edges exclusive: x from 600 to 800 with radius 5
// gives x0 = 595, x1 = 806 and a width of 211.
Rect around(const std::vector<Pt>& points, int radius, const Rect& screen) {
    int x0 = screen.w, y0 = screen.h, x1 = 0, y1 = 0;
    for (const Pt& p : points) {
        x0 = std::min(x0, p.x - radius);
        y0 = std::min(y0, p.y - radius);
        x1 = std::max(x1, p.x + radius + 1);
        y1 = std::max(y1, p.y + radius + 1);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen.w);
    y1 = std::min(y1, screen.h);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Appends " (x,y)=colour" to `out`. Appended piece by piece, not concatenated: GCC 12 at -O3
// takes " " + a temporary for an overlapping copy (-Wrestrict).
void describe(std::string& out, const Pt& p, std::uint32_t pixel) {
    out += " (";
    out += std::to_string(p.x);
    out += ',';
    out += std::to_string(p.y);
    out += ")=";
    out += toString(Color::of(pixel));
}

}  // namespace

::testing::AssertionResult SessionTest::inkNow(const std::vector<Pt>& points, int radius) {
    // One grab for all points, so they are judged at the same moment.
    const Image image = x().grab(around(points, radius, x().screenRect()));
    std::string missing;
    for (const Pt& p : points) {
        // A square of 2 * radius + 1 a side: 5 by 5 for radius 2, the very pixel for radius 0. One
        // ink pixel in it is enough.
        if (image.countIn({p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1}, isInk) ==
            0) {
            describe(missing, p, image.at(p.x, p.y));
        }
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no ink near" << missing;
}

::testing::AssertionResult SessionTest::inkEventually(const std::vector<Pt>& points, int radius) {
    if (eventually([&] { return static_cast<bool>(inkNow(points, radius)); }))
        return ::testing::AssertionSuccess();
    // The waiting keeps no message, so a last look supplies it; ink that arrives just now still
    // passes.
    return inkNow(points, radius);
}

::testing::AssertionResult SessionTest::inkLeavesClear(Pt p) {
    std::string taking;
    const bool clear = eventually([&] {
        // Only the windows found in the last attempt belong in the message.
        taking.clear();
        for (xcb_window_t w : x().rootChildren()) {
            const std::string title = x().title(w);
            if ((title == "Sketchveil input" || title == "Sketchveil ink") &&
                x().info(w).viewable && x().takesInputAt(w, p))
                taking += (taking.empty() ? "" : ", ") + title;
        }
        return taking.empty();
    });
    if (clear) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "presses at (" << p.x << "," << p.y << ") still go to " << taking;
}

::testing::AssertionResult SessionTest::desktopNow(const std::vector<Pt>& points, int radius) {
    const Image image = x().grab(around(points, radius, x().screenRect()));
    const Rect& a = image.area;
    // The first pixel around p that is not the desktop, if any.
    const auto firstWrong = [&](const Pt& p) -> std::optional<Pt> {
        // Held to the grabbed area, which ends at the screen's edge: for a point at y = 1 and
        // radius 5 the rows are 0 to 6.
        for (int y = std::max(p.y - radius, a.y); y <= std::min(p.y + radius, a.y + a.h - 1); ++y) {
            for (int xx = std::max(p.x - radius, a.x); xx <= std::min(p.x + radius, a.x + a.w - 1);
                 ++xx) {
                if (!looksLikeDesktop(image.at(xx, y))) return Pt{xx, y};
            }
        }
        return std::nullopt;
    };
    std::string wrong;
    for (const Pt& p : points) {
        // Names the offending pixel, not the point asked about, which may itself look right.
        if (const auto w = firstWrong(p)) describe(wrong, *w, image.at(w->x, w->y));
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "not the desktop (" << toString(desktop()) << ") near" << wrong;
}

SessionTest::Misfits SessionTest::screenMisfits(
    const std::function<bool(int, int, std::uint32_t)>& fits) {
    Misfits m;
    const auto count = [&] {
        const Image all = x().grab(x().screenRect());
        // Starts over at each look, so the result describes the last one rather than a sum.
        m = {};
        for (int py = 0; py < all.area.h; ++py) {
            for (int px = 0; px < all.area.w; ++px) {
                const std::uint32_t pixel = all.at(px, py);
                if (fits(px, py, pixel)) continue;
                // The old count is compared, so misfits 0 to 4 are described and later ones only
                // counted.
                if (m.count++ < 5) describe(m.first, {px, py}, pixel);
            }
        }
        return m.count;
    };
    // The outcome is not needed: m holds the last look whether or not the wait succeeded.
    eventually([&] { return count() == 0; }, 5s);
    return m;
}

::testing::AssertionResult SessionTest::desktopEventually(const std::vector<Pt>& points,
                                                          int radius) {
    if (eventually([&] { return static_cast<bool>(desktopNow(points, radius)); })) {
        return ::testing::AssertionSuccess();
    }
    return desktopNow(points, radius);
}

::testing::AssertionResult SessionTest::looksAsBefore(const Image& before) {
    const auto differing = [&] {
        const Image now = x().grab(before.area);
        int n = 0;
        // Both images cover the same area, so equal indices are the same place on screen.
        for (std::size_t i = 0; i < now.pixels.size(); ++i) {
            n += Color::of(now.pixels[i]).near(Color::of(before.pixels[i]), 2) ? 0 : 1;
        }
        return n;
    };
    if (eventually([&] { return differing() == 0; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing() << " pixels of " << toString(before.area) << " changed";
}

::testing::AssertionResult SessionTest::switchTool(std::uint32_t keysym) {
    x().moveTo(rest);
    xcb_flush(x().connection());
    x().sync();
    // The tool's own pointer first: a window manager may show its theme's (busy while a new
    // window starts) for a while, and its end, or the tool's pointer coming late on a busy
    // machine, would pass for the tool's change.
    if (!eventually([&] { return !x().cursor().named; }))
        return ::testing::AssertionFailure() << "the pointer over the overlay is not the tool's";
    // Taken only once the tool's own pointer shows and before the keys are pressed, as it is what
    // the change is measured against. Choosing the tool already in use therefore fails, its
    // pointer staying the same.
    const CursorImage before = x().cursor();
    x().ctrlShift(keysym);
    if (eventually([&] {
            const CursorImage now = x().cursor();
            return !now.named && !(now == before);
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pointer kept its shape (" << before.width << "x"
                                         << before.height << ") after the shortcut";
}

}  // namespace sv::e2e
