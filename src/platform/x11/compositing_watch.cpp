/*
 * Tells whether a compositing manager is at work from two signs: an owner of the screen's
 * selection, and a pixmap that can be named for a small probe window. Watching records the current
 * answer and subscribes to selection events. Selection events and exposures of the probe lead to a
 * fresh check, which calls the watcher only when the answer differs from the recorded one.
 */
#include "platform/x11/compositing_watch.h"

#include <xcb/composite.h>
#include <xcb/xfixes.h>

#include <string>

#include "platform/x11/xcb_util.h"

namespace sv {

CompositingWatch::CompositingWatch(xcb_connection_t* c, xcb_window_t root)
    : c_(c),
      root_(root),
      selection_(xcb::atom(c, ("_NET_WM_CM_S" + std::to_string(xcb::screenNumber())).c_str())) {
    if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(c_, &xcb_xfixes_id);
        x && x->present) {
        xcb::Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            c_, xcb_xfixes_query_version(c_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        // Stays zero without a usable XFixes, and watch and handle take that as having no
        // selection events.
        if (version) selectionEvent_ = x->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    }
    if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(c_, &xcb_composite_id);
        x && x->present) {
        // NameWindowPixmap needs version 0.2.
        xcb::Reply<xcb_composite_query_version_reply_t> version(
            xcb_composite_query_version_reply(c_, xcb_composite_query_version(c_, 0, 4), nullptr));
        composite_ = version && (version->major_version > 0 || version->minor_version >= 2);
    }
}

CompositingWatch::~CompositingWatch() {
    dropProbe();
}

bool CompositingWatch::selectionOwned() const {
    if (selection_ == XCB_ATOM_NONE) return false;
    xcb::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr));
    return owner && owner->owner != XCB_NONE;
}

bool CompositingWatch::running() {
    if (!selectionOwned()) {
        dropProbe();
        return false;
    }
    // With a trusted selection the probe is never created.
    return trustSelection_ || redirected();
}

bool CompositingWatch::redirected() {
    // Nothing composites without the extension; an old server that cannot tell is believed.
    if (!composite_) return true;
    if (probe_ == XCB_WINDOW_NONE) {
        // Off the screen, so that no one sees it even while nothing composites; it hears of its
        // exposure, which the server sends as it redirects the window.
        probe_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE};
        // Override-redirect keeps the window manager from placing the probe on the screen or
        // framing it.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe_, root_, -16, -16, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, probe_);
    }
    // Only a redirected window has a pixmap of its own to name.
    const xcb_pixmap_t pixmap = xcb_generate_id(c_);
    // The check waits for the server, which also sends out the creation and mapping queued above.
    // On an error no pixmap came to exist under this id, so there is nothing to free, and the
    // probe stays to hear its exposure.
    const xcb::Reply<xcb_generic_error_t> error(
        xcb_request_check(c_, xcb_composite_name_window_pixmap_checked(c_, probe_, pixmap)));
    if (error) return false;
    xcb_free_pixmap(c_, pixmap);
    dropProbe();
    return true;
}

void CompositingWatch::dropProbe() {
    if (probe_ == XCB_WINDOW_NONE) return;
    xcb_destroy_window(c_, probe_);
    xcb_flush(c_);
    probe_ = XCB_WINDOW_NONE;
}

void CompositingWatch::watch(std::function<void(bool)> changed) {
    if (!selectionEvent_) return;
    // Sets the answer that recheck compares with. If the selection is owned but nothing is
    // redirected yet, this also leaves the probe mapped, whose exposure then brings the news.
    running_ = running();
    changed_ = std::move(changed);
    xcb_xfixes_select_selection_input(c_, root_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c_);
}

void CompositingWatch::recheck() {
    if (!changed_) return;
    const bool now = running();
    if (now == running_) return;
    // Stored before the call, so that a recheck from within the watcher compares with the new
    // answer.
    running_ = now;
    changed_(now);
}

bool CompositingWatch::handle(const xcb_generic_event_t* e) {
    // The top bit only marks events sent by another client.
    const auto type = e->response_type & 0x7f;
    if (type == XCB_EXPOSE) {
        const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
        // Exposures of other windows are left to the caller.
        if (probe_ == XCB_WINDOW_NONE || x->window != probe_) return false;
        recheck();
        return true;
    }
    if (!selectionEvent_ || type != selectionEvent_) return false;
    const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
    if (n->selection == selection_) recheck();
    return true;
}

}  // namespace sv
