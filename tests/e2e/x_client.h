#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QImage;

namespace sv::e2e {

using namespace std::chrono_literals;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};
std::string toString(const Rect& r);

struct Pt {
    int x = 0, y = 0;
};

// Polls `done` until it holds or `timeout` passes; true when it held.
template <class Pred>
bool eventually(Pred done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// 0xRRGGBB as the root window holds it at depth 24.
struct Color {
    int r = 0, g = 0, b = 0;
    static Color of(std::uint32_t pixel) {
        return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff)};
    }
    bool near(const Color& o, int tolerance) const;
};
std::string toString(const Color& c);

// The default pen colour, #FF3B30, fully covered (anti-aliased edges do not count).
bool isInk(std::uint32_t pixel);

// A rectangle of the screen as the root window shows it; with a compositing manager that is
// what the user sees.
struct Image {
    Rect area;
    std::vector<std::uint32_t> pixels;
    // By screen coordinates.
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>((y - area.y) * area.w + (x - area.x))];
    }
    int count(const std::function<bool(std::uint32_t)>& pred) const;
    int countIn(const Rect& r, const std::function<bool(std::uint32_t)>& pred) const;
    QImage toQImage() const;
};

struct WindowInfo {
    xcb_window_t id = XCB_WINDOW_NONE;
    Rect geometry;
    bool viewable = false;
    bool overrideRedirect = false;
};

struct CursorImage {
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<std::uint32_t> argb;
    // A cursor of the desktop's theme ("left_ptr", "watch") has a name; one a program drew
    // itself, as ours are, has none.
    bool named = false;
    bool operator==(const CursorImage&) const = default;
    // Whether some pixel is close to the pen's red: the pen tool's pointer is a dot of its colour.
    bool showsPenColour() const;
};

// One connection to the test's X server: fake input through XTEST, screen pixels and window
// inspection.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return root_; }
    Rect screenRect() const;
    // A round trip: every request sent before it has been carried out by the server.
    void sync();

    // ---- input ----
    xcb_keycode_t keycode(std::uint32_t keysym);
    // A device's motion through XTEST, as a mouse makes it; never a warp. GNOME Shell nested in
    // this server passes warped moves on to no client until a button has gone down: XWayland
    // hears of none of them, and the first press lands where it last saw the pointer.
    void moveTo(int x, int y);
    void moveTo(Pt p) { moveTo(p.x, p.y); }
    void button(bool down);
    void key(xcb_keycode_t code, bool down);
    // Presses and releases one key.
    void tap(std::uint32_t keysym);
    // The modifier and lock state of the keyboard (the low byte of a key event's state).
    std::uint16_t modifierState();
    // Ctrl+Shift+key, pressed and released, as a person would type it.
    void ctrlShift(std::uint32_t keysym);
    // Moves to the first point, presses the left button, moves through the rest without pausing
    // and releases there; everything in one burst.
    void drag(const std::vector<Pt>& path);
    void click(Pt p);
    // Presses the keys in this order and releases them in reverse: a chord by key codes, for
    // keys whose symbols the current layout changes.
    void chord(const std::vector<xcb_keycode_t>& keys);

    // ---- pixels ----
    Image grab(const Rect& area);
    std::uint32_t pixel(int x, int y);
    // The pixels at `points`, all asked for before the first answer: a look at a few places
    // that takes a fraction of what a picture of the whole screen does.
    std::vector<std::uint32_t> pixels(const std::vector<Pt>& points);

    // ---- windows ----
    std::vector<xcb_window_t> rootChildren();  // bottom to top
    std::string title(xcb_window_t w);
    WindowInfo info(xcb_window_t w);
    // The program's ink overlays: top-level windows titled "Sketchveil ink".
    std::vector<WindowInfo> overlays();
    std::vector<WindowInfo> viewableOverlays();
    // True when the window takes no pointer input at all (an empty input shape).
    bool inputShapeEmpty(xcb_window_t w);
    // Whether a press at `p` (root coordinates) falls inside the window's input shape.
    bool takesInputAt(xcb_window_t w, Pt p);
    // Whether the window has a bounding shape of its own: it shows only part of itself.
    bool boundingShaped(xcb_window_t w);
    CursorImage cursor();
    xcb_atom_t atom(const std::string& name);
    xcb_window_t selectionOwner(const std::string& selection);
    // Whether a compositing manager has redirected the root's windows: a compositor may own its
    // selection well before it composites anything.
    bool windowsRedirected();
    std::optional<xcb_window_t> windowProperty(xcb_window_t w, const std::string& property);
    // The names of the atoms in an ATOM list property (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE).
    std::vector<std::string> atomListProperty(xcb_window_t w, const std::string& property);
    // The 32-bit values of a property of any type (_MOTIF_WM_HINTS).
    std::vector<std::uint32_t> cardinalListProperty(xcb_window_t w, const std::string& property);
    std::optional<std::uint32_t> cardinalProperty(xcb_window_t w, const std::string& property);
    bool hasProperty(xcb_window_t w, const std::string& property);
    xcb_window_t parent(xcb_window_t w);
    // Every window below `w`, parents before their children.
    std::vector<xcb_window_t> descendants(xcb_window_t w);
    xcb_window_t inputFocus();
    // The direct child of the root that holds `w` (the window manager's frame for managed ones).
    xcb_window_t topLevelOf(xcb_window_t w);
    Rect rootGeometry(xcb_window_t w);
    // The names of the server's input devices (XInput 2), masters and slaves.
    std::vector<std::string> inputDevices();

    // ---- events ----
    // Waits for an event that `match` accepts, dropping the others.
    bool waitForEvent(const std::function<bool(const xcb_generic_event_t&)>& match,
                      std::chrono::milliseconds timeout = 10s);
    // Whether an event that `match` accepts has already arrived, without waiting.
    bool pendingEvent(const std::function<bool(const xcb_generic_event_t&)>& match);

private:
    // Input through XTEST, which the server takes `delay` milliseconds after the request.
    void fakeMotion(int x, int y, std::uint32_t delay);
    void fakeKey(xcb_keycode_t code, bool down, std::uint32_t delay);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    struct KeySymbols;
    std::unique_ptr<KeySymbols> keys_;
    bool xfixesReady_ = false;
};

// A plain window managed by the window manager, which records the presses it gets.
class TestWindow {
public:
    // A dock is a desktop's panel: it reserves its strip along the nearest of the top and bottom
    // edges, and the window manager places it as it sees fit.
    enum class Kind { normal, dock };
    TestWindow(XClient& x, const Rect& wanted, const std::string& title, Kind kind = Kind::normal);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    xcb_window_t id() const { return id_; }
    // Where it ended up after the window manager placed it, in screen coordinates.
    Rect rect();
    Pt centre();
    bool isPress(const xcb_generic_event_t& e) const;
    bool isKeyPress(const xcb_generic_event_t& e) const;
    // Asks for another place, as a panel that moves to another edge does.
    void moveTo(Pt origin);

private:
    XClient& x_;
    xcb_window_t id_;
};

// Another X client that holds a key combination on the root window, as any desktop tool may.
class KeyGrabber {
public:
    explicit KeyGrabber(const std::string& display);
    // Grabs keysym with the modifier mask; false when another client holds it already.
    bool grab(std::uint32_t keysym, std::uint16_t modifiers);
    // Whether another client holds the combination, found by grabbing and letting go in one
    // go: the server carries out both before it turns to anyone else, so no one is kept out.
    bool heldByOthers(std::uint32_t keysym, std::uint16_t modifiers);
    // Waits for a press of a key it grabbed.
    bool waitForPress(std::chrono::milliseconds timeout = 10s);

private:
    XClient x_;
};

}  // namespace sv::e2e
