#include "platform/x11/x11_window_system.h"

#include <xcb/shape.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/kwin_compositing.h"
#include "platform/x11/compositing_watch.h"
#include "platform/x11/input_windows.h"
#include "platform/x11/panels.h"
#include "platform/x11/pointer_trail.h"
#include "platform/x11/shape_growth.h"
#include "platform/x11/stacking.h"
#include "platform/x11/unlisted_panels.h"
#include "platform/x11/window_hints.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/xcb_util.h"
#include "platform/x11/xkb_keymap.h"
#include "platform/x11/xwayland_press_fix.h"

namespace sv {

namespace {

// Whether an XInput 2 event is the user's own input (rather than a crossing or a device change).
bool userInput(std::uint16_t xi2Type) {
    switch (xi2Type) {
        case XCB_INPUT_KEY_PRESS:
        case XCB_INPUT_KEY_RELEASE:
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
        case XCB_INPUT_MOTION:
        case XCB_INPUT_TOUCH_BEGIN:
        case XCB_INPUT_TOUCH_UPDATE:
        case XCB_INPUT_TOUCH_END:
            return true;
        default:
            return false;
    }
}

// The window system on an X server: owns one part per concern and hands each event Qt's
// connection reads to the part it concerns.
class X11WindowSystem final : public WindowSystem, public QAbstractNativeEventFilter {
public:
    X11WindowSystem()
        : c_(xcb::connection()),
          root_(xcb::rootWindow(c_)),
          stacking_(c_, root_),
          panels_(c_, root_),
          compositing_(c_, root_),
          input_(c_, root_, trail_),
          pressFix_(c_, root_, trail_),
          shapes_(c_, root_, [this](xcb_window_t w) { return input_.over(w); }) {
        if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(c_, &xcb_input_id);
            x && x->present)
            xinputOpcode_ = x->major_opcode;
        if (onXWayland()) compositing_.trustSelection();
        trail_.setPressesMayBeMisplaced(onXWayland());
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11WindowSystem() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void prepareChrome(QWidget* window) override { x11::clearBackground(c_, window); }
    void prepareToolWindow(QWidget* window) override {
        x11::skipTaskbar(c_, window);
        x11::offerOnlyMoveAndClose(c_, window);
    }

    void watchStacking(std::function<void()> changed) override {
        watchRootChildren();
        stacking_.watch(std::move(changed));
    }
    void keepOnTop(const std::vector<QWidget*>& levelOrder) override {
        stacking_.keepOnTop(levelOrder, [this](xcb_window_t w) { return input_.above(w); });
    }

    void setInputRegion(QWidget* window, const QRegion& logicalRegion) override {
        if (!window) return;
        const qreal dpr = window->devicePixelRatioF();
        std::vector<QRect> rects;
        for (const QRect& r : logicalRegion)
            rects.emplace_back(QPoint(qRound(r.x() * dpr), qRound(r.y() * dpr)),
                               QSize(qRound(r.width() * dpr), qRound(r.height() * dpr)));
        xcb::changeShape(c_, static_cast<xcb_window_t>(window->winId()), XCB_SHAPE_SO_SET,
                         XCB_SHAPE_SK_INPUT, rects);
        xcb_flush(c_);
    }

    void setInputHole(QWidget* window, const QRegion& logicalHole) override {
        if (!window) return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        const qreal dpr = window->devicePixelRatioF();
        QRegion hole;
        for (const QRect& r : logicalHole)
            hole += QRect(QPoint(qRound(r.x() * dpr), qRound(r.y() * dpr)),
                          QSize(qRound(r.width() * dpr), qRound(r.height() * dpr)));
        const auto it = holes_.find(id);
        if (it == holes_.end() ? hole.isEmpty() : it->second == hole) return;
        if (hole.isEmpty()) {
            holes_.erase(id);
        } else {
            holes_[id] = hole;
        }
        applyInputHole(window);
        xcb_flush(c_);
    }

    bool compositingManagerRunning() override {
        return compositing_.running() && !kwin_.suspended();
    }
    void watchCompositing(std::function<void(bool)> changed) override {
        compositingChanged_ = std::move(changed);
        blending_ = compositingManagerRunning();
        compositing_.watch([this](bool) { blendingMayHaveChanged(); });
    }

    void setShaped(QWidget* window, bool on) override { shapes_.setShaped(window, on); }
    void reshape(QWidget* window, const std::vector<QRect>& removed,
                 const std::vector<QRect>& added, const QImage& pixels) override {
        shapes_.reshape(window, removed, added, pixels);
    }

    void catchPointer(QWidget* window, QWidget* receiver, bool on) override {
        // Qt gives the window its input shape again as it turns click-through on or off.
        applyInputHole(window);
        if (!on) {
            input_.uncover(window);
            return;
        }
        const auto target = static_cast<xcb_window_t>(window->winId());
        if (input_.above(target) != XCB_NONE) return;
        // XWayland finds the X window under the pointer only within the surface the compositor
        // gave the pointer to, and an input-only window has none: it reports made-up crossings
        // and clicks at the screen's corner there. The overlay takes its own input, as shaping
        // never happens under a Wayland compositor.
        if (onXWayland() && !shapes_.isShaped(target)) return;
        // Where the windows that input windows cover go.
        watchRootChildren();
        input_.cover(window, receiver);
        applyInputHole(window);
    }

    void takeInput() override { input_.take(); }

    PanelRoom unlistedPanels() override {
        if (!windowManager_) windowManager_ = windowManagerName();
        return unlistedPanelRoom(onXWayland(), *windowManager_);
    }
    std::vector<QRect> panels() override {
        const qreal dpr = qApp->devicePixelRatio();
        std::vector<QRect> out;
        for (const QRect& r : panels_.areas())
            out.emplace_back(QPoint(qRound(r.x() / dpr), qRound(r.y() / dpr)),
                             QSize(qRound(r.width() / dpr), qRound(r.height() / dpr)));
        return out;
    }

    std::optional<std::string> keyLabel(std::uint32_t keyCode) override {
        return keyboard_.label(keyCode);
    }
    void watchKeyboardLayout(std::function<void()> changed) override {
        keyboardChanged_ = std::move(changed);
    }
    ShortcutKeyAt shortcutKeyAt() override { return hotkeyKeyCodeForX11Keycode; }

    void flush() override { xcb_flush(c_); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
            case XCB_BUTTON_PRESS:
            case XCB_BUTTON_RELEASE:
            case XCB_MOTION_NOTIFY:
            case XCB_ENTER_NOTIFY:
            case XCB_LEAVE_NOTIFY:
                return input_.corePointerEvent(e);
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
                input_.otherEvent(reinterpret_cast<const xcb_key_press_event_t*>(e)->time, true);
                return false;
            case XCB_GE_GENERIC:
                if (xinputOpcode_ &&
                    reinterpret_cast<const xcb_ge_generic_event_t*>(e)->extension ==
                        *xinputOpcode_) {
                    // Every XInput 2 event has its device and time where a button press has.
                    const auto* x = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
                    input_.otherEvent(x->time, userInput(x->event_type));
                    pressFix_.follow(e);
                }
                return false;
            case XCB_CLIENT_MESSAGE:
                return input_.clientMessage(*reinterpret_cast<xcb_client_message_event_t*>(e));
            case XCB_EXPOSE:
                if (compositing_.handle(e)) return true;
                return shapes_.answersGrowth(*reinterpret_cast<const xcb_expose_event_t*>(e));
            case XCB_CONFIGURE_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                if (n->event == root_) input_.rootChildConfigured(*n);
                if (panels_.windowChanged(n->window)) panelsChanged();
                rootChildChanged(n->event);
                return false;
            }
            case XCB_MAP_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                if (n->event == root_) panels_.rootChildrenChanged();
                rootChildChanged(n->event);
                return false;
            }
            case XCB_UNMAP_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
                if (panels_.windowChanged(n->window)) panelsChanged();
                panelMayHaveChanged(n->event);
                return false;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
                if (panels_.windowChanged(n->window)) panelsChanged();
                panelMayHaveChanged(n->event);
                return false;
            }
            case XCB_PROPERTY_NOTIFY:
                if (panels_.windowChanged(
                        reinterpret_cast<const xcb_property_notify_event_t*>(e)->window))
                    panelsChanged();
                if (keyboard_.handle(e) && keyboardChanged_) keyboardChanged_();
                compositing_.handle(e);
                return false;
            case XCB_CIRCULATE_NOTIFY:
                rootChildChanged(reinterpret_cast<const xcb_circulate_notify_event_t*>(e)->event);
                return false;
            case XCB_REPARENT_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
                // Our tray icon docked: its event comes to the icon itself.
                panels_.rootChildrenChanged();
                if (n->event != root_) panelsChanged();
                rootChildChanged(n->event);
                return false;
            }
            default:
                if (keyboard_.handle(e) && keyboardChanged_) keyboardChanged_();
                compositing_.handle(e);
                return false;
        }
    }

private:
    // The window's own input shape leaves its hole out, and so does that of the input window
    // over it; a click-through window keeps the empty one Qt gave it.
    void applyInputHole(QWidget* window) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto it = holes_.find(id);
        const QRegion hole = it == holes_.end() ? QRegion() : it->second;
        if (const xcb_window_t above = input_.above(id); above != XCB_NONE) {
            // As large as any window: the input window follows its target's size by itself.
            xcb::setInputHole(c_, above, QSize(32767, 32767), hole);
        }
        const QWindow* handle = window->windowHandle();
        if (!handle || handle->flags().testFlag(Qt::WindowTransparentForInput)) return;
        if (it == holes_.end() && !holed_.contains(id)) return;
        const qreal dpr = window->devicePixelRatioF();
        xcb::setInputHole(c_, id, window->size() * dpr, hole);
        if (it == holes_.end()) {
            holed_.erase(id);
        } else {
            holed_.insert(id);
        }
    }

    // A compositing manager started or stopped, or KWin suspended or resumed compositing.
    void blendingMayHaveChanged() {
        if (!compositingChanged_) return;
        const bool now = compositingManagerRunning();
        if (now == blending_) return;
        blending_ = now;
        compositingChanged_(now);
    }

    // Structure events of the root's children: their stacking, and where the windows that input
    // windows cover go.
    void watchRootChildren() {
        if (watchingRoot_) return;
        watchingRoot_ = true;
        // The event mask is per client: keep what Qt selected on the root.
        xcb::Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
        const std::uint32_t mask =
            (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }

    // A child of the root went: a panel may have.
    void panelMayHaveChanged(xcb_window_t parent) {
        if (parent != root_) return;
        panels_.rootChildrenChanged();
        panelsChanged();
    }
    // A panel's window moved or changed inside its frame or the tray: the overlays' holes
    // follow at the next stacking check.
    void panelsChanged() { stacking_.rootChildrenChanged(); }

    void rootChildChanged(xcb_window_t parent) {
        if (parent != root_) return;
        shapes_.stackingChanged();
        stacking_.rootChildrenChanged();
    }

    // The name the window manager gives its check window; empty without one.
    std::string windowManagerName() {
        const auto property = [this](xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
            return xcb::Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, w, name, type, 0, 256), nullptr));
        };
        const auto check =
            property(root_, xcb::atom(c_, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
        if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4)
            return {};
        const auto w = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
        const auto name = property(w, xcb::atom(c_, "_NET_WM_NAME"), xcb::atom(c_, "UTF8_STRING"));
        if (!name || name->format != 8) return {};
        return {static_cast<const char*>(xcb_get_property_value(name.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
    }

    bool onXWayland() {
        // XWayland names its outputs XWAYLAND0, XWAYLAND1, …; newer ones announce an extension
        // of that name as well.
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (std::any_of(screens.begin(), screens.end(), [](const QScreen* s) {
                return s->name().startsWith(QLatin1String("XWAYLAND"));
            }))
            return true;
        if (!xwayland_) {
            const char name[] = "XWAYLAND";
            xcb::Reply<xcb_query_extension_reply_t> r(xcb_query_extension_reply(
                c_, xcb_query_extension(c_, sizeof name - 1, name), nullptr));
            xwayland_ = r && r->present;
        }
        return *xwayland_;
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    PointerTrail trail_;  // shared by the input windows' router and the press fix
    Stacking stacking_;
    Panels panels_;
    CompositingWatch compositing_;
    InputWindows input_;
    XWaylandPressFix pressFix_;
    ShapeGrowth shapes_;
    KWinCompositing kwin_{[this] { blendingMayHaveChanged(); }};
    xkb::KeyboardLayout keyboard_{c_};
    std::function<void()> keyboardChanged_;
    std::function<void(bool)> compositingChanged_;
    bool blending_ = true;  // translucent windows blend: as last told
    bool watchingRoot_ = false;
    std::optional<bool> xwayland_;              // whether the server is XWayland, once asked
    std::optional<std::string> windowManager_;  // its name, once asked
    std::optional<std::uint8_t> xinputOpcode_;
    std::map<xcb_window_t, QRegion> holes_;  // input holes by window, device pixels
    std::set<xcb_window_t> holed_;           // windows whose own input shape has a hole now
};

}  // namespace

std::unique_ptr<WindowSystem> createX11WindowSystem() {
    if (!xcb::connection()) return nullptr;
    return std::make_unique<X11WindowSystem>();
}

bool x11DisplayReachable() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace sv
