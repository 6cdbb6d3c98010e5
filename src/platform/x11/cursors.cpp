/*
 * Makes an X cursor from a Qt one in one of two ways. An image cursor is uploaded as a pixmap and
 * turned into a cursor through the RENDER extension, given a matching picture format and the same
 * byte order on both sides. Everything else, an image that can't go that way included, becomes a
 * glyph of the core cursor font. The id is generated first and serves both ways.
 */
#include "platform/x11/cursors.h"

#include <xcb/render.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QSysInfo>

#include "platform/x11/xcb_util.h"

namespace sv::x11 {

namespace {

// The 32-bit ARGB picture format of the server, or none.
xcb_render_pictformat_t argbFormat(xcb_connection_t* c) {
    xcb::Reply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats) return XCB_NONE;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem;
         xcb_render_pictforminfo_next(&it)) {
        const xcb_render_pictforminfo_t& f = *it.data;
        // The layout of a 0xAARRGGBB word, which is how the image converted in makeCursor holds
        // its pixels.
        if (f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == 32 && f.direct.alpha_mask == 0xff &&
            f.direct.alpha_shift == 24 && f.direct.red_shift == 16 && f.direct.green_shift == 8 &&
            f.direct.blue_shift == 0)
            return f.id;
    }
    return XCB_NONE;
}

}  // namespace

xcb_cursor_t makeCursor(xcb_connection_t* c, xcb_window_t root, const QCursor& cursor) {
    const xcb_cursor_t id = xcb_generate_id(c);
    const QPixmap pixmap = cursor.pixmap();
    // Only a cursor with an image costs the round trip for the formats.
    const xcb_render_pictformat_t format =
        cursor.shape() == Qt::BitmapCursor && !pixmap.isNull() ? argbFormat(c) : XCB_NONE;
    const bool littleEndianServer = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // The pixel words are sent as they lie in memory, so client and server must agree on their
    // byte order.
    if (format != XCB_NONE && littleEndianServer && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // RENDER works on premultiplied colour. Rows of 32-bit pixels need no padding, so the
        // image's bytes already have the layout the request expects.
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
        // The hot spot is in logical units and the pixmap in device pixels: 8 at a ratio of 2
        // becomes 16.
        xcb_render_create_cursor(c, id, picture,
                                 static_cast<uint16_t>(qRound(cursor.hotSpot().x() * dpr)),
                                 static_cast<uint16_t>(qRound(cursor.hotSpot().y() * dpr)));
        // The cursor no longer needs its sources once created, so they can go at once.
        xcb_render_free_picture(c, picture);
        xcb_free_gc(c, gc);
        xcb_free_pixmap(c, pix);
        return id;
    }
    // Glyphs of the core "cursor" font: crosshair and left_ptr, each followed by its mask.
    const uint16_t glyph = cursor.shape() == Qt::CrossCursor ? 34 : 68;
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    // Black shape on a white mask.
    xcb_create_glyph_cursor(c, id, font, font, glyph, glyph + 1, 0, 0, 0, 0xffff, 0xffff, 0xffff);
    xcb_close_font(c, font);
    return id;
}

}  // namespace sv::x11
