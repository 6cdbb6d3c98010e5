/*
 * Paints new pixels of a window onto the root, over its children, and can undo that, repeat it or
 * hand it over to the window. draw() uploads the pixels to a server pixmap, saves what the screen
 * shows there in a second one, and composites the first onto the root. Both pixmaps and the
 * recorded pieces are in window coordinates, and origin_ links them to the screen. The pieces in
 * drawn_ last until retract(), moveIntoWindow() or discard() drops them. Windows above are cut out
 * of drawing on the root, from a list that is read again after stackingChanged().
 */
#include "platform/x11/x11_draw_ahead.h"

#include <QSysInfo>
#include <algorithm>
#include <cstring>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

using xcb::Reply;

// Searches the visuals of every depth of every screen. XCB_NONE means Render has no format for
// this visual, which leaves the object unusable.
xcb_render_pictformat_t formatOfVisual(const xcb_render_query_pict_formats_reply_t* formats,
                                       xcb_visualid_t visual) {
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats); s.rem;
         xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
             xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                 xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) return v.data->format;
        }
    }
    return XCB_NONE;
}

// Depth and storage size differ: pixels of depth 24 may take 24 or 32 bits. upload() sends four
// bytes a pixel, so only the latter will do.
bool thirtyTwoBitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel == 32;
    return false;
}

QRect boundsOf(const std::vector<QRect>& rects) {
    QRect box;
    for (const QRect& r : rects)
        box |= r;
    return box;
}

// The region of disjoint rectangles that come in bands, band after band, as a painted area's
// pixels do; areas painted one after another each start their own bands.
QRegion regionOf(const std::vector<QRect>& rects) {
    // QRegion::setRects() takes only rectangles sorted into bands that do not overlap, so the list
    // is cut into runs that keep this rule and the runs are united.
    QRegion out;
    std::size_t run = 0;
    const auto addRun = [&](std::size_t end) {
        QRegion part;
        part.setRects(rects.data() + run, static_cast<int>(end - run));
        out += part;
        run = end;
    };
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        const bool sameBand =
            b.top() == a.top() && b.height() == a.height() && b.left() > a.right() + 1;
        // After a rectangle over rows 0 to 3, one that starts at row 4 goes on with the run, while
        // one that starts at row 2, and is not further right in the same band, begins a new one.
        if (!sameBand && b.top() <= a.bottom()) addRun(i);
    }
    addRun(rects.size());
    return out;
}

}  // namespace

// Each early return leaves usable_ false, and draw() then refuses before it touches the server.
DrawAhead::DrawAhead(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                     std::function<bool(xcb_window_t)> seeThrough)
    : c_(c), root_(root), window_(window), seeThrough_(std::move(seeThrough)) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    // The server gives this length in units of four bytes: 65535 stands for 262140 bytes.
    maxRequestBytes_ = static_cast<std::size_t>(setup->maximum_request_length) * 4u;
    // The window's pixels go out as they are in memory: 32 bits each, least significant byte first.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return;
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c_, &xcb_render_id);
    if (!render || !render->present) return;
    // The three requests go out before the first reply is awaited, so they share one round trip.
    const auto formatsCookie = xcb_render_query_pict_formats(c_);
    const auto attributesCookie = xcb_get_window_attributes(c_, window_);
    const auto geometryCookie = xcb_get_geometry(c_, window_);
    Reply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c_, formatsCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c_, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, geometryCookie, nullptr));
    if (!formats || !attributes || !geometry) return;
    depth_ = geometry->depth;
    windowFormat_ = formatOfVisual(formats.get(), attributes->visual);
    const xcb_screen_t* screen = nullptr;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        if (s.data->root == root_) screen = s.data;
    if (!screen) return;
    rootFormat_ = formatOfVisual(formats.get(), screen->root_visual);
    rootDepth_ = screen->root_depth;
    usable_ = windowFormat_ != XCB_NONE && rootFormat_ != XCB_NONE &&
              thirtyTwoBitsPerPixel(setup, depth_);
}

DrawAhead::~DrawAhead() {
    // After the application, its connection is gone, and the server frees what it held.
    if (xcb::connection() != c_ || xcb_connection_has_error(c_)) return;
    freePixmaps();
    // Freed here because freePixmaps() leaves it alone: it belongs to the root and does not depend
    // on the window's size.
    if (screen_ != XCB_NONE) xcb_render_free_picture(c_, screen_);
}

// `added` must not overlap what is already drawn ahead: the save would then take our own pixels
// for the background, and retract() would put those back.
bool DrawAhead::draw(const std::vector<QRect>& added, const QImage& image, QPoint origin) {
    if (!usable_ || added.empty()) return false;
    if (!aboveKnown_ && !findAbove()) return false;
    if (!ensurePixmaps(image.size())) return false;
    // Earlier pieces lie on the screen at the old origin. With a new one, retract() and redraw()
    // would miss them, so the caller has to take them in or discard them first.
    if (!drawn_.empty() && origin != origin_) return false;
    // Set before the steps below, since copyBelow() and outsideAbove() read it.
    origin_ = origin;
    const QRect box = boundsOf(added).intersected(image.rect());
    if (box.isEmpty()) return false;
    upload(image, box);
    const std::vector<QRect> shown = outsideAbove(added);
    // The save has to come before the composite, which overwrites these very pixels on the screen.
    copyBelow(true, shown);
    composite(screen_, origin_, shown);
    // Only the first piece starts the clock, so age() tells how long the oldest one has waited.
    if (drawn_.empty()) since_.start();
    drawn_.push_back({regionOf(added), box});
    return true;
}

std::vector<QRect> DrawAhead::drawn() const {
    std::vector<QRect> out;
    for (const Piece& p : drawn_)
        out.insert(out.end(), p.pixels.begin(), p.pixels.end());
    return out;
}

// Searches the pieces from the newest back. With pixels 0 to 9 of a row removed and 6 to 9 in the
// newest piece, those four are restored from below_, and 0 to 5 are looked for in older pieces.
// What no piece holds goes back to the caller.
std::vector<QRect> DrawAhead::retract(const std::vector<QRect>& removed) {
    if (drawn_.empty()) return removed;
    std::vector<QRect> rest, back;
    for (const QRect& r : removed) {
        QRegion left(r);
        for (auto p = drawn_.rbegin(); p != drawn_.rend() && !left.isEmpty(); ++p) {
            // A quick test that spares the region arithmetic. The bounds stay as drawn even when
            // the piece loses pixels, so they may be too large.
            if (!p->bounds.intersects(r)) continue;
            const QRegion gone = p->pixels & left;
            if (gone.isEmpty()) continue;
            back.insert(back.end(), gone.begin(), gone.end());
            p->pixels -= gone;
            left -= gone;
        }
        rest.insert(rest.end(), left.begin(), left.end());
    }
    // Without this, empty() would stay false after everything had been retracted.
    std::erase_if(drawn_, [](const Piece& p) { return p.pixels.isEmpty(); });
    copyBelow(false, outsideAbove(back));
    return rest;
}

void DrawAhead::redraw() {
    if (drawn_.empty()) return;
    // When the query fails, above_ keeps its last value and the drawing is cut by that.
    if (!aboveKnown_) findAbove();
    composite(screen_, origin_, outsideAbove(drawn()));
}

// The window's shape must hold these pixels already, as the server clips drawing to it. The server
// also clips to what windows above leave visible, so outsideAbove() is not needed here. The pixels
// come from the pixmap, without another upload.
void DrawAhead::moveIntoWindow() {
    if (drawn_.empty()) return;
    const xcb_render_picture_t picture = xcb_generate_id(c_);
    xcb_render_create_picture(c_, picture, window_, windowFormat_, 0, nullptr);
    composite(picture, QPoint(), drawn());
    xcb_render_free_picture(c_, picture);
    drawn_.clear();
}

void DrawAhead::discard() {
    if (drawn_.empty()) return;
    // A window mapped over the place and gone again: each window below repaints what it had
    // there. With no background of its own it paints nothing meanwhile.
    QRect bounds;
    for (const Piece& p : drawn_)
        bounds |= p.bounds;
    // In root coordinates, and never empty, because draw() records no piece with an empty box. X
    // refuses windows of zero width or height.
    const QRect area = bounds.translated(origin_);
    const xcb_window_t cover = xcb_generate_id(c_);
    // In the order of the mask bits: no background, then override-redirect, which keeps the window
    // manager from framing or placing the window.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, cover, root_, static_cast<int16_t>(area.x()),
                      static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c_, cover);
    xcb_destroy_window(c_, cover);
    drawn_.clear();
}

// The server lists children bottom to top, so the windows after ours are those above it. Fails
// when ours is not a direct child, as when a window manager has put it in a frame.
bool DrawAhead::findAbove() {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    const xcb_window_t* self = std::find(children, children + count, window_);
    if (self == children + count) return false;
    struct Asked {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
    };
    // Requests for all windows go out first and the replies are read afterwards. Waiting for each
    // in turn would cost round trips for every window.
    std::vector<Asked> asked;
    for (const xcb_window_t* w = self + 1; w < children + count; ++w) {
        if (seeThrough_ && seeThrough_(*w)) continue;
        asked.push_back({*w, xcb_get_window_attributes(c_, *w), xcb_get_geometry(c_, *w)});
    }
    // Kept in root coordinates, so it holds for whatever origin outsideAbove() applies later.
    above_ = QRegion();
    for (const Asked& a : asked) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c_, a.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, a.geometry, nullptr));
        // A missing reply means the window went away meanwhile. Unmapped and input-only windows
        // hide nothing.
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        // The position is the border's outer corner, but the size leaves the border out: 100 wide
        // with a border of 2 covers 104.
        const int border = geometry->border_width;
        above_ += QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                        geometry->height + 2 * border);
    }
    aboveKnown_ = true;
    return true;
}

bool DrawAhead::ensurePixmaps(QSize size) {
    if (pixmap_ != XCB_NONE && size == pixmapSize_) return true;
    freePixmaps();
    // Coordinates in the requests are signed 16-bit numbers, so larger images cannot be addressed.
    if (size.isEmpty() || size.width() > 32767 || size.height() > 32767) return false;
    const auto w = static_cast<uint16_t>(size.width());
    const auto h = static_cast<uint16_t>(size.height());
    pixmap_ = xcb_generate_id(c_);
    xcb_create_pixmap(c_, depth_, pixmap_, root_, w, h);
    gc_ = xcb_generate_id(c_);
    xcb_create_gc(c_, gc_, pixmap_, 0, nullptr);
    pixmapPicture_ = xcb_generate_id(c_);
    xcb_render_create_picture(c_, pixmapPicture_, pixmap_, windowFormat_, 0, nullptr);
    below_ = xcb_generate_id(c_);
    // Takes the root's depth, not the window's: xcb_copy_area() needs the same depth on both
    // sides.
    xcb_create_pixmap(c_, rootDepth_, below_, root_, w, h);
    belowGc_ = xcb_generate_id(c_);
    // Including inferiors makes copies read and write the root's children too. The 0 turns off
    // graphics exposures, or copies would bring back events nobody here wants.
    const std::uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
    xcb_create_gc(c_, belowGc_, below_, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
    if (screen_ == XCB_NONE) {
        screen_ = xcb_generate_id(c_);
        const std::uint32_t includeInferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
        xcb_render_create_picture(c_, screen_, root_, rootFormat_, XCB_RENDER_CP_SUBWINDOW_MODE,
                                  &includeInferiors);
    }
    pixmapSize_ = size;
    return true;
}

// pixmap_ stands for the whole group of five, which is created and freed together.
void DrawAhead::freePixmaps() {
    if (pixmap_ == XCB_NONE) return;
    xcb_render_free_picture(c_, pixmapPicture_);
    xcb_free_gc(c_, gc_);
    xcb_free_pixmap(c_, pixmap_);
    xcb_free_gc(c_, belowGc_);
    xcb_free_pixmap(c_, below_);
    pixmap_ = below_ = XCB_NONE;
}

// `box` must not be empty, and `image` must have 32 bits per pixel.
void DrawAhead::upload(const QImage& image, const QRect& box) {
    const std::size_t rowBytes = static_cast<std::size_t>(box.width()) * 4u;
    const std::size_t header = sizeof(xcb_put_image_request_t);
    // With 262140 bytes a request, a 24-byte header and a box 1000 pixels wide, this gives 262116
    // / 4000 = 65 rows. At least one row keeps the loop moving.
    const int rowsPerRequest =
        static_cast<int>(std::max<std::size_t>(1, (maxRequestBytes_ - header) / rowBytes));
    std::vector<std::uint8_t> rows;
    for (int top = box.top(); top <= box.bottom(); top += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, box.bottom() + 1 - top);
        rows.resize(rowBytes * static_cast<std::size_t>(count));
        // Rows are packed without the image's margins: a box that starts at x = 10 is read from
        // byte 40 of each line.
        for (int i = 0; i < count; ++i)
            std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(i),
                        image.constScanLine(top + i) + box.left() * 4, rowBytes);
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_,
                      static_cast<uint16_t>(box.width()), static_cast<uint16_t>(count),
                      static_cast<int16_t>(box.left()), static_cast<int16_t>(top), 0, depth_,
                      static_cast<uint32_t>(rows.size()), rows.data());
    }
}

void DrawAhead::composite(xcb_render_picture_t target, QPoint origin,
                          const std::vector<QRect>& rects) {
    xcb::inRequestPieces(
        c_, rects, sizeof(xcb_render_set_picture_clip_rectangles_request_t),
        [&](const std::vector<xcb_rectangle_t>& clip, const QRect& box) {
            xcb_render_set_picture_clip_rectangles(c_, target, static_cast<int16_t>(origin.x()),
                                                   static_cast<int16_t>(origin.y()),
                                                   static_cast<uint32_t>(clip.size()), clip.data());
            // Source and target differ by the origin: at origin (100, 50), the pixmap's (10, 20)
            // lands on (110, 70). The source operator replaces what is there instead of blending,
            // and the clip protects pixels between the rectangles.
            xcb_render_composite(c_, XCB_RENDER_PICT_OP_SRC, pixmapPicture_, XCB_NONE, target,
                                 static_cast<int16_t>(box.x()), static_cast<int16_t>(box.y()), 0, 0,
                                 static_cast<int16_t>(box.x() + origin.x()),
                                 static_cast<int16_t>(box.y() + origin.y()),
                                 static_cast<uint16_t>(box.width()),
                                 static_cast<uint16_t>(box.height()));
        });
}

void DrawAhead::copyBelow(bool save, const std::vector<QRect>& rects) {
    // A clip applies to the target: below_ in window coordinates when saving, the root when
    // restoring.
    const QPoint clipOrigin = save ? QPoint() : origin_;
    xcb::inRequestPieces(
        c_, rects, sizeof(xcb_set_clip_rectangles_request_t),
        [&](const std::vector<xcb_rectangle_t>& clip, const QRect& box) {
            xcb_set_clip_rectangles(c_, XCB_CLIP_ORDERING_UNSORTED, belowGc_,
                                    static_cast<int16_t>(clipOrigin.x()),
                                    static_cast<int16_t>(clipOrigin.y()),
                                    static_cast<uint32_t>(clip.size()), clip.data());
            // With the origin at (100, 50) and a box at (10, 20), saving copies from (110, 70) on
            // the root to (10, 20) in below_, and restoring goes the other way.
            const QPoint onScreen = box.topLeft() + origin_;
            const QPoint from = save ? onScreen : box.topLeft();
            const QPoint to = save ? box.topLeft() : onScreen;
            xcb_copy_area(c_, save ? root_ : below_, save ? below_ : root_, belowGc_,
                          static_cast<int16_t>(from.x()), static_cast<int16_t>(from.y()),
                          static_cast<int16_t>(to.x()), static_cast<int16_t>(to.y()),
                          static_cast<uint16_t>(box.width()), static_cast<uint16_t>(box.height()));
        });
}

std::vector<QRect> DrawAhead::outsideAbove(const std::vector<QRect>& rects) const {
    // Shifted to window coordinates: a window at x = 300 on the root lies at 200 for an origin of
    // 100.
    const QRegion above = above_.translated(-origin_);
    if (above.isEmpty()) return rects;
    std::vector<QRect> out;
    out.reserve(rects.size());
    for (const QRect& r : rects) {
        if (!above.intersects(r)) {
            out.push_back(r);
            continue;
        }
        // A partly covered rectangle is split into its uncovered parts; one that is fully covered
        // adds nothing.
        for (const QRect& part : QRegion(r) - above)
            out.push_back(part);
    }
    return out;
}

}  // namespace sv
