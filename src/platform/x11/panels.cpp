#include "platform/x11/panels.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

using xcb::Reply;

bool isDock(xcb_connection_t* c, xcb_get_property_cookie_t cookie, xcb_atom_t dock) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
    if (!r || r->format != 32 || r->type != XCB_ATOM_ATOM) return false;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int count = xcb_get_property_value_length(r.get()) / 4;
    return std::find(types, types + count, dock) != types + count;
}

xcb_get_property_cookie_t windowType(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type) {
    return xcb_get_property(c, 0, w, type, XCB_ATOM_ATOM, 0, 32);
}

}  // namespace

const std::vector<QRect>& Panels::areas() {
    if (stale_) find();
    return areas_;
}

bool Panels::windowChanged(xcb_window_t w) {
    if (!windows_.contains(w)) return false;
    stale_ = true;
    return true;
}

void Panels::find() {
    stale_ = false;
    areas_.clear();
    const std::set<xcb_window_t> before = std::exchange(windows_, {});
    const xcb_atom_t typeAtom = xcb::atom(c_, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = xcb::atom(c_, "_NET_WM_WINDOW_TYPE_DOCK");
    // A window's area on the screen, border included; none unless it is shown.
    const auto shownArea = [this](xcb_window_t w) -> std::optional<QRect> {
        const auto attributes = xcb_get_window_attributes(c_, w);
        const auto geometry = xcb_get_geometry(c_, w);
        const auto at = xcb_translate_coordinates(c_, w, root_, 0, 0);
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c_, at, nullptr));
        if (!a || !g || !t || a->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
        const int b = g->border_width;
        return QRect(t->dst_x - b, t->dst_y - b, g->width + 2 * b, g->height + 2 * b);
    };

    // Dock windows: children of the root, or clients in a frame that is one.
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_property_cookie_t> types;
        for (int i = 0; i < count; ++i) {
            attributes.push_back(xcb_get_window_attributes(c_, children[i]));
            types.push_back(windowType(c_, children[i], typeAtom));
        }
        std::vector<xcb_window_t> docks, frames;
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c_, attributes[k], nullptr));
            const bool dockItself = isDock(c_, types[k], dock);
            // i3's frames are override-redirect windows: they count too.
            if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            (dockItself ? docks : frames).push_back(children[i]);
        }
        // The client sits a level or two below its frame (KWin wraps it once more).
        std::vector<std::pair<xcb_window_t, xcb_window_t>> level;  // (frame, window in it)
        for (xcb_window_t f : frames)
            level.emplace_back(f, f);
        for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
            std::vector<xcb_query_tree_cookie_t> inner;
            for (const auto& [frame, w] : level)
                inner.push_back(xcb_query_tree(c_, w));
            std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
            std::vector<xcb_get_property_cookie_t> nextTypes;
            for (std::size_t i = 0; i < level.size(); ++i) {
                Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c_, inner[i], nullptr));
                if (!t) continue;
                const xcb_window_t* in = xcb_query_tree_children(t.get());
                for (int j = 0; j < xcb_query_tree_children_length(t.get()); ++j) {
                    next.emplace_back(level[i].first, in[j]);
                    nextTypes.push_back(windowType(c_, in[j], typeAtom));
                }
            }
            level.clear();
            for (std::size_t i = 0; i < next.size(); ++i) {
                const xcb_window_t frame = next[i].first;
                if (!isDock(c_, nextTypes[i], dock)) {
                    level.push_back(next[i]);
                } else if (std::find(docks.begin(), docks.end(), frame) == docks.end()) {
                    docks.push_back(frame);
                }
            }
        }
        for (xcb_window_t d : docks) {
            windows_.insert(d);
            if (const auto area = shownArea(d)) areas_.push_back(*area);
        }
    }

    // The tray's own window, where it is one that shows.
    const std::string tray = "_NET_SYSTEM_TRAY_S" + std::to_string(xcb::screenNumber());
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c_, xcb_get_selection_owner(c_, xcb::atom(c_, tray.c_str())), nullptr));
    if (owner && owner->owner != XCB_WINDOW_NONE) {
        windows_.insert(owner->owner);
        if (const auto area = shownArea(owner->owner); area && area->width() > 1)
            areas_.push_back(*area);
    }

    // The window our tray icon is embedded in: the icon is ours, a top-level for Qt, with the
    // embedding's info on it and a parent that is not the root.
    const xcb_atom_t xembed = xcb::atom(c_, "_XEMBED_INFO");
    std::set<xcb_window_t> ours;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || !w->handle()) continue;
        const auto id = static_cast<xcb_window_t>(w->winId());
        Reply<xcb_get_property_reply_t> info(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, id, xembed, XCB_GET_PROPERTY_TYPE_ANY, 0, 2), nullptr));
        if (!info || info->type == XCB_NONE) continue;
        Reply<xcb_query_tree_reply_t> up(xcb_query_tree_reply(c_, xcb_query_tree(c_, id), nullptr));
        if (!up || up->parent == root_ || up->parent == XCB_WINDOW_NONE) continue;
        // Qt selects the icon's own events; the mask is per client, so it stays as it is.
        ours.insert(id);
        windows_.insert(id);
        windows_.insert(up->parent);
        if (const auto area = shownArea(up->parent)) areas_.push_back(*area);
    }

    // Their moves and changes inside the frames and the tray, which the root does not report.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (xcb_window_t w : windows_) {
        if (!before.contains(w) && !ours.contains(w))
            xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
    }
}

}  // namespace sv
