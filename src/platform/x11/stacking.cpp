#include "platform/x11/stacking.h"

#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

using xcb::atom;
using xcb::Reply;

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

// Windows the window manager does not manage: our override-redirect chrome and Qt's popups.
bool overrideRedirect(const QWidget* w) {
    return (w->windowFlags() & Qt::X11BypassWindowManagerHint) || w->windowType() == Qt::Popup ||
           w->windowType() == Qt::ToolTip;
}

void restack(xcb_connection_t* c, xcb_window_t root, const std::vector<QWidget*>& levelOrder,
             const std::function<xcb_window_t(xcb_window_t)>& aboveOf, RestackGuard& guard) {
    if (levelOrder.empty()) return;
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
        if (const xcb_window_t above = aboveOf(id)) levels.push_back({above, above});
    }
    if (levels.empty() || levels.size() > stack.size()) return;

    // The last entries of the stack must be ours, in our order.
    const auto runAt = [&](std::vector<xcb_window_t>::const_iterator at) {
        return std::equal(levels.begin(), levels.end(), at,
                          [](const Level& l, xcb_window_t w) { return l.top == w; });
    };
    if (runAt(stack.end() - static_cast<std::ptrdiff_t>(levels.size()))) return;
    std::vector<xcb_window_t> wanted;
    for (const Level& l : levels)
        wanted.push_back(l.top);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    // Not while a window manager undoes each restack at once: that would only loop.
    if (!guard.restack(stack, wanted, now)) return;

    if (!anchor) {
        // From the top down: the highest goes on top, each next one right below the one before.
        // Raised from the bottom up instead, a lower level (an overlay's input window) would be
        // above a higher one (the toolbar) between two requests, and a click the server takes
        // then would land on the canvas rather than the button.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, levels.back().top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        for (std::size_t i = levels.size() - 1; i-- > 0;)
            xcb::stackNextTo(c, levels[i].top, levels[i + 1].top, XCB_STACK_MODE_BELOW);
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
                xcb::stackNextTo(c, levels[i].top, levels[i + 1].top, XCB_STACK_MODE_BELOW);
        }
        for (std::size_t i = *anchor + 1; i < levels.size(); ++i) {
            if (!levels[i].managed)
                xcb::stackNextTo(c, levels[i].top, levels[i - 1].top, XCB_STACK_MODE_ABOVE);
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

}  // namespace

void Stacking::keepOnTop(const std::vector<QWidget*>& levelOrder,
                         const std::function<xcb_window_t(xcb_window_t)>& above) {
    // Checking costs a round trip, which waits behind everything the server has to do. While
    // the root reports no change of its children and our windows are the same, the order
    // found right last time still is.
    std::vector<xcb_window_t> ids;
    for (QWidget* w : levelOrder)
        ids.push_back(w && w->isVisible() ? static_cast<xcb_window_t>(w->winId()) : XCB_NONE);
    if (changed_ && !moved_ && ids == lastOrder_) return;
    moved_ = false;
    lastOrder_ = std::move(ids);
    restack(c_, root_, levelOrder, above, guard_);
}

void Stacking::rootChildrenChanged() {
    moved_ = true;
    if (changed_) changed_();
}

}  // namespace sv
