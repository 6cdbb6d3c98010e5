#include <xcb/shape.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_system.h"
#include "platform/xcb_util.h"

namespace sv {

namespace {

using xcb::atom;
using xcb::connection;
using xcb::Reply;
using xcb::rootWindow;

// The ancestor of `w` that is a direct child of the root: the window itself for override-redirect
// windows, the window manager's frame for managed ones.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w, xcb_window_t root) {
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree) return w;
        if (tree->parent == root || tree->parent == XCB_NONE) return w;
        w = tree->parent;
    }
    return w;
}

struct Level {
    xcb_window_t client;   // the program's own window
    xcb_window_t top;      // what sits among the root's children: the client or its frame
    bool managed = false;  // a window manager decides where its frame goes
};

// Asks the window manager to raise a managed window: as a pager would (source 2), which window
// managers honour without focus-stealing checks, and as a plain configure request for those that
// ignore the message.
void requestRaise(xcb_connection_t* c, xcb_window_t root, xcb_window_t client) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = atom(c, "_NET_RESTACK_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_WINDOW_NONE;
    message.data.data32[2] = XCB_STACK_MODE_ABOVE;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, client, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void stackNextTo(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling, std::uint32_t mode) {
    const std::uint32_t values[] = {sibling, mode};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

// Windows the window manager does not manage: our override-redirect chrome and Qt's popups.
bool overrideRedirect(const QWidget* w) {
    return (w->windowFlags() & Qt::X11BypassWindowManagerHint) || w->windowType() == Qt::Popup ||
           w->windowType() == Qt::ToolTip;
}

void keepOnTop(const std::vector<QWidget*>& levelOrder) {
    xcb_connection_t* c = connection();
    if (!c || levelOrder.empty()) return;
    const xcb_window_t root = rootWindow(c);

    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    const std::vector<xcb_window_t> stack(children, children + count);  // bottom to top

    // Only override-redirect windows can be restacked directly: the window manager intercepts
    // requests for the windows it manages and their frames. The last managed one is the anchor.
    std::vector<Level> levels;
    std::optional<std::size_t> anchor;
    for (QWidget* w : levelOrder) {
        if (!w || !w->isVisible() || !w->windowHandle()) continue;
        const auto id = static_cast<xcb_window_t>(w->winId());
        // Override-redirect windows are children of the root; a managed one sits in a frame.
        const bool child = std::find(stack.begin(), stack.end(), id) != stack.end();
        levels.push_back({id, child ? id : topLevelOf(c, id, root), !overrideRedirect(w)});
        if (levels.back().managed) anchor = levels.size() - 1;
    }
    if (levels.empty() || levels.size() > stack.size()) return;

    // The last entries of the stack must be ours, in our order.
    const auto runAt = [&](std::vector<xcb_window_t>::const_iterator at) {
        return std::equal(levels.begin(), levels.end(), at,
                          [](const Level& l, xcb_window_t w) { return l.top == w; });
    };
    if (runAt(stack.end() - static_cast<std::ptrdiff_t>(levels.size()))) return;

    if (!anchor) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        for (const Level& l : levels)
            xcb_configure_window(c, l.top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(c);
        return;
    }

    // Ours below the anchor go right below it in order, ours above it right above it, and the
    // window manager is asked to raise its frame. When the frame moves, the next check puts the
    // rest next to it again.
    const auto run = std::search(stack.begin(), stack.end(), levels.begin(), levels.end(),
                                 [](xcb_window_t w, const Level& l) { return w == l.top; });
    if (run == stack.end()) {
        for (std::size_t i = *anchor; i-- > 0;) {
            if (!levels[i].managed)
                stackNextTo(c, levels[i].top, levels[i + 1].top, XCB_STACK_MODE_BELOW);
        }
        for (std::size_t i = *anchor + 1; i < levels.size(); ++i) {
            if (!levels[i].managed)
                stackNextTo(c, levels[i].top, levels[i - 1].top, XCB_STACK_MODE_ABOVE);
        }
    }
    // At most once a second: a window manager that keeps something above the frame answers each
    // request with a restack, which would bring us back here at once.
    static QElapsedTimer lastRequest;
    if (!lastRequest.isValid() || lastRequest.elapsed() > 1000) {
        requestRaise(c, root, levels[*anchor].client);
        lastRequest.start();
    }
    xcb_flush(c);
}

void setInputRegion(QWidget* window, const QRegion& logicalRegion) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const qreal dpr = window->devicePixelRatioF();
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : logicalRegion) {
        const QRect d(QPoint(qRound(r.x() * dpr), qRound(r.y() * dpr)),
                      QSize(qRound(r.width() * dpr), qRound(r.height() * dpr)));
        rects.push_back({static_cast<int16_t>(d.x()), static_cast<int16_t>(d.y()),
                         static_cast<uint16_t>(d.width()), static_cast<uint16_t>(d.height())});
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         static_cast<xcb_window_t>(window->winId()), 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(c);
}

bool compositingManagerRunning() {
    xcb_connection_t* c = connection();
    if (!c) return true;
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const std::string d(display);
        const auto dot = d.rfind('.');
        const auto colon = d.rfind(':');
        if (dot != std::string::npos && colon != std::string::npos && dot > colon)
            screen = std::atoi(d.c_str() + dot + 1);
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

void skipTaskbar(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    // Keep what is there (Qt puts "above" here for stay-on-top windows).
    Reply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (current && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        atoms.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atom(c, name);
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void offerOnlyMoveAndClose(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    // Motif window-manager hints, which every common window manager reads.
    constexpr std::uint32_t functionsFlag = 1, decorationsFlag = 2;
    constexpr std::uint32_t move = 4, close = 32;
    constexpr std::uint32_t border = 2, title = 8, menu = 16;
    const std::uint32_t hints[5] = {functionsFlag | decorationsFlag, move | close,
                                    border | title | menu, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(c);
}

void clearBackground(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const std::uint32_t transparent = 0;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window->winId()), XCB_CW_BACK_PIXEL,
                                 &transparent);
    xcb_flush(c);
}

// Reports changes of the root's children: windows mapped, raised, lowered, moved or restacked.
class StackingWatch final : public QAbstractNativeEventFilter {
public:
    StackingWatch(xcb_connection_t* c, xcb_window_t root, std::function<void()> changed)
        : root_(root), changed_(std::move(changed)) {
        // The event mask is per client: keep what Qt selected on the root.
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
        const std::uint32_t mask =
            (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StackingWatch() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    StackingWatch(const StackingWatch&) = delete;
    StackingWatch& operator=(const StackingWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t parent = XCB_WINDOW_NONE;
        switch (e->response_type & 0x7f) {
            case XCB_CONFIGURE_NOTIFY:
                parent = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->event;
                break;
            case XCB_MAP_NOTIFY:
                parent = reinterpret_cast<const xcb_map_notify_event_t*>(e)->event;
                break;
            case XCB_CIRCULATE_NOTIFY:
                parent = reinterpret_cast<const xcb_circulate_notify_event_t*>(e)->event;
                break;
            case XCB_REPARENT_NOTIFY:
                parent = reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->event;
                break;
            default:
                return false;
        }
        if (parent == root_) changed_();
        return false;
    }

private:
    xcb_window_t root_;
    std::function<void()> changed_;
};

class X11WindowSystem final : public WindowSystem {
public:
    void watchStacking(std::function<void()> changed) override {
        watch_ = std::make_unique<StackingWatch>(connection(), rootWindow(connection()),
                                                 std::move(changed));
    }
    void prepareChrome(QWidget* window) override { clearBackground(window); }
    void prepareToolWindow(QWidget* window) override {
        skipTaskbar(window);
        offerOnlyMoveAndClose(window);
    }
    void keepOnTop(const std::vector<QWidget*>& levelOrder) override { sv::keepOnTop(levelOrder); }
    void setInputRegion(QWidget* window, const QRegion& logicalRegion) override {
        sv::setInputRegion(window, logicalRegion);
    }
    bool compositingManagerRunning() override { return sv::compositingManagerRunning(); }
    void flush() override { xcb_flush(connection()); }

private:
    std::unique_ptr<StackingWatch> watch_;
};

}  // namespace

std::unique_ptr<WindowSystem> createX11WindowSystem() {
    if (!connection()) return nullptr;
    return std::make_unique<X11WindowSystem>();
}

WindowSystem& WindowSystem::instance() {
    static const std::unique_ptr<WindowSystem> chosen = []() -> std::unique_ptr<WindowSystem> {
        if (auto x11 = createX11WindowSystem()) return x11;
        return std::make_unique<NullWindowSystem>();
    }();
    return *chosen;
}

Qt::WindowFlags WindowSystem::chromeWindowFlags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint |
           Qt::NoDropShadowWindowHint;
}

bool WindowSystem::displayReachable() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace sv
