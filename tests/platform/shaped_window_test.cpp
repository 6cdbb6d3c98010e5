#include "platform/shaped_window.h"

#include <gtest/gtest.h>

#include <QRegion>
#include <string>

namespace sv {
namespace {

QRegion regionOf(const std::vector<QRect>& rects) {
    QRegion r;
    for (const QRect& rect : rects)
        r += rect;
    return r;
}

// Rectangles of one list are bands: each band's rectangles share top and height and go left to
// right, and bands go top to bottom without overlapping.
bool banded(const std::vector<QRect>& rects) {
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        const bool sameBand =
            a.top() == b.top() && a.height() == b.height() && a.right() < b.left();
        if (!sameBand && b.top() <= a.bottom()) return false;
    }
    return true;
}

// An image drawn from rows of text: '.' empty, 'o' opaque red, 'h' red at half alpha, 'f' red at
// a faint alpha of 16.
QImage picture(const std::vector<std::string>& rows) {
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            image.setPixel(x, y,
                           c == 'o'   ? qRgba(255, 0, 0, 255)
                           : c == 'h' ? qPremultiply(qRgba(255, 0, 0, 128))
                                      : 0u);
        }
    }
    return image;
}

// Rows of text: whether each pixel is in the region.
std::vector<std::string> rowsOf(const QRegion& region, QSize size) {
    std::vector<std::string> rows;
    for (int y = 0; y < size.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < size.width(); ++x)
            rows.back() += region.contains(QPoint(x, y)) ? 'x' : '.';
    }
    return rows;
}

// A first paint over a window that shows nothing, then a second paint: each reports what it
// changed, as bands, and only inside its area.
TEST(SettlePixels, ReportsWhatEachPaintAddsAndRemovesAsBands) {
    struct Case {
        const char* name;
        std::vector<std::string> first, second;
        QRect area;  // of the second paint; the first covers the whole image
        std::vector<std::string> added, removed;
        int addedRects;
    };
    const Case cases[] = {
        {"nothing",
         {"....", "...."},
         {"....", "...."},
         QRect(0, 0, 4, 2),
         {"....", "...."},
         {"....", "...."},
         0},
        {"equal rows make one band",
         {"....", "....", "...."},
         {".oo.", ".oo.", ".oo."},
         QRect(0, 0, 4, 3),
         {".xx.", ".xx.", ".xx."},
         {"....", "....", "...."},
         1},
        {"two spans in a row",
         {"....", "...."},
         {"o..o", "o..o"},
         QRect(0, 0, 4, 2),
         {"x..x", "x..x"},
         {"....", "...."},
         2},
        {"half-covered edges count, faint ones do not",
         {"....", "...."},
         {"hf..", "..fh"},
         QRect(0, 0, 4, 2),
         {"x...", "...x"},
         {"....", "...."},
         2},
        {"a stroke grows",
         {"oo..", "oo.."},
         {"ooo.", "ooo."},
         QRect(0, 0, 4, 2),
         {"..x.", "..x."},
         {"....", "...."},
         1},
        {"an undo takes ink away",
         {"oooo", "oh.."},
         {"....", "...."},
         QRect(0, 0, 4, 2),
         {"....", "...."},
         {"xxxx", "xx.."},
         0},
        {"only the area",
         {"oooo", "oooo"},
         {"....", "...."},
         QRect(1, 1, 2, 1),
         {"....", "...."},
         {"....", ".xx."},
         0},
        {"area beyond the image",
         {"o.", ".."},
         {".o", ".o"},
         QRect(-3, -3, 10, 10),
         {".x", ".x"},
         {"x.", ".."},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = picture(c.first);
        ShapeMask shown(image.size());
        settlePixels(image, image.rect(), shown);
        image = picture(c.second);
        const ShapeChange change = settlePixels(image, c.area, shown);
        EXPECT_EQ(rowsOf(regionOf(change.added), image.size()), c.added);
        EXPECT_EQ(rowsOf(regionOf(change.removed), image.size()), c.removed);
        EXPECT_EQ(int(change.added.size()), c.addedRects);
        EXPECT_TRUE(banded(change.added));
        EXPECT_TRUE(banded(change.removed));
        // The mask now says what the second picture covers inside the area.
        const QRect area = c.area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                EXPECT_EQ(shown.shown(x, y), qAlpha(image.pixel(x, y)) != 0) << x << "," << y;
        }
    }
}

TEST(SettlePixels, PartlyTransparentPixelsShowTheirOwnColourOpaqueOrNothing) {
    QImage image = picture({"hof.", "h..."});
    ShapeMask shown(image.size());
    settlePixels(image, QRect(0, 0, 3, 1), shown);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));  // settled
    EXPECT_EQ(image.pixel(1, 0), qRgba(255, 0, 0, 255));  // opaque already
    EXPECT_EQ(image.pixel(2, 0), 0u);                     // too faint to show
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 128);            // outside the area: untouched
}

TEST(SettlePixels, AnImageWithoutAlphaShowsWhole) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    ShapeMask shown(image.size());
    const ShapeChange change = settlePixels(image, QRect(2, 1, 4, 2), shown);
    ASSERT_EQ(change.added.size(), 1u);
    EXPECT_EQ(change.added[0], QRect(2, 1, 4, 2));
    EXPECT_TRUE(change.removed.empty());
}

}  // namespace
}  // namespace sv
