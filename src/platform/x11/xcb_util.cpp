/*
 * Finds the connection, screen and root window that Qt runs on, and wraps the X requests for
 * atoms, window shapes and stacking. The root lookup takes its screen index from the parsed
 * display name and walks the server's setup data to it. Shape changes pass through one splitter
 * that cuts long rectangle lists into several requests, and the input hole is built on top of
 * that. The shape and stacking calls only queue requests: they neither flush nor check for errors,
 * so that is left to the caller.
 */
#include "platform/x11/xcb_util.h"

#include <xcb/shape.h>

#include <QGuiApplication>
#include <QRegion>
#include <algorithm>
#include <cstring>

namespace sv::xcb {

xcb_connection_t* connection() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int screenNumber() {
    char* host = nullptr;
    int display = 0, screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const int wanted = screenNumber();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Kept before the loop moves the iterator on: the fallback when the wanted number is past the
    // server's last screen.
    const xcb_window_t first = it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == wanted) return it.data->root;
    }
    return first;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void inRequestPieces(xcb_connection_t* c, const std::vector<QRect>& rects, std::size_t headerBytes,
                     const std::function<void(const std::vector<xcb_rectangle_t>& piece,
                                              const QRect& bounds)>& each) {
    // The setup counts in units of 4 bytes. With 65535 units and a 16-byte header, 262124 bytes
    // remain, which is 32765 rectangles of 8 bytes.
    const std::size_t maxBytes =
        static_cast<std::size_t>(xcb_get_setup(c)->maximum_request_length) * 4u;
    const std::size_t piece = (maxBytes - headerBytes) / sizeof(xcb_rectangle_t);
    std::vector<xcb_rectangle_t> out;
    for (std::size_t at = 0; at < rects.size(); at += piece) {
        const std::size_t end = std::min(rects.size(), at + piece);
        out.clear();
        QRect bounds;
        for (std::size_t i = at; i < end; ++i) {
            out.push_back(toRectangle(rects[i]));
            bounds |= rects[i];
        }
        each(out, bounds);
    }
}

unsigned changeShape(xcb_connection_t* c, xcb_window_t window, std::uint8_t op, std::uint8_t kind,
                     const std::vector<QRect>& rects) {
    // Setting to nothing is a request too; a set in pieces sets the first and adds the rest.
    if (rects.empty()) {
        // Adding or taking away nothing sends no request, so 0 stands for no sequence number.
        if (op != XCB_SHAPE_SO_SET) return 0;
        return xcb_shape_rectangles(c, op, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0,
                                    nullptr)
            .sequence;
    }
    unsigned last = 0;
    inRequestPieces(c, rects, sizeof(xcb_shape_rectangles_request_t),
                    [&](const std::vector<xcb_rectangle_t>& piece, const QRect&) {
                        last = xcb_shape_rectangles(c, op, kind, XCB_CLIP_ORDERING_UNSORTED, window,
                                                    0, 0, static_cast<uint32_t>(piece.size()),
                                                    piece.data())
                                   .sequence;
                        // `op` is captured by reference, so the change lasts into the next piece;
                        // a second set would discard the first piece.
                        if (op == XCB_SHAPE_SO_SET) op = XCB_SHAPE_SO_UNION;
                    });
    return last;
}

void stackNextTo(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling, std::uint32_t mode) {
    // The values must follow the order of the mask bits, sibling before stack mode.
    const std::uint32_t values[] = {sibling, mode};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

void setInputHole(xcb_connection_t* c, xcb_window_t window, QSize size, const QRegion& hole) {
    const QRect whole(QPoint(0, 0), size);
    const QRegion cut = hole.intersected(whole);
    if (cut.isEmpty()) {
        // No mask removes the shape, whereas setting an empty rectangle list would leave a window
        // that takes no input.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    // A hole over the whole window leaves nothing here, and the window then takes no pointer input
    // at all.
    const QRegion rest = QRegion(whole).subtracted(cut);
    changeShape(c, window, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                std::vector<QRect>(rest.begin(), rest.end()));
}

}  // namespace sv::xcb
