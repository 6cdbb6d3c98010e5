#include "ink/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace sv
