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

// An image drawn from rows of text: '.' empty, 'o' opaque red, 'h' red at half alpha.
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

TEST(SettlePixels, TracesWhatIsCoveredAsBandsAndTheRestAsEmpty) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        QRect area;
        int coveredBands;  // rectangles in the covered list
    };
    const Case cases[] = {
        {"nothing", {"....", "...."}, QRect(0, 0, 4, 2), 0},
        {"everything", {"oooo", "oooo"}, QRect(0, 0, 4, 2), 1},
        {"equal rows make one band", {".oo.", ".oo.", ".oo."}, QRect(0, 0, 4, 3), 1},
        {"two spans in a row", {"o..o", "o..o"}, QRect(0, 0, 4, 2), 2},
        {"rows that differ split", {"oo..", ".oo.", ".oo."}, QRect(0, 0, 4, 3), 2},
        {"faint edges count", {"h...", "...h"}, QRect(0, 0, 4, 2), 2},
        {"only the area", {"oooo", "oooo"}, QRect(1, 1, 2, 1), 1},
        {"area beyond the image", {"o.", ".o"}, QRect(-3, -3, 10, 10), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = picture(c.rows);
        const QImage before = image;
        const PixelCover cover = settlePixels(image, c.area);
        const QRect area = c.area.intersected(image.rect());
        EXPECT_EQ(int(cover.covered.size()), c.coveredBands);
        EXPECT_TRUE(banded(cover.covered));
        EXPECT_TRUE(banded(cover.empty));
        // Together the lists tile the area exactly, and each pixel is where its alpha says.
        const QRegion covered = regionOf(cover.covered);
        const QRegion empty = regionOf(cover.empty);
        EXPECT_TRUE(covered.intersected(empty).isEmpty());
        EXPECT_EQ(covered.united(empty), QRegion(area));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                EXPECT_EQ(covered.contains(QPoint(x, y)), qAlpha(before.pixel(x, y)) != 0);
        }
    }
}

TEST(SettlePixels, PartlyTransparentPixelsShowTheirOwnColourOpaque) {
    QImage image = picture({"hoh.", "...."});
    settlePixels(image, QRect(0, 0, 2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));  // settled
    EXPECT_EQ(image.pixel(1, 0), qRgba(255, 0, 0, 255));  // opaque already
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 128);            // outside the area: untouched
    EXPECT_EQ(image.pixel(3, 0), 0u);
}

TEST(SettlePixels, AnImageWithoutAlphaIsCoveredWhole) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    const PixelCover cover = settlePixels(image, QRect(2, 1, 4, 2));
    ASSERT_EQ(cover.covered.size(), 1u);
    EXPECT_EQ(cover.covered[0], QRect(2, 1, 4, 2));
    EXPECT_TRUE(cover.empty.empty());
}

}  // namespace
}  // namespace sv
