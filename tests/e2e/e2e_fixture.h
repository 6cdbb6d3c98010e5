#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ink/tool.h"
#include "sketchveil.h"
#include "x_client.h"
#include "x_session.h"

namespace sv::e2e {

// Straight path from a to b with a point every `step` pixels (both ends included).
std::vector<Pt> path(Pt a, Pt b, int step = 10);

// Moves the pointer with the button down in steps of `step`, letting each move arrive before the
// next, as a hand does; the program may follow a drag by where the pointer is now.
void dragByHand(XClient& x, Pt from, Pt to, int step = 20);

// The toolbar as a vertical bar at full size (how the program starts): a card of 104 wide in a
// panel with a transparent margin of 18 on every side. Its height grows by a row of 44 for every
// two tools: 874 with four rows of tools.
namespace toolbar {
constexpr int margin = 18;
constexpr int toolRows = int(allTools.size() + 1) / 2;
constexpr int barWidth = 140, barHeight = 734 + 44 * toolRows;
// Docked at the top or bottom: 94 high, and a button of 44 wider for every tool (1660 with 8).
constexpr int lyingBarWidth = 1308 + 44 * int(allTools.size()), lyingBarHeight = 94;
// Control centres in card coordinates. Buttons are 44 square in two columns from (8, 6): the
// cursor and tuck buttons, a grip 16 high, then pen, highlighter / eraser, rub out / line, box ...
// The last three rows are undo / redo, clear / hide, settings / quit, 8 above the bottom.
constexpr Pt cursor{30, 28}, tuck{74, 28}, grip{52, 58}, pen{30, 88}, box{74, 176},
    settings{30, barHeight - 2 * margin - 30};
inline Rect cardOf(const Rect& panel) {
    return {panel.x + margin, panel.y + margin, panel.w - 2 * margin, panel.h - 2 * margin};
}
inline Pt on(const Rect& card, Pt c) {
    return {card.x + c.x, card.y + c.y};
}
}  // namespace toolbar

// One X session for a whole test program (started by the suite), one program per test.
class SessionTest : public ::testing::Test {
protected:
    static void startSession(int width, int height, const std::vector<Monitor>& monitors = {},
                             Desktop desktop = Desktop::openboxPicom, Server server = Server::xvfb);
    static void stopSession();

    void SetUp() override;
    void TearDown() override;

    XSession& session() { return *session_; }
    XClient& x() { return session_->x(); }
    Sketchveil& program() { return *program_; }

    // Where the pointer waits while nothing is drawn: on an overlay, away from ink and toolbar.
    static constexpr Pt rest{100, 1000};

    // Starts the program and waits for its overlays on `screens` (the whole screen by default),
    // its shortcuts and the pen's pointer. `settings` is the settings file it finds, if any;
    // `runtime` its XDG_RUNTIME_DIR, when it is to share one with an earlier program.
    void launch(std::vector<Rect> screens = {}, const QJsonObject& settings = {},
                std::shared_ptr<TempDir> runtime = nullptr);

    // Within `radius` of every point there is ink, eventually; the failure names the points
    // without.
    ::testing::AssertionResult inkEventually(const std::vector<Pt>& points, int radius = 2);
    // Around every point the screen shows the desktop, eventually.
    ::testing::AssertionResult desktopEventually(const std::vector<Pt>& points, int radius = 2);
    // The screen shows `before` again over its area, give or take a shade, eventually.
    ::testing::AssertionResult looksAsBefore(const Image& before);
    // Immediately, without waiting.
    ::testing::AssertionResult inkNow(const std::vector<Pt>& points, int radius = 2);
    ::testing::AssertionResult desktopNow(const std::vector<Pt>& points, int radius = 2);
    // The ink's windows (overlays and their input windows) let a press at `p` through to what is
    // below, eventually.
    ::testing::AssertionResult inkLeavesClear(Pt p);
    // Where the program's other windows (the toolbar) are: they cover the desktop but are not ink.
    std::vector<Rect> chrome();
    // The program's top-level window with this title (the first viewable one), if any.
    std::optional<WindowInfo> programWindow(const std::string& title);
    // Where a picture the test keeps goes: the artifacts folder, made when missing.
    static std::string artifact(const std::string& fileName);
    static Color desktop() { return Color::of(XSession::desktopColor); }
    static bool looksLikeDesktop(std::uint32_t pixel);

    // Pixels of the whole screen that `fits` rejects, once none are left or after 5 s: how many
    // there were at the last look, and the first few as "(x,y)=#RRGGBB".
    struct Misfits {
        int count = 0;
        std::string first;
    };
    Misfits screenMisfits(const std::function<bool(int x, int y, std::uint32_t pixel)>& fits);

    // The toolbar's panel, once it has the given size (the full bar by default).
    ::testing::AssertionResult toolbarPanel(Rect& out, int w = toolbar::barWidth,
                                            int h = toolbar::barHeight);

    // The shortcut settings window: the program's viewable client window, if open.
    std::optional<xcb_window_t> settingsWindow();
    // Its recorder fields, the white fields of its rows, one per command in table order; found
    // in `client`, the window's area on screen.
    ::testing::AssertionResult recorderFields(const Rect& client, std::vector<Rect>& fields);
    // Where a click starts recording in a field: left of any centred text.
    static Pt fieldPoint(const Rect& field) { return {field.x + 40, field.y + field.h / 2}; }
    // Save, the last button of the window's bottom row.
    static Pt savePoint(const Rect& client) {
        return {client.x + client.w - 56, client.y + client.h - 28};
    }
    // The shortcut the settings file holds for a command.
    std::string savedShortcut(const std::string& id);

    // Presses Ctrl+Shift+key with the pointer at rest on an overlay, and waits until the
    // pointer's shape changes: the program has switched tools when it does.
    ::testing::AssertionResult switchTool(std::uint32_t keysym);

    static inline std::unique_ptr<XSession> session_;
    static inline std::string sessionError_;
    // The session's X server cannot run on this machine: its tests are skipped, not failed.
    static inline bool serverUnavailable_ = false;
    std::unique_ptr<Sketchveil> program_;
};

}  // namespace sv::e2e
