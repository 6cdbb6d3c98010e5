#include <xcb/render.h>
#include <xcb/shape.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/x11/input_inbox.h"
#include "platform/x11/pointer_trail.h"
#include "platform/window_system.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11/x11_draw_ahead.h"
#include "platform/x11/xcb_util.h"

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

// `catcherOf` gives the input window right above a window of ours, or none.
void keepOnTop(const std::vector<QWidget*>& levelOrder,
               const std::function<xcb_window_t(xcb_window_t)>& catcherOf) {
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
        if (const xcb_window_t catcher = catcherOf(id)) levels.push_back({catcher, catcher});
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

// The selection a compositing manager of our X screen owns.
xcb_atom_t compositingSelection(xcb_connection_t* c) {
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const std::string d(display);
        const auto dot = d.rfind('.');
        const auto colon = d.rfind(':');
        if (dot != std::string::npos && colon != std::string::npos && dot > colon)
            screen = std::atoi(d.c_str() + dot + 1);
    }
    return atom(c, ("_NET_WM_CM_S" + std::to_string(screen)).c_str());
}

bool compositingManagerRunning(xcb_connection_t* c) {
    const xcb_atom_t selection = compositingSelection(c);
    if (selection == XCB_ATOM_NONE) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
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

// ---- cursors ---------------------------------------------------------------------------------

// The 32-bit ARGB picture format of the server, or none.
xcb_render_pictformat_t argbFormat(xcb_connection_t* c) {
    Reply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats) return XCB_NONE;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem;
         xcb_render_pictforminfo_next(&it)) {
        const xcb_render_pictforminfo_t& f = *it.data;
        if (f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == 32 && f.direct.alpha_mask == 0xff &&
            f.direct.alpha_shift == 24 && f.direct.red_shift == 16 && f.direct.green_shift == 8 &&
            f.direct.blue_shift == 0)
            return f.id;
    }
    return XCB_NONE;
}

// An X cursor that looks like `cursor`: its image for an image cursor, the core font's crosshair
// or arrow otherwise.
xcb_cursor_t makeXCursor(xcb_connection_t* c, xcb_window_t root, const QCursor& cursor) {
    const xcb_cursor_t id = xcb_generate_id(c);
    const QPixmap pixmap = cursor.pixmap();
    const xcb_render_pictformat_t format =
        cursor.shape() == Qt::BitmapCursor && !pixmap.isNull() ? argbFormat(c) : XCB_NONE;
    const bool littleEndianServer = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (format != XCB_NONE && littleEndianServer && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const qreal dpr = pixmap.devicePixelRatio();
        const xcb_pixmap_t pix = xcb_generate_id(c);
        xcb_create_pixmap(c, 32, pix, root, static_cast<uint16_t>(image.width()),
                          static_cast<uint16_t>(image.height()));
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pix, 0, nullptr);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pix, gc, static_cast<uint16_t>(image.width()),
                      static_cast<uint16_t>(image.height()), 0, 0, 0, 32,
                      static_cast<uint32_t>(image.sizeInBytes()), image.constBits());
        const xcb_render_picture_t picture = xcb_generate_id(c);
        xcb_render_create_picture(c, picture, pix, format, 0, nullptr);
        xcb_render_create_cursor(c, id, picture,
                                 static_cast<uint16_t>(qRound(cursor.hotSpot().x() * dpr)),
                                 static_cast<uint16_t>(qRound(cursor.hotSpot().y() * dpr)));
        xcb_render_free_picture(c, picture);
        xcb_free_gc(c, gc);
        xcb_free_pixmap(c, pix);
        return id;
    }
    // Glyphs of the core "cursor" font: crosshair and left_ptr, each followed by its mask.
    const uint16_t glyph = cursor.shape() == Qt::CrossCursor ? 34 : 68;
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    xcb_create_glyph_cursor(c, id, font, font, glyph, glyph + 1, 0, 0, 0, 0xffff, 0xffff, 0xffff);
    xcb_close_font(c, font);
    return id;
}

// ---- the X11 back end ------------------------------------------------------------------------

// A press, release or motion from the fields core events share.
PointerEvent corePointerEvent(PointerEvent::Kind kind, xcb_window_t window, int16_t rootX,
                              int16_t rootY, std::uint32_t button, std::uint16_t state,
                              xcb_timestamp_t time) {
    return {kind,
            window,
            QPoint(rootX, rootY),
            button,
            (state & XCB_BUTTON_MASK_1) != 0,
            (state & XCB_BUTTON_MASK_2) != 0,
            (state & XCB_BUTTON_MASK_3) != 0,
            state,
            time};
}

// Reads a core pointer event; false for any other event.
bool readCorePointerEvent(const xcb_generic_event_t* e, PointerEvent& out) {
    switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
            const bool press = (e->response_type & 0x7f) == XCB_BUTTON_PRESS;
            out = corePointerEvent(press ? PointerEvent::Kind::press : PointerEvent::Kind::release,
                                   b->event, b->root_x, b->root_y, b->detail, b->state, b->time);
            return true;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
            out = corePointerEvent(PointerEvent::Kind::motion, m->event, m->root_x, m->root_y, 0,
                                   m->state, m->time);
            return true;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto* c = reinterpret_cast<const xcb_enter_notify_event_t*>(e);
            out = {};
            out.kind = (e->response_type & 0x7f) == XCB_ENTER_NOTIFY ? PointerEvent::Kind::enter
                                                                     : PointerEvent::Kind::leave;
            out.window = c->event;
            out.root = QPoint(c->root_x, c->root_y);
            out.time = c->time;
            return true;
        }
        default:
            return false;
    }
}

Qt::MouseButtons buttonsHeld(const PointerEvent& e) {
    Qt::MouseButtons b;
    if (e.leftHeld) b |= Qt::LeftButton;
    if (e.middleHeld) b |= Qt::MiddleButton;
    if (e.rightHeld) b |= Qt::RightButton;
    return b;
}

Qt::KeyboardModifiers modifiersOf(uint16_t state) {
    Qt::KeyboardModifiers m;
    if (state & XCB_MOD_MASK_SHIFT) m |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_CONTROL) m |= Qt::ControlModifier;
    if (state & XCB_MOD_MASK_1) m |= Qt::AltModifier;
    if (state & XCB_MOD_MASK_4) m |= Qt::MetaModifier;
    return m;
}

Qt::MouseButton buttonOf(std::uint32_t detail) {
    switch (detail) {
        case 1:
            return Qt::LeftButton;
        case 2:
            return Qt::MiddleButton;
        case 3:
            return Qt::RightButton;
        case 8:
            return Qt::BackButton;
        case 9:
            return Qt::ForwardButton;
        default:
            return Qt::NoButton;  // the wheel
    }
}

class X11WindowSystem final : public WindowSystem,
                              public QObject,
                              public QAbstractNativeEventFilter {
public:
    X11WindowSystem() : c_(connection()), root_(rootWindow(c_)) {
        if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(c_, &xcb_xfixes_id);
            x && x->present) {
            Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
                c_,
                xcb_xfixes_query_version(c_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
                nullptr));
            if (version) xfixesEvent_ = x->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        }
        if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(c_, &xcb_input_id);
            x && x->present)
            xinputOpcode_ = x->major_opcode;
        QCoreApplication::instance()->installNativeEventFilter(this);
        growthPoll_.setInterval(4);
        QObject::connect(&growthPoll_, &QTimer::timeout, this, [this] { sendWaitingGrowth(); });
        aheadTick_.setInterval(250);
        QObject::connect(&aheadTick_, &QTimer::timeout, this, [this] { tendDrawingAhead(); });
    }
    ~X11WindowSystem() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        delete inNotifier_;
        if (in_) xcb_disconnect(in_);
    }

    void watchStacking(std::function<void()> changed) override {
        watchRootChildren();
        stackingChanged_ = std::move(changed);
    }

    void watchCompositing(std::function<void(bool)> changed) override {
        if (!xfixesEvent_) return;
        compositing_ = sv::compositingManagerRunning(c_);
        compositingChanged_ = std::move(changed);
        xcb_xfixes_select_selection_input(
            c_, root_, compositingSelection(c_),
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(c_);
    }

    void prepareChrome(QWidget* window) override { clearBackground(window); }
    void prepareToolWindow(QWidget* window) override {
        skipTaskbar(window);
        offerOnlyMoveAndClose(window);
    }
    void keepOnTop(const std::vector<QWidget*>& levelOrder) override {
        // Checking costs a round trip, which waits behind everything the server has to do. While
        // the root reports no change of its children and our windows are the same, the order
        // found right last time still is.
        std::vector<xcb_window_t> ids;
        for (QWidget* w : levelOrder)
            ids.push_back(w && w->isVisible() ? static_cast<xcb_window_t>(w->winId()) : XCB_NONE);
        if (stackingChanged_ && !stackingMoved_ && ids == lastOrder_) return;
        stackingMoved_ = false;
        lastOrder_ = std::move(ids);
        sv::keepOnTop(levelOrder, [this](xcb_window_t w) {
            const auto it = catchers_.find(w);
            return it == catchers_.end() ? xcb_window_t(XCB_NONE) : it->second.window;
        });
    }
    void setInputRegion(QWidget* window, const QRegion& logicalRegion) override {
        sv::setInputRegion(window, logicalRegion);
    }
    bool compositingManagerRunning() override { return sv::compositingManagerRunning(c_); }

    void setShaped(QWidget* window, bool on) override {
        const auto w = static_cast<xcb_window_t>(window->winId());
        // Either way the window starts again from what it paints: nothing drawn ahead joins it.
        if (const auto it = ahead_.find(w); it != ahead_.end()) it->second->discard();
        if (on) {
            shaped_.insert(w);
            xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                                 XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, 0, nullptr);
            // Where the shape grows, what was on screen stays until the window's pixels
            // arrive, rather than the background flashing first.
            const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
            xcb_change_window_attributes(c_, w, XCB_CW_BACK_PIXMAP, &none);
        } else {
            shaped_.erase(w);
            grown_.erase(w);
            if (const auto it = growth_.find(w); it != growth_.end()) {
                if (it->second.fence) xcb_discard_reply(c_, *it->second.fence);
                growth_.erase(it);
            }
            xcb_shape_mask(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_PIXMAP_NONE);
            const std::uint32_t transparent = 0;
            xcb_change_window_attributes(c_, w, XCB_CW_BACK_PIXEL, &transparent);
        }
        xcb_flush(c_);
    }

    void reshape(QWidget* window, const std::vector<QRect>& removed,
                 const std::vector<QRect>& added, const QImage& pixels) override {
        const auto w = static_cast<xcb_window_t>(window->winId());
        Growth& g = growth_[w];
        DrawAhead* ahead = drawingAhead(window, w);
        const auto drawnAhead = ahead_.find(w);
        const std::vector<QRect> leaving =
            drawnAhead == ahead_.end() ? removed : drawnAhead->second->retract(removed);
        if (!leaving.empty()) {
            // Pixels that turned transparent must leave the shape now or they show black; what
            // still waits to be added goes first, so that the requests keep their order.
            sendPending(w, g);
            sendRectangles(w, XCB_SHAPE_SO_SUBTRACT, leaving);
        }
        if (added.empty()) return;
        if (ahead && ahead->draw(added, pixels, catchers_.find(w)->second.origin)) {
            if (!aheadTick_.isActive()) aheadTick_.start();
            return;
        }
        if (const auto it = ahead_.find(w); it != ahead_.end() && !it->second->empty()) {
            // Drawing paused: what was drawn ahead joins the shape in the same change.
            settleDrawnAhead(w, added);
            return;
        }
        // Every change of a shape costs the server in proportion to the whole shape: with much
        // ink a frame's change can take longer than a frame. Then the pixels wait and go together
        // once the server is through with the last change, rather than piling up behind it.
        if (busy(g)) {
            g.pending.insert(g.pending.end(), added.begin(), added.end());
            if (!growthPoll_.isActive()) growthPoll_.start();
            return;
        }
        // The server answers a growing shape with expose events; the pixels painted just now go
        // out right after this, so those events would only have them sent twice.
        grown_[w] = sendRectangles(w, XCB_SHAPE_SO_UNION, added);
        g.fence = xcb_get_input_focus(c_).sequence;
    }

    void catchPointer(QWidget* window, QWidget* receiver, bool on) override {
        const auto target = static_cast<xcb_window_t>(window->winId());
        auto it = catchers_.find(target);
        if (!on) {
            if (it == catchers_.end()) return;
            window->removeEventFilter(this);
            if (it->second.receiver) it->second.receiver->removeEventFilter(this);
            xcb_destroy_window(c_, it->second.window);
            if (it->second.cursor != XCB_NONE) xcb_free_cursor(c_, it->second.cursor);
            if (gesture_ && gesture_->catcher == it->second.window) gesture_.reset();
            if (held_ == it->second.window) held_ = XCB_NONE;
            catchers_.erase(it);
            xcb_flush(c_);
            pace();
            return;
        }
        if (it != catchers_.end()) return;
        // XWayland finds the X window under the pointer only within the surface the compositor
        // gave the pointer to, and an input-only window has none: it reports made-up crossings
        // and clicks at the screen's corner there. The overlay takes its own input, as shaping
        // never happens under a Wayland compositor.
        if (onXWayland() && !shaped_.count(target)) return;
        watchRootChildren();
        openInput();
        Catcher& k = catchers_[target];
        k.target = window;
        k.receiver = receiver ? receiver : window;
        // Made by the connection that reads its events, with them selected from the start: no
        // press can come between its mapping and its selection. Qt's connection may name it once
        // the server has made it.
        xcb_connection_t* maker = in_ ? in_ : c_;
        k.window = xcb_generate_id(maker);
        const std::uint32_t values[] = {1, catcherEvents};
        xcb_create_window(maker, 0, k.window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                          values);
        if (in_) {
            Reply<xcb_get_input_focus_reply_t>(
                xcb_get_input_focus_reply(in_, xcb_get_input_focus(in_), nullptr));
            // Waiting for the reply may have read events that no notifier will tell of.
            takeSoon();
        }
        const char title[] = "Sketchveil input";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, k.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, sizeof title - 1, title);
        window->installEventFilter(this);
        k.receiver->installEventFilter(this);
        followGeometry(k);
        followCursor(k);
        xcb_map_window(c_, k.window);
        stackNextTo(c_, k.window, target, XCB_STACK_MODE_ABOVE);
        xcb_flush(c_);
    }

    void takeInput() override {
        if (!in_) return;
        readInput();
        handOut(std::nullopt, std::nullopt, false);
        pace();
    }

    bool panelsMayBeUnlisted() override { return onXWayland(); }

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
            Reply<xcb_query_extension_reply_t> r(xcb_query_extension_reply(
                c_, xcb_query_extension(c_, sizeof name - 1, name), nullptr));
            xwayland_ = r && r->present;
        }
        return *xwayland_;
    }

    void flush() override { xcb_flush(c_); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = e->response_type & 0x7f;
        switch (type) {
            case XCB_BUTTON_PRESS:
            case XCB_BUTTON_RELEASE:
            case XCB_MOTION_NOTIFY:
            case XCB_ENTER_NOTIFY:
            case XCB_LEAVE_NOTIFY: {
                PointerEvent p;
                if (!readCorePointerEvent(e, p) || !catcherWindow(p.window)) {
                    catchUp(p.time, p.kind != PointerEvent::Kind::enter &&
                                        p.kind != PointerEvent::Kind::leave);
                    deliverWaiting();
                    return false;
                }
                queuePointer(p);
                return true;
            }
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
                catchUp(reinterpret_cast<const xcb_key_press_event_t*>(e)->time, true);
                deliverWaiting();
                return false;
            case XCB_GE_GENERIC:
                if (xinputOpcode_ &&
                    reinterpret_cast<const xcb_ge_generic_event_t*>(e)->extension ==
                        *xinputOpcode_) {
                    // Every XInput 2 event has its device and time where a button press has.
                    const auto* x = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
                    catchUp(x->time, userInput(x->event_type));
                    deliverWaiting();
                    followPointer(static_cast<xcb_generic_event_t*>(message));
                }
                return false;
            case XCB_CLIENT_MESSAGE: {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (!in_ || m->window != marker_ || m->type != markerAtom_) return false;
                inbox_.markerBack(m->data.data32[0]);
                readInput();
                handOut(std::nullopt, std::nullopt, true);
                pace();
                return true;
            }
            case XCB_EXPOSE: {
                const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
                const auto it = grown_.find(x->window);
                return it != grown_.end() && x->sequence == (it->second & 0xffff);
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                if (n->event == root_) configured(*n);
                return rootChildChanged(n->event);
            }
            case XCB_MAP_NOTIFY:
                return rootChildChanged(reinterpret_cast<const xcb_map_notify_event_t*>(e)->event);
            case XCB_CIRCULATE_NOTIFY:
                return rootChildChanged(
                    reinterpret_cast<const xcb_circulate_notify_event_t*>(e)->event);
            case XCB_REPARENT_NOTIFY:
                return rootChildChanged(
                    reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->event);
            default:
                break;
        }
        if (xfixesEvent_ && type == xfixesEvent_) {
            const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
            if (n->selection == compositingSelection(c_) && compositingChanged_) {
                const bool running = sv::compositingManagerRunning(c_);
                if (running != compositing_) {
                    compositing_ = running;
                    compositingChanged_(running);
                }
            }
        }
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::Hide) {
            // Gone from the screen: what was drawn ahead for it joins its shape for when it
            // shows again, and the windows below repaint over it.
            for (auto& [w, ahead] : ahead_) {
                const auto it = catchers_.find(w);
                if (it == catchers_.end() || it->second.target != watched || ahead->empty())
                    continue;
                const std::vector<QRect> drawn = ahead->drawn();
                ahead->discard();
                sendRectangles(w, XCB_SHAPE_SO_UNION, drawn);
            }
            xcb_flush(c_);
            return false;
        }
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::CursorChange) return false;
        for (auto& [target, k] : catchers_) {
            if (t == QEvent::CursorChange && watched == k.receiver) followCursor(k);
            if (t != QEvent::CursorChange && watched == k.target) followGeometry(k);
        }
        xcb_flush(c_);
        return false;
    }

protected:
    void customEvent(QEvent* event) override {
        if (event->type() == deliverEvent) deliverWaiting();
    }

private:
    static constexpr QEvent::Type deliverEvent = QEvent::User;

    // Qt queues the input of its own windows and hands it out once it has read what arrived
    // together; input windows' events wait in the same way, so that a click on the toolbar and
    // the drag that follows it reach their widgets in the order they happened. What waits goes
    // before any later input Qt reads, and after what Qt read before it.
    void queuePointer(const PointerEvent& e) {
        if (waiting_.empty()) QCoreApplication::postEvent(this, new QEvent(deliverEvent));
        waiting_.push_back(e);
    }

    void deliverWaiting() {
        if (waiting_.empty()) return;
        std::vector<PointerEvent> now;
        now.swap(waiting_);
        for (const PointerEvent& e : now)
            pointerEvent(e);
        pace();
    }

    // ---- the input connection ----
    //
    // The input windows' events come on a connection of their own, which nothing else reads:
    // during a drag they wait in its socket and are taken once a frame, instead of waking Qt's
    // reading thread and then the main thread for every move. The inbox keeps them in order
    // with Qt's input: a click on the toolbar that picks a tool goes before the press that
    // draws with it, and a stroke before the key pressed after it.

    static constexpr std::uint32_t catcherEvents =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;

    // Opens the input connection once; without it the input windows' events come on Qt's.
    void openInput() {
        if (in_ || inFailed_) return;
        inFailed_ = true;
        int screen = 0;
        xcb_connection_t* in = xcb_connect(nullptr, &screen);
        if (!in || xcb_connection_has_error(in)) {
            if (in) xcb_disconnect(in);
            return;
        }
        // The same server and screen as Qt's, or nothing.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(in));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem || it.data->root != root_) {
            xcb_disconnect(in);
            return;
        }
        in_ = in;
        inFailed_ = false;
        markerAtom_ = atom(c_, "_SKETCHVEIL_INPUT_MARKER");
        marker_ = xcb_generate_id(c_);
        xcb_create_window(c_, 0, marker_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        inNotifier_ = new QSocketNotifier(xcb_get_file_descriptor(in_), QSocketNotifier::Read);
        QObject::connect(inNotifier_, &QSocketNotifier::activated, this, [this] { takeInput(); });
        // During a drag each frame takes what came before it; this is for moves that no frame
        // takes, as those of a drag that changes nothing on screen.
        inPace_.setSingleShot(true);
        inPace_.setInterval(50);
        QObject::connect(&inPace_, &QTimer::timeout, this, [this] { takeInput(); });
    }

    void readInput() {
        if (!in_) return;
        readSome_ = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(in_)) {
            PointerEvent p;
            if (readCorePointerEvent(e, p)) inbox_.add(p);
            std::free(e);
            readSome_ = true;
        }
        if (xcb_connection_has_error(in_)) closeInput();
    }

    // The server went away under the input connection alone: Qt's takes the events again.
    void closeInput() {
        inbox_.clear();
        delete inNotifier_;
        inNotifier_ = nullptr;
        inPace_.stop();
        xcb_disconnect(in_);
        in_ = nullptr;
        inFailed_ = true;
        // Its input windows went with it; they are made again on Qt's connection.
        std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> again;
        for (auto& [target, k] : catchers_) {
            if (k.target) k.target->removeEventFilter(this);
            if (k.receiver) k.receiver->removeEventFilter(this);
            if (k.cursor != XCB_NONE) xcb_free_cursor(c_, k.cursor);
            again.emplace_back(k.target, k.receiver);
        }
        catchers_.clear();
        gesture_.reset();
        held_ = XCB_NONE;
        for (auto& [target, receiver] : again)
            if (target) catchPointer(target, receiver, true);
    }

    // Hands out what may go now (see InputInbox). Queued, it goes after what Qt has read and
    // not yet handed out; else now, unless something waits there already.
    void handOut(std::optional<std::uint32_t> until, std::optional<std::uint32_t> inputAt,
                 bool queued) {
        const InputInbox::Out out = inbox_.take(until, inputAt);
        if (out.needsMarker) sendMarker();
        for (const PointerEvent& e : out.events) {
            if (queued || !waiting_.empty()) {
                queuePointer(e);
            } else {
                pointerEvent(e);
            }
        }
    }

    // Before Qt's own event of time `time` is handled, the user's input (a key, a button, a
    // move) or not: what the input windows got until then. What came later has left the
    // socket, so no notifier tells of it: it is taken next.
    void catchUp(std::uint32_t time, bool input) {
        if (!in_) return;
        readInput();
        handOut(time, input ? std::optional(time) : std::nullopt, true);
        if (!inbox_.empty()) takeSoon();
    }

    static bool userInput(std::uint16_t xi2Type) {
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

    // Takes the input at the next turn of the event loop.
    void takeSoon() {
        if (takeQueued_) return;
        takeQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                takeQueued_ = false;
                takeInput();
            },
            Qt::QueuedConnection);
    }

    void sendMarker() {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = marker_;
        m.type = markerAtom_;
        m.data.data32[0] = inbox_.sendMarker();
        xcb_send_event(c_, 0, marker_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }

    // During a drag the socket is left alone until the next frame takes what came; otherwise,
    // and once a look finds nothing new (the pointer rests), each event is taken as it comes.
    void pace() {
        if (!inNotifier_) return;
        const bool dragging = held_ != XCB_NONE && readSome_;
        inNotifier_->setEnabled(!dragging);
        if (dragging) {
            inPace_.start();
        } else {
            inPace_.stop();
        }
    }

    // Keeps the trail of the pointer, and puts a press that happened elsewhere than reported
    // (and the rest of its gesture) where it happened, before Qt reads the event.
    void followPointer(xcb_generic_event_t* e) {
        const auto type = reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type;
        switch (type) {
            case XCB_INPUT_ENTER:
            case XCB_INPUT_LEAVE: {
                // Only the master pointer's crossings reach us.
                const auto* c = reinterpret_cast<const xcb_input_enter_event_t*>(e);
                if (type == XCB_INPUT_ENTER) {
                    trail_.entered(c->time);
                } else {
                    trail_.left(c->time);
                }
                return;
            }
            case XCB_INPUT_MOTION:
            case XCB_INPUT_BUTTON_PRESS:
            case XCB_INPUT_BUTTON_RELEASE:
                break;
            default:
                return;
        }
        auto* p = reinterpret_cast<xcb_input_button_press_event_t*>(e);
        if (fromSlave(p->deviceid, p->sourceid)) return;
        const QPoint root(p->root_x >> 16, p->root_y >> 16);
        if (type == XCB_INPUT_MOTION) {
            trail_.moved(root, p->time);
            if (moved_) moved_->still.reset();
            // A release we never saw (the server gave the pointer to another client) ends the
            // gesture too.
            if (moved_ && !buttonHeld(*p, moved_->button)) moved_.reset();
        } else if (type == XCB_INPUT_BUTTON_PRESS && !moved_ &&
                   !(p->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED)) {
            // A touch's emulated press is where the finger is, whatever the pointer did.
            if (const auto at = trail_.pressedAt(root, p->time)) moved_ = movedGesture(*p, *at);
        }
        if (!moved_) return;
        const QPoint at = moved_->still.value_or(root);
        p->event = moved_->window;
        p->child = XCB_NONE;
        p->root_x = at.x() * 65536;
        p->root_y = at.y() * 65536;
        p->event_x = (at.x() - moved_->origin.x()) * 65536;
        p->event_y = (at.y() - moved_->origin.y()) * 65536;
        if (type == XCB_INPUT_BUTTON_RELEASE && p->detail == moved_->button) moved_.reset();
    }

    static bool buttonHeld(const xcb_input_button_press_event_t& e, std::uint32_t button) {
        const int words = xcb_input_button_press_button_mask_length(&e);
        const std::uint32_t* mask = xcb_input_button_press_button_mask(&e);
        return int(button / 32) < words && (mask[button / 32] >> (button % 32)) & 1u;
    }

    // Qt reads the pointer's master device; it also hears the physical device behind it, whose
    // events carry their own device as the source.
    static bool fromSlave(xcb_input_device_id_t device, xcb_input_device_id_t source) {
        return device == source;
    }

    // A gesture whose press is moved to `at`: to our window there, or else the one reported.
    struct MovedGesture {
        xcb_window_t window = XCB_NONE;
        QPoint origin;                // the window's, in root coordinates
        std::optional<QPoint> still;  // where it is until the pointer moves
        std::uint32_t button = 0;
    };
    MovedGesture movedGesture(const xcb_input_button_press_event_t& press, QPoint at) {
        MovedGesture g{press.event, {}, at, press.detail};
        Reply<xcb_translate_coordinates_reply_t> under(xcb_translate_coordinates_reply(
            c_,
            xcb_translate_coordinates(c_, root_, root_, static_cast<int16_t>(at.x()),
                                      static_cast<int16_t>(at.y())),
            nullptr));
        if (under && under->child != XCB_NONE && isOurs(under->child)) g.window = under->child;
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, g.window, root_, 0, 0), nullptr));
        if (origin) g.origin = {origin->dst_x, origin->dst_y};
        return g;
    }

    static bool isOurs(xcb_window_t w) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [w](const QWindow* q) {
            return q->handle() && static_cast<xcb_window_t>(q->winId()) == w;
        });
    }

    // An invisible window right above one of ours that takes every press, drag and release
    // over it, and hands them to its receiver.
    struct Catcher {
        QPointer<QWidget> target;
        QPointer<QWidget> receiver;
        xcb_window_t window = XCB_NONE;
        xcb_cursor_t cursor = XCB_NONE;
        QPoint origin;  // the target's, in root coordinates (device pixels)
        QSize size;
    };

    Catcher* catcherWindow(xcb_window_t w) {
        for (auto& [target, k] : catchers_)
            if (k.window == w) return &k;
        return nullptr;
    }

    // A gesture on an input window whose press was reported away from where the pointer was.
    struct CatcherGesture {
        xcb_window_t catcher = XCB_NONE;
        std::optional<QPoint> still;  // where it is until the pointer moves
        std::uint32_t button = 0;
    };

    // Structure events of the root's children: their stacking, and where the windows that input
    // windows cover go.
    void watchRootChildren() {
        if (watchingRoot_) return;
        watchingRoot_ = true;
        // The event mask is per client: keep what Qt selected on the root.
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
        const std::uint32_t mask =
            (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }

    // Qt configures a window it has not shown yet only when it shows it, without telling the
    // widget: the input window follows what the server says.
    void configured(const xcb_configure_notify_event_t& e) {
        const auto it = catchers_.find(e.window);
        if (it == catchers_.end()) return;
        Catcher& k = it->second;
        const QPoint origin(e.x, e.y);
        const QSize size(e.width, e.height);
        if (origin == k.origin && size == k.size) return;
        k.origin = origin;
        k.size = size;
        const std::uint32_t values[] = {static_cast<std::uint32_t>(e.x),
                                        static_cast<std::uint32_t>(e.y), e.width, e.height};
        xcb_configure_window(c_, k.window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(c_);
    }

    bool rootChildChanged(xcb_window_t parent) {
        if (parent != root_) return false;
        stackingMoved_ = true;
        for (auto& [w, ahead] : ahead_)
            ahead->stackingChanged();
        if (stackingChanged_) stackingChanged_();
        return false;
    }

    // What reached an input window. Crossings and moves with no button held only keep the
    // pointer's trail: the receivers track no hover.
    void pointerEvent(const PointerEvent& e) {
        Catcher* k = catcherWindow(e.window);
        if (!k) return;  // its window went while the event was under way
        using Kind = PointerEvent::Kind;
        const Qt::MouseButtons held = buttonsHeld(e);
        switch (e.kind) {
            case Kind::enter:
                trail_.entered(e.time);
                return;
            case Kind::leave:
                trail_.left(e.time);
                return;
            case Kind::motion:
                trail_.moved(e.root, e.time);
                if (gesture_) {
                    gesture_->still.reset();
                    // A release we never saw (the pointer went to another client) ends it too.
                    if (!(held & buttonOf(gesture_->button))) gesture_.reset();
                }
                break;
            case Kind::press:
                if (!gesture_) {
                    if (const auto at = trail_.pressedAt(e.root, e.time))
                        gesture_ = CatcherGesture{catcherAt(*at, *k).window, *at, e.button};
                }
                break;
            case Kind::release:
                break;
        }
        // The overlay under the pointer takes a press, by where the server says the pointer is;
        // the rest of the gesture goes where the press went, as with the server's own grab.
        const QPoint root = gesture_ ? gesture_->still.value_or(e.root) : e.root;
        if (gesture_) {
            held_ = gesture_->catcher;
        } else if (e.kind == Kind::press && !held) {
            held_ = catcherAt(root, *k).window;
        }
        k = catcherWindow(held_ != XCB_NONE ? held_ : catcherAt(root, *k).window);
        if (!k) return;
        const QPointF local(root - k->origin);
        if (e.kind == Kind::motion) {
            if (held) {
                deliver(*k, QEvent::MouseMove, local, Qt::NoButton, held, e.modifiers);
            } else {
                held_ = XCB_NONE;
            }
            return;
        }
        const Qt::MouseButton button = buttonOf(e.button);
        if (gesture_ && e.kind == Kind::release && e.button == gesture_->button) gesture_.reset();
        const bool press = e.kind == Kind::press;
        const Qt::MouseButtons after = press ? held | button : held & ~button;
        if (!press && !after) held_ = XCB_NONE;
        if (button == Qt::NoButton) return;  // the wheel
        deliver(*k, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, button,
                after, e.modifiers);
    }

    // The input window whose target covers `root`, or else `fallback`.
    const Catcher& catcherAt(QPoint root, const Catcher& fallback) const {
        for (const auto& [target, k] : catchers_)
            if (QRect(k.origin, k.size).contains(root)) return k;
        return fallback;
    }

    // Straight to the receiver: the window's own dispatch (crossings, grabs, finding the child
    // under the point) has nothing to add for a widget that no other pointer input reaches, and
    // a drag that leaves the window must still reach it.
    static void deliver(const Catcher& k, QEvent::Type type, QPointF device, Qt::MouseButton button,
                        Qt::MouseButtons buttons, std::uint16_t modifiers) {
        QWidget* target = k.target;
        QWidget* receiver = k.receiver;
        if (!target || !receiver || !target->windowHandle()) return;
        const QPointF inWindow = device / target->devicePixelRatioF();
        const QPointF local = receiver == target ? inWindow : receiver->mapFrom(target, inWindow);
        QMouseEvent event(type, local, inWindow, target->mapToGlobal(inWindow), button, buttons,
                          modifiersOf(modifiers));
        QCoreApplication::sendEvent(receiver, &event);
    }

    void followGeometry(Catcher& k) {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(
            c_, xcb_get_geometry(c_, static_cast<xcb_window_t>(k.target->winId())), nullptr));
        if (!g) return;
        k.origin = QPoint(g->x, g->y);
        k.size = QSize(g->width, g->height);
        const std::uint32_t values[] = {static_cast<std::uint32_t>(g->x),
                                        static_cast<std::uint32_t>(g->y), g->width, g->height};
        xcb_configure_window(c_, k.window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }

    void followCursor(Catcher& k) {
        if (!k.receiver) return;
        const xcb_cursor_t old = k.cursor;
        k.cursor = makeXCursor(c_, root_, k.receiver->cursor());
        xcb_change_window_attributes(c_, k.window, XCB_CW_CURSOR, &k.cursor);
        if (old != XCB_NONE) xcb_free_cursor(c_, old);
    }

    // A shaped window's growth: the request whose reply says the server is through with the last
    // change, and the pixels to add after it.
    struct Growth {
        std::optional<unsigned> fence;
        std::vector<QRect> pending;
    };

    bool busy(Growth& g) {
        if (!g.fence) return false;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(c_, *g.fence, &reply, &error)) return true;
        std::free(reply);
        std::free(error);
        g.fence.reset();
        return false;
    }

    // Adds what waited. Those pixels went out before the shape had them: the server's expose
    // events bring them back.
    void sendPending(xcb_window_t w, Growth& g) {
        if (g.pending.empty()) return;
        sendRectangles(w, XCB_SHAPE_SO_UNION, g.pending);
        g.pending.clear();
    }

    void sendWaitingGrowth() {
        bool waiting = false;
        for (auto& [w, g] : growth_) {
            if (g.pending.empty()) continue;
            if (busy(g)) {
                waiting = true;
                continue;
            }
            sendPending(w, g);
            g.fence = xcb_get_input_focus(c_).sequence;
        }
        if (!waiting) growthPoll_.stop();
        xcb_flush(c_);
    }

    // Strokes that follow each other quickly, as in handwriting, join the shape together once
    // drawing pauses this long, or once the first of them has waited the longer time: until
    // then, a window below that repaints covers them until they are drawn again.
    static constexpr int settleAfterMs = 300;
    static constexpr int settleWithinMs = 2000;

    // The drawing ahead of a shaped window while a button is held over it, or shortly after, or
    // null.
    DrawAhead* drawingAhead(QWidget* window, xcb_window_t w) {
        const auto k = catchers_.find(w);
        if (!shaped_.count(w) || k == catchers_.end()) return nullptr;
        if (held_ != XCB_NONE && k->second.window == held_) {
            sinceHeld_.restart();
        } else {
            const auto drawn = ahead_.find(w);
            if (drawn == ahead_.end() || drawn->second->empty() || !sinceHeld_.isValid() ||
                sinceHeld_.elapsed() >= settleAfterMs)
                return nullptr;
        }
        if (const auto drawn = ahead_.find(w);
            drawn != ahead_.end() && drawn->second->age() >= settleWithinMs) {
            settleDrawnAhead(w);
        }
        auto& ahead = ahead_[w];
        if (!ahead) {
            ahead = std::make_unique<DrawAhead>(
                c_, root_, w, [this](xcb_window_t above) { return shaped_.count(above) > 0; });
            QObject::connect(window, &QObject::destroyed, this, [this, w] { ahead_.erase(w); });
        }
        return ahead->usable() ? ahead.get() : nullptr;
    }

    // What was drawn ahead joins the shape, with `added` in the same change, and the window
    // shows it from now on. Its expose events only ask for pixels it already has.
    void settleDrawnAhead(xcb_window_t w, const std::vector<QRect>& added = {}) {
        const auto it = ahead_.find(w);
        if (it == ahead_.end() || it->second->empty()) return;
        std::vector<QRect> rects = it->second->drawn();
        rects.insert(rects.end(), added.begin(), added.end());
        grown_[w] = sendRectangles(w, XCB_SHAPE_SO_UNION, rects);
        it->second->moveIntoWindow();
        growth_[w].fence = xcb_get_input_focus(c_).sequence;
    }

    // While drawing goes on, draws what was drawn ahead again over what windows below painted
    // since; once it pauses, the shape takes the drawing in.
    void tendDrawingAhead() {
        bool drawing = false;
        for (auto& [w, ahead] : ahead_) {
            if (ahead->empty()) continue;
            const auto k = catchers_.find(w);
            if (held_ != XCB_NONE && k != catchers_.end() && k->second.window == held_)
                sinceHeld_.restart();
            if (k != catchers_.end() && sinceHeld_.isValid() &&
                sinceHeld_.elapsed() < settleAfterMs && ahead->age() < settleWithinMs) {
                ahead->redraw();
                drawing = true;
            } else {
                settleDrawnAhead(w);
            }
        }
        if (!drawing) aheadTick_.stop();
        xcb_flush(c_);
    }

    // Returns the sequence number of the last request sent.
    unsigned sendRectangles(xcb_window_t w, xcb_shape_op_t op, const std::vector<QRect>& rects) {
        // In pieces that fit a plain request: a shape request big enough to need the
        // big-requests extension leaves the window with an empty shape (seen on Xvfb 21).
        const std::size_t piece = (xcb_get_setup(c_)->maximum_request_length - 4u) / 2u;
        std::vector<xcb_rectangle_t> out;
        unsigned last = 0;
        for (std::size_t at = 0; at < rects.size(); at += piece) {
            out.clear();
            for (std::size_t i = at; i < std::min(rects.size(), at + piece); ++i) {
                const QRect& r = rects[i];
                out.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                               static_cast<uint16_t>(r.width()),
                               static_cast<uint16_t>(r.height())});
            }
            last = xcb_shape_rectangles(c_, op, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                                        w, 0, 0, static_cast<uint32_t>(out.size()), out.data())
                       .sequence;
        }
        return last;
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    uint8_t xfixesEvent_ = 0;
    std::function<void()> stackingChanged_;
    bool watchingRoot_ = false;
    bool stackingMoved_ = true;            // the root's children changed since the last check
    std::vector<xcb_window_t> lastOrder_;  // our windows at the last check
    std::function<void(bool)> compositingChanged_;
    bool compositing_ = true;
    std::map<xcb_window_t, Catcher> catchers_;  // by the window they cover
    std::set<xcb_window_t> shaped_;
    std::vector<PointerEvent> waiting_;  // input of input windows, in order, not handed out yet
    std::optional<CatcherGesture> gesture_;
    xcb_window_t held_ = XCB_NONE;  // the input window of the gesture under way
    // The last request that grew each shaped window's shape with pixels sent right after it.
    std::map<xcb_window_t, unsigned> grown_;
    std::map<xcb_window_t, Growth> growth_;
    QTimer growthPoll_;
    std::map<xcb_window_t, std::unique_ptr<DrawAhead>> ahead_;
    QTimer aheadTick_;
    QElapsedTimer sinceHeld_;       // since a button was last seen held over a shaped window
    std::optional<bool> xwayland_;  // whether the server is XWayland, once asked
    std::optional<std::uint8_t> xinputOpcode_;
    PointerTrail trail_;
    std::optional<MovedGesture> moved_;  // a gesture under way whose press was moved

    xcb_connection_t* in_ = nullptr;  // the input windows' own connection, when open
    bool inFailed_ = false;
    QSocketNotifier* inNotifier_ = nullptr;
    QTimer inPace_;
    InputInbox inbox_;       // read from it, not handed out yet
    bool readSome_ = false;  // whether the last look found events
    bool takeQueued_ = false;
    xcb_window_t marker_ = XCB_NONE;
    xcb_atom_t markerAtom_ = XCB_NONE;
};

}  // namespace

std::unique_ptr<WindowSystem> createX11WindowSystem() {
    if (!connection()) return nullptr;
    return std::make_unique<X11WindowSystem>();
}

bool x11DisplayReachable() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace sv
