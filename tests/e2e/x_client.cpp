/*
 * Drives and inspects an X server over one XCB connection: it fakes mouse and keyboard input,
 * reads back pixels and queries windows, and on top of that builds a managed test window and a
 * second client that grabs keys. Input is only queued when requested; the gesture methods end with
 * a flush and a round trip, while moveTo, button and key leave that to their caller. Queries wait
 * for their reply at once, hold it in a Reply and mostly turn a missing one into an empty value,
 * though grabbing pixels throws. Events wait in the connection's queue until they are polled, and
 * polling uses up those that do not match.
 */
#include "x_client.h"

#include <xcb/composite.h>
#include <xcb/shape.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace sv::e2e {

namespace {

// XCB hands out replies, errors and keycode lists allocated with malloc, so they must go back
// through free, not delete.
template <class T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
// Null means the request failed or the connection is gone, so it is tested before anything is read
// from it.
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

}  // namespace

// Size comes before position, as in X geometry strings: {10, 20, 300, 200} becomes 300x200+10+20.
// A negative position keeps both signs, as in +-5.
std::string toString(const Rect& r) {
    std::ostringstream s;
    s << r.w << 'x' << r.h << '+' << r.x << '+' << r.y;
    return s.str();
}

// Each channel is compared by itself and the bound is inclusive: with a tolerance of 24, a channel
// may be 24 off but not 25.
bool Color::near(const Color& o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance;
}

std::string toString(const Color& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// With 24 to either side, red may be 231 to 255, green 35 to 83 and blue 24 to 72.
bool isInk(std::uint32_t pixel) {
    return Color::of(pixel).near({0xFF, 0x3B, 0x30}, 0x18);
}

int Image::count(const std::function<bool(std::uint32_t)>& pred) const {
    int n = 0;
    for (std::uint32_t p : pixels)
        n += pred(p) ? 1 : 0;
    return n;
}

// Both rectangles are in the same coordinates and only their overlap is visited: for an area of
// {100, 0, 50, 50}, asking for {140, 0, 20, 10} looks at x 140 to 149 and y 0 to 9. No overlap
// gives 0.
int Image::countIn(const Rect& r, const std::function<bool(std::uint32_t)>& pred) const {
    int n = 0;
    for (int y = std::max(r.y, area.y); y < std::min(r.y + r.h, area.y + area.h); ++y) {
        for (int x = std::max(r.x, area.x); x < std::min(r.x + r.w, area.x + area.w); ++x)
            n += pred(at(x, y)) ? 1 : 0;
    }
    return n;
}

QImage Image::toQImage() const {
    QImage image(area.w, area.h, QImage::Format_RGB32);
    // Rows are copied one by one because QImage decides where each of its rows starts, while
    // pixels is packed, with row y beginning at y * area.w.
    for (int y = 0; y < area.h; ++y) {
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y * area.w),
                    static_cast<std::size_t>(area.w) * 4);
    }
    return image;
}

// A single pixel decides. Alpha sits in the top byte, and testing it keeps faint, mostly
// transparent pixels from counting.
bool CursorImage::showsPenColour() const {
    return std::any_of(argb.begin(), argb.end(), [](std::uint32_t p) {
        const Color c = Color::of(p);
        return (p >> 24) >= 0xc0 && c.r >= 0xc0 && c.g <= 0x60 && c.b <= 0x60;
    });
}

// The table keeps using the connection it was allocated from, so it must be freed before that
// connection is closed; the destructor of XClient resets it first for this reason.
struct XClient::KeySymbols {
    explicit KeySymbols(xcb_connection_t* c) : table(xcb_key_symbols_alloc(c)) {}
    ~KeySymbols() { xcb_key_symbols_free(table); }
    KeySymbols(const KeySymbols&) = delete;
    KeySymbols& operator=(const KeySymbols&) = delete;
    xcb_key_symbols_t* table;
};

XClient::XClient(const std::string& display) {
    c_ = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it could not connect, so the error has to be asked
    // for, and that object still needs disconnecting.
    if (!c_ || xcb_connection_has_error(c_)) {
        if (c_) xcb_disconnect(c_);
        c_ = nullptr;
        throw std::runtime_error("cannot connect to X display " + display);
    }
    const xcb_setup_t* setup = xcb_get_setup(c_);
    // The first screen is the one used; screenRect reads the same one.
    root_ = xcb_setup_roots_iterator(setup).data->root;
    // grab and pixels copy the server's bytes straight into 32-bit integers, which on a
    // little-endian machine is right only if the lowest byte comes first.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        throw std::runtime_error("unexpected image byte order");
    keys_ = std::make_unique<KeySymbols>(c_);
}

XClient::~XClient() {
    keys_.reset();
    if (c_) xcb_disconnect(c_);
}

// Taken from what the server sent on connecting: it costs no round trip, but does not follow a
// later change of the screen's size. For the current size, ask rootGeometry for the root.
Rect XClient::screenRect() const {
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    return {0, 0, s->width_in_pixels, s->height_in_pixels};
}

// The server handles one client's requests in order, so once any answer arrives, all that was sent
// before has been processed. Waiting for it also flushes the queue. It does not tell whether other
// clients have reacted yet.
void XClient::sync() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

// ---- input ----

xcb_keycode_t XClient::keycode(std::uint32_t keysym) {
    Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(keys_->table, keysym));
    // The list ends with XCB_NO_SYMBOL, so an empty list starts with it. Of several keycodes the
    // first is taken, and nothing here tells whether the symbol also needs Shift.
    if (!codes || codes.get()[0] == XCB_NO_SYMBOL)
        throw std::runtime_error("no keycode for keysym " + std::to_string(keysym));
    return codes.get()[0];
}

namespace {

// The first event of a drag, a click or a chord comes a millisecond after what went before: a
// drag and a key in one millisecond reach the program on two connections in no order it can tell
// (a person never makes them so close), and a release and a press of one key in one millisecond
// are what auto-repeat looks like where the server cannot tell it apart.
constexpr std::uint32_t gestureStart = 1;

}  // namespace

// Detail 0 makes the position absolute within root_. The server waits out the delay, in
// milliseconds, before it makes the event.
void XClient::fakeMotion(int x, int y, std::uint32_t delay) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, delay, root_, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
}

// A keycode names a physical key; which symbol a program sees depends on the modifiers down at
// that moment.
void XClient::fakeKey(xcb_keycode_t code, bool down, std::uint32_t delay) {
    xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, delay, XCB_WINDOW_NONE, 0,
                        0, 0);
}

void XClient::moveTo(int x, int y) {
    fakeMotion(x, y, 0);
}

// Button 1, pressed wherever the pointer stands, so a motion has to be sent first.
// XCB_CURRENT_TIME is 0 and serves here as no delay.
void XClient::button(bool down) {
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                        XCB_WINDOW_NONE, 0, 0, 0);
}

void XClient::key(xcb_keycode_t code, bool down) {
    fakeKey(code, down, 0);
}

void XClient::tap(std::uint32_t keysym) {
    const xcb_keycode_t k = keycode(keysym);
    fakeKey(k, true, gestureStart);
    key(k, false);
    xcb_flush(c_);
    sync();
}

// The low eight bits are the modifiers and the mouse buttons lie above them: Shift (1) with
// Control (4) gives 5, also while a button is down. A failed query reads as no modifiers.
std::uint16_t XClient::modifierState() {
    Reply<xcb_query_pointer_reply_t> r(
        xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr));
    return r ? static_cast<std::uint16_t>(r->mask & 0xff) : 0;
}

void XClient::ctrlShift(std::uint32_t keysym) {
    // All three are looked up before the first press, so a keysym without a keycode throws while
    // no key is down.
    const xcb_keycode_t ctrl = keycode(XK_Control_L), shift = keycode(XK_Shift_L),
                        k = keycode(keysym);
    fakeKey(ctrl, true, gestureStart);
    key(shift, true);
    key(k, true);
    // The key comes up before Shift and Ctrl, so its release still carries both modifiers.
    key(k, false);
    key(shift, false);
    key(ctrl, false);
    xcb_flush(c_);
    sync();
}

// Three points a, b, c send motion to a, press, motion to b, motion to c, release. A single point
// amounts to a click, and an empty path sends nothing.
void XClient::drag(const std::vector<Pt>& path) {
    if (path.empty()) return;
    fakeMotion(path.front().x, path.front().y, gestureStart);
    button(true);
    for (std::size_t i = 1; i < path.size(); ++i)
        moveTo(path[i]);
    button(false);
    xcb_flush(c_);
    sync();
}

void XClient::click(Pt p) {
    fakeMotion(p.x, p.y, gestureStart);
    button(true);
    button(false);
    xcb_flush(c_);
    sync();
}

// Keys go down in the given order and come up in reverse, so modifiers belong at the front. Only
// the first press is delayed.
void XClient::chord(const std::vector<xcb_keycode_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        fakeKey(keys[i], true, i == 0 ? gestureStart : 0);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        key(*k, false);
    xcb_flush(c_);
    sync();
}

// ---- pixels ----

Image XClient::grab(const Rect& area) {
    // Reading from the root includes the windows shown on it. The area must lie within the screen,
    // or the server answers with an error and this throws.
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(area.x),
                      static_cast<int16_t>(area.y), static_cast<uint16_t>(area.w),
                      static_cast<uint16_t>(area.h), ~0U),
        nullptr));
    if (!reply) throw std::runtime_error("GetImage failed for " + toString(area));
    const std::size_t n = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    // Four bytes per pixel are needed; a 16-bit screen would send about half of that, and the copy
    // below would run past its end.
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < n * 4) {
        throw std::runtime_error("GetImage returned too little data (not 32 bits per pixel?)");
    }
    Image image{area, std::vector<std::uint32_t>(n)};
    std::memcpy(image.pixels.data(), xcb_get_image_data(reply.get()), n * 4);
    // The top byte carries no colour and need not be zero; clearing it lets pixels be compared as
    // plain numbers.
    for (auto& p : image.pixels)
        p &= 0xffffff;
    return image;
}

std::uint32_t XClient::pixel(int x, int y) {
    return grab({x, y, 1, 1}).pixels[0];
}

// All requests go out before the first answer is read, so many points cost about one round trip
// instead of one each as with pixel. The result has one entry per point, in the same order.
std::vector<std::uint32_t> XClient::pixels(const std::vector<Pt>& points) {
    std::vector<xcb_get_image_cookie_t> asked;
    asked.reserve(points.size());
    for (const Pt& p : points) {
        asked.push_back(xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                                      static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), 1, 1,
                                      ~0U));
    }
    // Every answer is taken, also after a failed one, so that none is left waiting.
    std::vector<std::uint32_t> out;
    bool failed = false;
    for (const xcb_get_image_cookie_t& cookie : asked) {
        Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c_, cookie, nullptr));
        std::uint32_t p = 0;
        if (reply && xcb_get_image_data_length(reply.get()) >= 4) {
            std::memcpy(&p, xcb_get_image_data(reply.get()), 4);
        } else {
            failed = true;
        }
        out.push_back(p & 0xffffff);
    }
    if (failed) throw std::runtime_error("GetImage failed for a pixel");
    return out;
}

// ---- windows ----

std::vector<xcb_window_t> XClient::rootChildren() {
    // The server lists children from the bottom of the stack to the top, and overlays keeps that
    // order.
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
    if (!tree) return {};
    const xcb_window_t* w = xcb_query_tree_children(tree.get());
    return {w, w + xcb_query_tree_children_length(tree.get())};
}

std::vector<std::string> XClient::inputDevices() {
    Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 2), nullptr));
    if (!version) return {};
    Reply<xcb_input_xi_query_device_reply_t> r(xcb_input_xi_query_device_reply(
        c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr));
    std::vector<std::string> out;
    if (!r) return out;
    for (auto it = xcb_input_xi_query_device_infos_iterator(r.get()); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        // The name has no closing NUL, so its length must be passed along.
        out.emplace_back(xcb_input_xi_device_info_name(it.data),
                         static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
    }
    return out;
}

// The 0 lets the server create a name it does not know yet, so a valid atom does not mean that any
// window uses it.
xcb_atom_t XClient::atom(const std::string& name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string XClient::title(xcb_window_t w) {
    // The newer property is preferred, and the old WM_NAME serves when it is missing or empty. The
    // limit of 256 counts four-byte units, so up to 1024 bytes of a title are read.
    for (xcb_atom_t property : {atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (r && r->format == 8 && xcb_get_property_value_length(r.get()) > 0) {
            return {static_cast<const char*>(xcb_get_property_value(r.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(r.get()))};
        }
    }
    return {};
}

WindowInfo XClient::info(xcb_window_t w) {
    // These defaults stay for a window that has gone: not viewable and without a size, rather than
    // an exception.
    WindowInfo out{w, {}, false, false};
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
    if (a) {
        out.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        out.overrideRedirect = a->override_redirect != 0;
    }
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
    // This position is relative to the parent, so for a framed window it is the place inside the
    // frame; rootGeometry gives the place on the screen.
    if (g) out.geometry = {g->x, g->y, g->width, g->height};
    return out;
}

// Only direct children of the root are looked at, so an overlay inside a window manager's frame
// would not be found. Unmapped ones are included.
std::vector<WindowInfo> XClient::overlays() {
    std::vector<WindowInfo> out;
    for (xcb_window_t w : rootChildren()) {
        if (title(w) == "Sketchveil ink") out.push_back(info(w));
    }
    return out;
}

std::vector<WindowInfo> XClient::viewableOverlays() {
    std::vector<WindowInfo> out;
    for (const WindowInfo& o : overlays()) {
        if (o.viewable) out.push_back(o);
    }
    return out;
}

// With no rectangles the pointer reaches whatever lies below the window. A failed query gives
// false, just as a window that takes input does.
bool XClient::inputShapeEmpty(xcb_window_t w) {
    Reply<xcb_shape_get_rectangles_reply_t> r(xcb_shape_get_rectangles_reply(
        c_, xcb_shape_get_rectangles(c_, w, XCB_SHAPE_SK_INPUT), nullptr));
    return r && r->rectangles_len == 0;
}

bool XClient::takesInputAt(xcb_window_t w, Pt p) {
    const Rect at = rootGeometry(w);
    Reply<xcb_shape_get_rectangles_reply_t> r(xcb_shape_get_rectangles_reply(
        c_, xcb_shape_get_rectangles(c_, w, XCB_SHAPE_SK_INPUT), nullptr));
    if (!r) return false;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i) {
        // Shape rectangles are relative to the window but p to the root, hence the shift. Right
        // and bottom edges are outside: x 10 with width 5 takes 10 to 14. Windows lying above this
        // one are not considered.
        const Rect in{at.x + rects[i].x, at.y + rects[i].y, rects[i].width, rects[i].height};
        if (p.x >= in.x && p.x < in.x + in.w && p.y >= in.y && p.y < in.y + in.h) return true;
    }
    return false;
}

bool XClient::boundingShaped(xcb_window_t w) {
    Reply<xcb_shape_query_extents_reply_t> r(
        xcb_shape_query_extents_reply(c_, xcb_shape_query_extents(c_, w), nullptr));
    return r && r->bounding_shaped != 0;
}

CursorImage XClient::cursor() {
    // XFIXES wants the version agreed before its other requests; once per connection is enough.
    if (!xfixesReady_) {
        std::free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 4, 0), nullptr));
        xfixesReady_ = true;
    }
    Reply<xcb_xfixes_get_cursor_image_and_name_reply_t> r(
        xcb_xfixes_get_cursor_image_and_name_reply(c_, xcb_xfixes_get_cursor_image_and_name(c_),
                                                   nullptr));
    if (!r) return {};
    const std::uint32_t* px = xcb_xfixes_get_cursor_image_and_name_cursor_image(r.get());
    return {r->width,
            r->height,
            r->xhot,
            r->yhot,
            {px, px + xcb_xfixes_get_cursor_image_and_name_cursor_image_length(r.get())},
            r->cursor_atom != XCB_ATOM_NONE};
}

bool XClient::windowsRedirected() {
    // Only a redirected window has a pixmap of its own to name; this one is off the screen.
    std::free(
        xcb_composite_query_version_reply(c_, xcb_composite_query_version(c_, 0, 4), nullptr));
    const xcb_window_t probe = xcb_generate_id(c_);
    // Override-redirect makes the server map the probe at once, without the window manager framing
    // it. It stays a child of the root and is viewable, which naming its pixmap requires.
    const std::uint32_t values[] = {1};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, -16, -16, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      values);
    xcb_map_window(c_, probe);
    const xcb_pixmap_t pixmap = xcb_generate_id(c_);
    // The checked form brings the server's refusal back here instead of into the event queue. Any
    // error counts as not redirected.
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_composite_name_window_pixmap_checked(c_, probe, pixmap));
    const bool redirected = error == nullptr;
    std::free(error);
    // The pixmap exists only if naming it worked; freeing an unknown id would leave an error among
    // the events.
    if (redirected) xcb_free_pixmap(c_, pixmap);
    xcb_destroy_window(c_, probe);
    sync();
    return redirected;
}

// XCB_WINDOW_NONE stands both for a selection without an owner and for a failed query.
xcb_window_t XClient::selectionOwner(const std::string& selection) {
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atom(selection)), nullptr));
    return r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
}

std::optional<xcb_window_t> XClient::windowProperty(xcb_window_t w, const std::string& property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A missing property has format 0. One of another type keeps its format but comes without
    // data, which the length check catches.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
}

std::vector<std::string> XClient::atomListProperty(xcb_window_t w, const std::string& property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_ATOM_ATOM, 0, 256), nullptr));
    std::vector<std::string> names;
    if (!r || r->format != 32) return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes, four to an atom: 12 bytes are three atoms. Each name then takes a
    // round trip of its own.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_atom_name_reply_t> name(
            xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atoms[i]), nullptr));
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

// Accepts any type as long as its items are 32 bits wide, whereas cardinalProperty insists on
// CARDINAL. An absent property and an empty one both give an empty list.
std::vector<std::uint32_t> XClient::cardinalListProperty(xcb_window_t w,
                                                         const std::string& property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!r || r->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return {values, values + xcb_get_property_value_length(r.get()) / 4};
}

std::optional<std::uint32_t> XClient::cardinalProperty(xcb_window_t w,
                                                       const std::string& property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
}

// No data is requested because the type is enough: it is none only when the property does not
// exist. An empty property therefore counts as present.
bool XClient::hasProperty(xcb_window_t w, const std::string& property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

// The root has no parent, so XCB_WINDOW_NONE can mean the root as well as a window that has gone.
xcb_window_t XClient::parent(xcb_window_t w) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
    return tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
}

// Walks the tree with a list of windows still to visit instead of recursion. The result leaves out
// w itself and has each window after its parent.
std::vector<xcb_window_t> XClient::descendants(xcb_window_t w) {
    std::vector<xcb_window_t> out;
    std::vector<xcb_window_t> todo{w};
    while (!todo.empty()) {
        const xcb_window_t parent = todo.back();
        todo.pop_back();
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c_, xcb_query_tree(c_, parent), nullptr));
        if (!tree) continue;  // gone meanwhile
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            out.push_back(children[i]);
            todo.push_back(children[i]);
        }
    }
    return out;
}

// The answer may also be the protocol's special value 1, meaning that focus follows the pointer's
// root, which is no window id.
xcb_window_t XClient::inputFocus() {
    Reply<xcb_get_input_focus_reply_t> r(
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return r ? r->focus : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t XClient::topLevelOf(xcb_window_t w) {
    // Climbs until the next parent is the root, so a framed window gives its frame and an unframed
    // one itself. The limit of 16 steps keeps the loop finite.
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) return w;
        w = tree->parent;
    }
    return w;
}

Rect XClient::rootGeometry(xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
    // Translating the window's own origin adds up the offsets of all windows around it: at 4, 24
    // inside a borderless frame at 100, 50 it gives 104, 74.
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr));
    if (!g || !t) return {};
    return {t->dst_x, t->dst_y, g->width, g->height};
}

// ---- events ----

bool XClient::waitForEvent(const std::function<bool(const xcb_generic_event_t&)>& match,
                           std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The queue is looked at before the clock, so even a timeout of zero finds an event that
        // has already arrived.
        if (pendingEvent(match)) return true;
        if (xcb_connection_has_error(c_) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

bool XClient::pendingEvent(const std::function<bool(const xcb_generic_event_t&)>& match) {
    // Events ahead of the match are freed and lost, while later ones stay queued. Waiting for two
    // events in turn therefore works only in the order they arrive. Errors of unchecked requests
    // come through here too, with response type 0.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const bool hit = match(*e);
        std::free(e);
        if (hit) return true;
    }
    return false;
}

// ---- a managed test window ----

TestWindow::TestWindow(XClient& x, const Rect& wanted, const std::string& title, Kind kind)
    : x_(x) {
    xcb_connection_t* c = x.connection();
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    id_ = xcb_generate_id(c);
    // The values must follow the order of the mask bits, background before event mask. Structure
    // events are selected along with the presses.
    const std::uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS |
                                                        XCB_EVENT_MASK_KEY_PRESS |
                                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, x.root(), static_cast<int16_t>(wanted.x),
                      static_cast<int16_t>(wanted.y), static_cast<uint16_t>(wanted.w),
                      static_cast<uint16_t>(wanted.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.data());
    // Instance and class, each ending in a NUL: what window manager rules match it by.
    const char wmClass[] = "sketchveil-e2e\0Sketchveil-e2e";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    // Ask the window manager for exactly this place (user-specified position and size).
    std::uint32_t hints[18] = {};
    // The first word holds the flags, followed by x, y, width and height. The other words stay
    // zero, as no flag declares them.
    hints[0] = 1 | 2;
    hints[1] = static_cast<std::uint32_t>(wanted.x);
    hints[2] = static_cast<std::uint32_t>(wanted.y);
    hints[3] = static_cast<std::uint32_t>(wanted.w);
    hints[4] = static_cast<std::uint32_t>(wanted.h);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    // Type and struts are set before mapping, since that is when a window manager decides how to
    // treat the window.
    if (kind == Kind::dock) {
        const xcb_atom_t dock = x.atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, x.atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        // left, right, top, bottom, then each one's start and end along its edge.
        const auto screenH = static_cast<std::uint32_t>(s->height_in_pixels);
        const auto y = static_cast<std::uint32_t>(wanted.y),
                   h = static_cast<std::uint32_t>(wanted.h);
        // The end is the last column covered, not the one after it: x 0 with width 1920 gives 0
        // and 1919.
        const auto x0 = static_cast<std::uint32_t>(wanted.x),
                   x1 = static_cast<std::uint32_t>(wanted.x + wanted.w - 1);
        // The nearer edge wins. On a screen 1080 high, a dock 30 high at y 0 has 0 above and 1050
        // below, so it reserves 30 at the top; at y 1050 it reserves 1080 - 1050 = 30 at the
        // bottom. The arithmetic is unsigned, so the dock must lie within the screen.
        const bool top = y < screenH - y - h;
        std::uint32_t strut[12] = {};
        strut[top ? 2 : 3] = top ? y + h : screenH - y;
        strut[top ? 8 : 10] = x0;
        strut[top ? 9 : 11] = x1;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, x.atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        // The older property consists of just the first four numbers, so the same array serves for
        // window managers that read only that one.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, x.atom("_NET_WM_STRUT"),
                            XCB_ATOM_CARDINAL, 32, 4, strut);
    }
    xcb_map_window(c, id_);
    xcb_flush(c);
    // A window manager may take over the map request and carry it out later, so the flush alone
    // does not mean the window is showing.
    if (!eventually([&] { return x_.info(id_).viewable; }))
        throw std::runtime_error("the test window never mapped");
    // Window managers place docks their own way (i3 spreads them across the screen's edge).
    if (kind == Kind::dock) return;
    // A window manager may show the window before it frames and moves it: wait until it is in a
    // frame, its size and about where it asked to be (give or take the frame's title bar).
    const auto settled = [&] {
        const Rect r = rect();
        // A top level other than the window itself shows that it has been framed, so this succeeds
        // only under a window manager that puts windows into frames.
        return x_.topLevelOf(id_) != id_ && r.w == wanted.w && r.h == wanted.h &&
               std::abs(r.x - wanted.x) <= 50 && std::abs(r.y - wanted.y) <= 50;
    };
    if (!eventually(settled))
        throw std::runtime_error("the test window was not placed at " + toString(wanted) +
                                 " but at " + toString(rect()));
}

// The round trip ensures the server has destroyed the window before the next step looks at the
// screen. The client must outlive this object.
TestWindow::~TestWindow() {
    xcb_destroy_window(x_.connection(), id_);
    xcb_flush(x_.connection());
    x_.sync();
}

// This is only a request, which a window manager may delay or alter; poll rect to learn where the
// window ended up.
void TestWindow::moveTo(Pt origin) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(origin.x),
                                    static_cast<std::uint32_t>(origin.y)};
    xcb_configure_window(x_.connection(), id_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(x_.connection());
}

Rect TestWindow::rect() {
    return x_.rootGeometry(id_);
}

// Asked of the server each time, so it follows moves. Halves round down: {10, 20, 101, 50} gives
// 60, 45.
Pt TestWindow::centre() {
    const Rect r = rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool TestWindow::isPress(const xcb_generic_event_t& e) const {
    // The top bit marks events another client sent with SendEvent; masking it lets those count as
    // well.
    if ((e.response_type & 0x7f) != XCB_BUTTON_PRESS) return false;
    return reinterpret_cast<const xcb_button_press_event_t&>(e).event == id_;
}

bool TestWindow::isKeyPress(const xcb_generic_event_t& e) const {
    if ((e.response_type & 0x7f) != XCB_KEY_PRESS) return false;
    return reinterpret_cast<const xcb_key_press_event_t&>(e).event == id_;
}

// ---- another client's key grab ----

KeyGrabber::KeyGrabber(const std::string& display) : x_(display) {}

// Grabs conflict only between clients, which is why this class has a connection of its own. The
// modifiers must match exactly, so a grab of Ctrl+Shift does not fire with Num Lock on as well.
// False covers any error, and a successful grab lasts until the connection closes.
bool KeyGrabber::grab(std::uint32_t keysym, std::uint16_t modifiers) {
    xcb_connection_t* c = x_.connection();
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_grab_key_checked(c, 1, x_.root(), modifiers, x_.keycode(keysym),
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    return !error;
}

bool KeyGrabber::heldByOthers(std::uint32_t keysym, std::uint16_t modifiers) {
    xcb_connection_t* c = x_.connection();
    const xcb_keycode_t key = x_.keycode(keysym);
    const xcb_void_cookie_t grabbed = xcb_grab_key_checked(
        c, 1, x_.root(), modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Sent before the grab's answer is read, so the key is held only briefly. After a refused grab
    // it does nothing, as it releases only this client's own grabs; for the same reason it would
    // also end an earlier grab of this combination made through grab.
    xcb_ungrab_key(c, key, x_.root(), modifiers);
    xcb_flush(c);
    Reply<xcb_generic_error_t> error(xcb_request_check(c, grabbed));
    return error != nullptr;
}

// Any key press counts, so with several grabs this does not tell which one fired, and a press
// still queued from earlier satisfies it at once.
bool KeyGrabber::waitForPress(std::chrono::milliseconds timeout) {
    return x_.waitForEvent(
        [](const xcb_generic_event_t& e) { return (e.response_type & 0x7f) == XCB_KEY_PRESS; },
        timeout);
}

}  // namespace sv::e2e
