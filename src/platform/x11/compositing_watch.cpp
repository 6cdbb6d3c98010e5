#include "platform/x11/compositing_watch.h"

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
        if (version) selectionEvent_ = x->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    }
}

bool CompositingWatch::running() const {
    if (selection_ == XCB_ATOM_NONE) return false;
    xcb::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr));
    return owner && owner->owner != XCB_NONE;
}

void CompositingWatch::watch(std::function<void(bool)> changed) {
    if (!selectionEvent_) return;
    running_ = running();
    changed_ = std::move(changed);
    xcb_xfixes_select_selection_input(c_, root_, selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c_);
}

bool CompositingWatch::handle(const xcb_generic_event_t* e) {
    if (!selectionEvent_ || (e->response_type & 0x7f) != selectionEvent_) return false;
    const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
    if (n->selection == selection_ && changed_) {
        const bool now = running();
        if (now != running_) {
            running_ = now;
            changed_(now);
        }
    }
    return true;
}

}  // namespace sv
