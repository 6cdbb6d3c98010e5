#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// Logical points to keep clear along the top and the bottom edge of a screen.
struct PanelRoom {
    int top = 0;
    int bottom = 0;
    bool operator==(const PanelRoom&) const = default;
};

// Every window-level call the program makes to the window system: stacking, input shapes,
// task-bar hints, compositing. A back end per platform: X11 on the xcb platform, a null one
// everywhere else (the offscreen platform of the headless tests included).
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The back end of the running platform, chosen at the first call.
    static WindowSystem& instance();

    // Flags of every override-redirect window of the program (overlays, toolbar, tip): above
    // full-screen windows, on every desktop, never focused, never framed.
    static Qt::WindowFlags chromeWindowFlags();

    // Whether a display server answers at $DISPLAY; asked before the application object
    // exists, which would abort on a failed connection.
    static bool displayReachable();

    // Makes a translucent chrome window show transparent pixels until it is first painted,
    // instead of undefined (black) contents.
    virtual void prepareChrome(QWidget* window) = 0;

    // Prepares a managed tool window that is not shown yet: kept out of task bars and pagers,
    // offering only moving and closing in its title bar.
    virtual void prepareToolWindow(QWidget* window) = 0;

    // Keeps the given shown windows, listed bottom to top, at the top of the stacking order.
    // Restacks only when the order is wrong, so an idle desktop costs one round trip.
    virtual void keepOnTop(const std::vector<QWidget*>& levelOrder) = 0;

    // Calls `changed` (from inside event dispatch) whenever another window may have come above
    // ours: a window mapped, raised or restacked. Replaces the previous watcher.
    virtual void watchStacking(std::function<void()> changed) = 0;

    // Presses outside `logicalRegion` (widget coordinates) go to whatever is below.
    virtual void setInputRegion(QWidget* window, const QRegion& logicalRegion) = 0;
    // Presses inside `logicalHole` (widget coordinates) pass through `window`, and whatever
    // catches its pointer, to what is below: a window of ours that the window manager keeps
    // beneath it, the desktop's panels. An empty hole closes it again.
    virtual void setInputHole(QWidget* window, const QRegion& logicalHole) = 0;

    // Whether a compositing manager makes translucent windows translucent.
    virtual bool compositingManagerRunning() = 0;

    // Calls `changed` (from inside event dispatch) with whether a compositing manager runs now,
    // each time one starts or stops. Replaces the previous watcher.
    virtual void watchCompositing(std::function<void(bool running)> changed) = 0;

    // A shaped window shows only the pixels its shape covers and whatever lies below everywhere
    // else, with no compositing manager needed. Shaping starts from an empty shape; turning it
    // off shows the whole window again.
    virtual void setShaped(QWidget* window, bool on) = 0;
    // Takes `removed` out of a shaped window's shape and adds `added` (device pixels), for
    // pixels painted just now into `pixels`, the window's content: the window's own content will
    // show where the shape grows. While a button is held over the window, what it grows by may
    // show without being in its shape yet: the shape takes it in once.
    virtual void reshape(QWidget* window, const std::vector<QRect>& removed,
                         const std::vector<QRect>& added, const QImage& pixels) = 0;

    // Presses, drags and releases anywhere over `window`, through the holes of its shape too,
    // go straight to `receiver` (the window or a child), whose cursor shows there. Off: the
    // window gets its own again.
    virtual void catchPointer(QWidget* window, QWidget* receiver, bool on) = 0;

    // Room to keep along the top and bottom edges for panels the work area does not list: a
    // Wayland compositor draws its own panels, and X programs on its XWayland do not always
    // learn where they are.
    virtual PanelRoom unlistedPanels() = 0;
    // Where the desktop's panels are, the system tray and our icon's place in it included, in
    // global logical coordinates. They move and come and go: the stacking watcher is called
    // when they do.
    virtual std::vector<QRect> panels() = 0;

    // How the keyboard in use labels the shortcut key `keyCode` (a US key position): "Y" for
    // the Z position on a German layout. None keeps the position's own name.
    virtual std::optional<std::string> keyLabel(std::uint32_t keyCode) = 0;
    // Calls `changed` (from inside event dispatch) whenever the keyboard's layout changes, a
    // switch between the layouts of one keyboard included. Replaces the previous watcher.
    virtual void watchKeyboardLayout(std::function<void()> changed) = 0;
    // Where key events tell the key's position (on X11, QKeyEvent::nativeScanCode() is the X
    // keycode): the shortcut key code at a native scan code on the keyboard in use, none for a
    // key that is none of the shortcut keys. Empty where they do not; the key's symbol must do.
    using ShortcutKeyAt = std::function<std::optional<std::uint32_t>(std::uint32_t scanCode)>;
    virtual ShortcutKeyAt shortcutKeyAt() { return {}; }

    // Sends queued requests now: with Qt's GLib loop an unflushed restack can wait for the
    // next input event.
    virtual void flush() = 0;

    // Hands out the pointer input that has arrived and waits to be taken: during a drag it is
    // taken once a frame rather than as each event comes. A canvas calls this before it paints,
    // so that the frame shows the latest moves.
    virtual void takeInput() = 0;
};

// The null back end: does nothing, and reports a compositor so that nothing warns.
class NullWindowSystem final : public WindowSystem {
public:
    void prepareChrome(QWidget*) override {}
    void prepareToolWindow(QWidget*) override {}
    void keepOnTop(const std::vector<QWidget*>&) override {}
    void watchStacking(std::function<void()>) override {}
    void setInputRegion(QWidget*, const QRegion&) override {}
    void setInputHole(QWidget*, const QRegion&) override {}
    bool compositingManagerRunning() override { return true; }
    void watchCompositing(std::function<void(bool)>) override {}
    void setShaped(QWidget*, bool) override {}
    void reshape(QWidget*, const std::vector<QRect>&, const std::vector<QRect>&,
                 const QImage&) override {}
    void catchPointer(QWidget*, QWidget*, bool) override {}
    PanelRoom unlistedPanels() override { return {}; }
    std::vector<QRect> panels() override { return {}; }
    std::optional<std::string> keyLabel(std::uint32_t) override { return std::nullopt; }
    void watchKeyboardLayout(std::function<void()>) override {}
    void flush() override {}
    void takeInput() override {}
};

}  // namespace sv
