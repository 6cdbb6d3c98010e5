#include "ink/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sv {
namespace {

using Points = std::vector<Point>;

const Rgb red{1, 0, 0, 1};

// The 21-point straight stroke (0,0) .. (100,0), width 8, smooth.
Stroke lineStroke() {
    Points pts;
    for (int k = 0; k <= 20; ++k)
        pts.push_back({5.0 * k, 0});
    return Stroke(pts, red, 8, false, true);
}

TEST(GeometryHit, Cases) {
    const Stroke s = lineStroke();
    const Stroke dot({{0, 0}}, red, 2, false, true);
    const Stroke repeated({{10, 10}, {10, 10}}, red, 2, false, false);
    struct Case {
        const Stroke* stroke;
        Point p;
        double radius;
        bool hit;
    } cases[] = {
        {&s, {50, 6}, 4, true},         {&s, {50, 40}, 4, false},
        {&s, {-8, 0}, 4, true},         {&s, {108.01, 0}, 4, false},
        {&dot, {4, 0}, 3, true},        {&dot, {4.01, 0}, 3, false},
        {&repeated, {13, 10}, 2, true}, {&repeated, {13.1, 10}, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geometry::hit(*c.stroke, c.p, c.radius), c.hit) << c.p.x << "," << c.p.y;
    }
}

TEST(GeometryDensify, Cases) {
    EXPECT_EQ(Geometry::densify({}, 3), Points{});
    EXPECT_EQ(Geometry::densify({{0, 0}, {10, 0}}, 3),
              (Points{{0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}}));
    EXPECT_EQ(Geometry::densify({{0, 0}, {10, 0}}, 10), (Points{{0, 0}, {10, 0}}));
    EXPECT_EQ(Geometry::densify({{0, 0}, {0, 0}}, 3), (Points{{0, 0}, {0, 0}}));
    // Parts are never longer than the step and at least half of it.
    const Points d = Geometry::densify({{0, 0}, {7, 24}, {7, 24.5}}, 3);
    for (std::size_t i = 1; i + 1 < d.size(); ++i)
        EXPECT_LE(distance(d[i - 1], d[i]), 3.0 + 1e-9);
}

TEST(GeometryRubOut, MiddleSplitsInTwoKeepingStyle) {
    const Stroke s = lineStroke();
    const auto pieces = Geometry::rubOut(s, {50, 0}, 6);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].points().front(), (Point{0, 0}));
    EXPECT_EQ(pieces[0].points().back(), (Point{37.5, 0}));
    EXPECT_EQ(pieces[1].points().front(), (Point{62.5, 0}));
    EXPECT_EQ(pieces[1].points().back(), (Point{100, 0}));
    for (const Stroke& p : pieces) {
        EXPECT_EQ(p.color(), s.color());
        EXPECT_EQ(p.width(), s.width());
        EXPECT_EQ(p.highlighter(), s.highlighter());
        EXPECT_EQ(p.smooth(), s.smooth());
    }
}

TEST(GeometryRubOut, MissReturnsTheStrokeItself) {
    const Stroke s = lineStroke();
    const auto out = Geometry::rubOut(s, {50, 99}, 6);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].sameAs(s));
    EXPECT_EQ(out[0].points().size(), 21u);
}

TEST(GeometryRubOut, EndsAndWholeStrokes) {
    const auto fromStart = Geometry::rubOut(lineStroke(), {0, 0}, 6);
    ASSERT_EQ(fromStart.size(), 1u);
    EXPECT_EQ(fromStart[0].points().front(), (Point{12.5, 0}));

    EXPECT_TRUE(Geometry::rubOut(Stroke({{5, 5}}, red, 4, false, true), {6, 5}, 6).empty());

    // The disc grazes a segment between two densified points: one piece, more points.
    const Stroke sparse({{0, 0}, {2, 0}}, red, 0, false, false);
    const auto grazed = Geometry::rubOut(sparse, {1, 0.5}, 0.6);
    ASSERT_EQ(grazed.size(), 1u);
    EXPECT_EQ(grazed[0].points().size(), 2u);
}

TEST(GeometryShape, Outlines) {
    EXPECT_EQ(Geometry::shape(Tool::box, {360, 40}, {600, 140}, 8),
              (Points{{360, 40}, {600, 40}, {600, 140}, {360, 140}, {360, 40}}));
    EXPECT_EQ(Geometry::shape(Tool::line, {1, 2}, {3, 4}, 8), (Points{{1, 2}, {3, 4}}));
    EXPECT_EQ(Geometry::shape(Tool::pen, {1, 2}, {3, 4}, 8), (Points{{1, 2}, {3, 4}}));

    const Points oval = Geometry::shape(Tool::oval, {0, 0}, {10, 6}, 2);
    ASSERT_EQ(oval.size(), 73u);
    EXPECT_EQ(oval.front(), (Point{10, 3}));
    EXPECT_NEAR(oval.back().x, oval.front().x, 0.001);
    EXPECT_GT(oval[1].y, 3);  // runs toward growing y first

    for (const Point& p : Geometry::shape(Tool::oval, {4, 4}, {4, 4}, 2))
        EXPECT_EQ(p, (Point{4, 4}));
}

TEST(GeometryShape, ArrowHeadLength) {
    for (auto [width, head] : {std::pair{2.0, 14.0}, std::pair{5.0, 20.0}}) {
        const Points a = Geometry::shape(Tool::arrow, {0, 0}, {100, 0}, width);
        ASSERT_EQ(a.size(), 5u);
        EXPECT_EQ(a[1], (Point{100, 0}));
        EXPECT_EQ(a[3], (Point{100, 0}));
        EXPECT_NEAR(distance(a[1], a[2]), head, 1e-9);
        EXPECT_NEAR(a[2].x, 100 - head * std::cos(0.45), 1e-9);
        EXPECT_NEAR(a[2].y, head * std::sin(0.45), 1e-9);
        EXPECT_NEAR(a[4].y, -head * std::sin(0.45), 1e-9);
    }
}

// A stroke from (0,0) to (100,0) that runs from 2 wide to 12 wide: 2 + x / 10 at x.
Stroke rampStroke() {
    Points pts;
    std::vector<double> widths;
    for (int k = 0; k <= 20; ++k) {
        pts.push_back({5.0 * k, 0});
        widths.push_back(2 + 0.5 * k);
    }
    return Stroke(pts, red, 12, false, true, widths);
}

// The erasers hit the outline as drawn: thin where the pen was light, wide where it was firm.
TEST(GeometryHitWithWidths, FollowsTheWidthAtEachPlace) {
    const Stroke ramp = rampStroke();
    const Stroke dot({{0, 0}}, red, 10, false, true, {2});
    struct Case {
        std::string name;
        const Stroke* stroke;
        Point p;
        double radius;
        bool hit;
    } cases[] = {
        // At x = 10 the ramp is 3 wide: reach 1.5 + 1.
        {"thin end, inside", &ramp, {10, 2.45}, 1, true},
        {"thin end, outside", &ramp, {10, 2.6}, 1, false},
        // At x = 90 it is 11 wide: reach 5.5 + 1.
        {"firm end, inside", &ramp, {90, 6.45}, 1, true},
        {"firm end, outside", &ramp, {90, 6.6}, 1, false},
        {"beyond the thin end", &ramp, {-1.9, 0}, 1, true},
        {"beyond the firm end", &ramp, {107.1, 0}, 1, false},
        // A one-point stroke is a disc of its own width, not of the stroke's full width.
        {"dot, inside", &dot, {3.9, 0}, 3, true},
        {"dot, outside", &dot, {4.1, 0}, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Geometry::hit(*c.stroke, c.p, c.radius), c.hit) << c.name;
}

// With the same width at every point a stroke is hit exactly where one without widths is.
TEST(GeometryHitWithWidths, ConstantWidthsHitAsTheStrokeWithout) {
    const Stroke plain = lineStroke();
    const Stroke even = plain.withPoints(plain.points(), std::vector<double>(21, 8));
    ASSERT_TRUE(even.hasWidths());
    for (double x = -15; x <= 115; x += 0.7) {
        for (double y = -15; y <= 15; y += 0.3) {
            ASSERT_EQ(Geometry::hit(even, {x, y}, 3), Geometry::hit(plain, {x, y}, 3))
                << x << "," << y;
        }
    }
}

TEST(GeometryDensify, CarriesWidths) {
    Points pts;
    std::vector<double> widths;
    Geometry::densify({{0, 0}, {10, 0}, {10, 1}}, {2, 6, 4}, 3, pts, widths);
    EXPECT_EQ(pts, (Points{{0, 0}, {2.5, 0}, {5, 0}, {7.5, 0}, {10, 0}, {10, 1}}));
    EXPECT_EQ(widths, (std::vector<double>{2, 3, 4, 5, 6, 4}));
    EXPECT_EQ(pts, Geometry::densify({{0, 0}, {10, 0}, {10, 1}}, 3));
}

// Pieces left by rub-out keep the widths they had where they were cut, and a stroke without
// widths gives pieces without widths.
TEST(GeometryRubOut, PiecesKeepTheirWidths) {
    const Stroke ramp = rampStroke();
    // Each densified point goes when within half its own width plus 6: at x = 40 (6 wide) the
    // reach is 9 and it stays; at x = 60 (8 wide) it is 10 and it goes. The cut is lopsided.
    const auto pieces = Geometry::rubOut(ramp, {50, 0}, 6);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].points().back(), (Point{40, 0}));
    EXPECT_EQ(pieces[1].points().front(), (Point{62.5, 0}));
    for (const Stroke& piece : pieces) {
        ASSERT_EQ(piece.widths().size(), piece.points().size());
        for (std::size_t i = 0; i < piece.points().size(); ++i)
            EXPECT_DOUBLE_EQ(piece.widths()[i], 2 + piece.points()[i].x / 10);
        EXPECT_EQ(piece.width(), ramp.width());
        EXPECT_EQ(piece.color(), ramp.color());
    }
    // The thin end goes first: at x = 0 the reach is 1 + 2.
    const auto trimmed = Geometry::rubOut(ramp, {0, 0}, 2);
    ASSERT_EQ(trimmed.size(), 1u);
    EXPECT_EQ(trimmed[0].points().front(), (Point{5, 0}));
    EXPECT_DOUBLE_EQ(trimmed[0].widths().front(), 2.5);

    for (const Stroke& piece : Geometry::rubOut(lineStroke(), {50, 0}, 6))
        EXPECT_FALSE(piece.hasWidths());
}

TEST(StrokeWidths, ListOfAnotherLengthIsFitted) {
    EXPECT_EQ(Stroke({{0, 0}, {1, 0}, {2, 0}}, red, 5, false, true, {1}).widths(),
              (std::vector<double>{1, 5, 5}));
    EXPECT_EQ(Stroke({{0, 0}}, red, 5, false, true, {1, 2}).widths(), (std::vector<double>{1}));
    EXPECT_EQ(Stroke({{0, 0}}, red, 5, false, true).widthAt(0), 5);
}

}  // namespace
}  // namespace sv
