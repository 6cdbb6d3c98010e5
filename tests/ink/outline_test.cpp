#include "ink/outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ink/geometry.h"
#include "ink/stroke.h"

namespace sv {
namespace {

using Points = std::vector<Point>;
using Widths = std::vector<double>;

const Rgb blue{0, 0, 1, 1};

// Whether `p` lies inside polygons filled by the winding rule, as the canvas fills an outline:
// inside when they wind round it.
bool inside(const Outline::Polygons& polygons, Point p) {
    int winding = 0;
    std::size_t begin = 0;
    for (std::size_t end : polygons.ends) {
        for (std::size_t k = begin; k < end; ++k) {
            const Point a = polygons.points[k];
            const Point b = polygons.points[k + 1 < end ? k + 1 : begin];
            const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && side < 0) --winding;
        }
        begin = end;
    }
    // Every piece runs the same way round: none takes away what another covers.
    EXPECT_GE(winding, 0) << "at " << p.x << "," << p.y;
    return winding > 0;
}

// Whether `p` lies inside the outline drawn from the samples.
bool inside(const std::vector<Outline::Sample>& samples, Point p) {
    return inside(Outline::pieces(samples), p);
}

// Distance from `p` to today's centre line, worked out on its own: the quadratic pieces through
// the midpoints (smooth), or the straight segments, each cut very fine.
double distanceToPath(const Points& pts, bool smooth, Point p) {
    std::vector<Point> fine;
    auto curve = [&](Point a, Point c, Point b) {
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0, s = 1 - t;
            fine.push_back(a * (s * s) + c * (2 * s * t) + b * (t * t));
        }
    };
    if (smooth && pts.size() >= 3) {
        Point from = pts[0];
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            const Point mid = (pts[k] + pts[k + 1]) * 0.5;
            curve(from, pts[k], mid);
            from = mid;
        }
        curve(from, (from + pts.back()) * 0.5, pts.back());
    } else {
        for (std::size_t k = 1; k < pts.size(); ++k)
            curve(pts[k - 1], (pts[k - 1] + pts[k]) * 0.5, pts[k]);
        if (pts.size() == 1) fine.push_back(pts[0]);
    }
    double best = 1e300;
    for (const Point& f : fine)
        best = std::min(best, distance(f, p));
    return best;
}

// With the same width at every point, the outline is today's: every point within half the width
// of the drawn centre line, and no other. Probes on a grid, away from the edge by more than the
// flattening can move it.
TEST(OutlineConstantWidth, IsTodaysStrokedPath) {
    struct Case {
        std::string name;
        Points points;
        bool smooth;
        double width;
    } cases[] = {
        {"dot", {{20, 20}}, true, 8},
        {"two points", {{5, 5}, {40, 25}}, true, 6},
        {"gentle curve", {{0, 0}, {10, 4}, {20, 12}, {30, 24}, {40, 40}}, true, 8},
        {"zigzag", {{0, 0}, {8, 30}, {16, 0}, {24, 30}, {32, 0}}, true, 5},
        {"turn back", {{0, 0}, {30, 0}, {0, 2}}, true, 10},
        {"straight segments", {{0, 0}, {30, 0}, {30, 30}}, false, 7},
    };
    for (const Case& c : cases) {
        const Widths widths(c.points.size(), c.width);
        const auto samples = Outline::centreLine(c.points, widths, c.smooth);
        const Rect box = boundsOf(c.points);
        int probes = 0;
        for (double x = box.minX() - c.width; x <= box.maxX() + c.width; x += 0.37) {
            for (double y = box.minY() - c.width; y <= box.maxY() + c.width; y += 0.41) {
                const double d = distanceToPath(c.points, c.smooth, {x, y}) - c.width / 2;
                if (std::abs(d) < 0.1) continue;
                ++probes;
                ASSERT_EQ(inside(samples, {x, y}), d < 0) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_GT(probes, 100) << c.name;
    }
}

// A ramp from thin to thick: each sample of the centre line is as wide as the ramp there, the
// widths never step, and the edge follows them.
TEST(OutlineRamp, WidthsFollowThePathWithoutSteps) {
    struct Case {
        std::string name;
        Points points;
        Widths widths;
        bool smooth;
    } cases[] = {
        {"straight, rising", {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}}, {2, 4, 6, 8, 10}, true},
        {"straight, falling", {{0, 0}, {20, 0}, {40, 0}}, {12, 6, 3}, false},
        {"curve, jumpy pressure",
         {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}},
         {2, 10, 2, 10, 2, 10},
         true},
    };
    for (const Case& c : cases) {
        const auto samples = Outline::centreLine(c.points, c.widths, c.smooth);
        ASSERT_GE(samples.size(), c.points.size() - 1) << c.name;
        EXPECT_EQ(samples.front().at, c.points.front()) << c.name;
        EXPECT_EQ(samples.front().width, c.widths.front()) << c.name;
        EXPECT_EQ(samples.back().at, c.points.back()) << c.name;
        EXPECT_EQ(samples.back().width, c.widths.back()) << c.name;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            EXPECT_TRUE(samples[i].joined) << c.name;
            // No width changes faster than the centre line moves: no step, no bead.
            EXPECT_LE(std::abs(samples[i].width - samples[i - 1].width),
                      distance(samples[i].at, samples[i - 1].at) + 1e-9)
                << c.name << " at sample " << i;
        }
        // The edge of the band lies half the local width from the centre line.
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const Point mid = (samples[i - 1].at + samples[i].at) * 0.5;
            const double w = (samples[i - 1].width + samples[i].width) / 2;
            const Point dir = samples[i].at - samples[i - 1].at;
            const double len = length(dir);
            if (len < 1e-9) continue;
            const Point n{-dir.y / len, dir.x / len};
            EXPECT_TRUE(inside(samples, mid + n * (w / 2 - 0.05))) << c.name << " sample " << i;
        }
    }
    // Straight and rising: the outline at x is 2 + x / 10 wide, exactly.
    const auto rising = Outline::centreLine(cases[0].points, cases[0].widths, true);
    for (double x = 5; x < 80; x += 5) {
        const double half = (2 + x / 10) / 2;
        EXPECT_TRUE(inside(rising, {x, half - 0.05})) << x;
        EXPECT_FALSE(inside(rising, {x, half + 0.05})) << x;
    }
}

// How far `p` lies inside the samples' discs and the bands between neighbours (negative
// outside): the shape the outline must be.
double depth(const std::vector<Outline::Sample>& samples, Point p) {
    double best = -1e300;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        best = std::max(best, samples[i].width / 2 - distance(p, samples[i].at));
        const auto q =
            i > 0 && samples[i].joined ? Outline::band(samples[i - 1], samples[i]) : std::nullopt;
        if (!q) continue;
        double in = 1e300;
        for (std::size_t k = 0; k < 4; ++k) {
            const Point a = (*q)[k], b = (*q)[(k + 1) % 4];
            in = std::min(in,
                          ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / distance(a, b));
        }
        best = std::max(best, in);
    }
    return best;
}

// Where the width swells and thins, the outline is the samples' discs and the bands between
// neighbours, with nothing left open across the middle of a joint (a translucent stroke would
// show stripes there) and nothing added outside. Probes on a grid, away from the edge of that
// shape by more than the flattening can move it.
TEST(OutlineSwelling, IsTheDiscsAndTheBandsBetweenThem) {
    struct Case {
        std::string name;
        Points points;
        Widths widths;
    } cases[] = {
        {"straight, swelling and thinning",
         {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}, {24, 0}, {28, 0}},
         {10, 16, 18, 12, 6, 4, 12, 18}},
        {"curve, swelling and thinning",
         {{0, 0}, {6, 3}, {12, 8}, {16, 14}, {18, 21}, {17, 28}, {13, 34}},
         {4, 14, 6, 16, 5, 15, 4}},
        {"back over itself", {{0, 0}, {10, 0}, {20, 0}, {12, 1}, {2, 1}}, {6, 14, 8, 16, 4}},
    };
    constexpr double margin = 0.1;
    for (const Case& c : cases) {
        const auto samples = Outline::centreLine(c.points, c.widths, true);
        const Rect box = boundsOf(c.points);
        for (double x = box.minX() - 10; x <= box.maxX() + 10; x += 0.23) {
            for (double y = box.minY() - 10; y <= box.maxY() + 10; y += 0.29) {
                const double d = depth(samples, {x, y});
                if (std::abs(d) < margin) continue;
                ASSERT_EQ(inside(samples, {x, y}), d > 0) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// The same for strokes as hands and pens make them, and wilder ones: many samples run into one
// polygon each, through every kind of joint (turns both ways, widths that swell, thin and jump,
// turns back), and each is the discs and bands all the same. Also cut short by a repaint's box.
TEST(OutlineSwelling, RandomStrokesAreTheDiscsAndTheBandsBetweenThem) {
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> unit(0, 1);
    enum class Kind { handwriting, wild, jumpyPressure };
    constexpr double margin = 0.1;
    for (Kind kind : {Kind::handwriting, Kind::wild, Kind::jumpyPressure}) {
        for (int stroke = 0; stroke < 16; ++stroke) {
            Points pts;
            Widths widths;
            const double size = 2 + unit(random) * 14;
            const int n = 5 + static_cast<int>(unit(random) * 30);
            double x = 0, y = 0, heading = unit(random) * 6.3, bend = 0, pressure = unit(random);
            for (int i = 0; i < n; ++i) {
                switch (kind) {
                    case Kind::handwriting:
                        pts.push_back({x, y});
                        widths.push_back(size * (0.25 + 0.75 * pressure));
                        bend = std::clamp(bend + (unit(random) - 0.5) * 0.4, -0.8, 0.8);
                        heading += bend;
                        x += (1.5 + unit(random) * 3) * std::cos(heading);
                        y += (1.5 + unit(random) * 3) * std::sin(heading);
                        pressure = std::clamp(pressure + (unit(random) - 0.5) * 0.15, 0.0, 1.0);
                        break;
                    case Kind::wild:
                        pts.push_back({unit(random) * 30, unit(random) * 30});
                        widths.push_back(size * (0.25 + 0.75 * unit(random)));
                        break;
                    case Kind::jumpyPressure:
                        pts.push_back({x, (unit(random) - 0.5) * 2});
                        widths.push_back(size * (0.25 + 0.75 * unit(random)));
                        x += 1.5 + unit(random) * 2;
                        break;
                }
            }
            const bool smooth = unit(random) < 0.8;
            const Rect box = boundsOf(pts);
            const Rect cut{box.midX() - 3, box.minY() - size, 6, box.height + 2 * size};
            for (const Rect* near : {static_cast<const Rect*>(nullptr), &cut}) {
                const auto samples = Outline::centreLine(pts, widths, smooth, near);
                const Outline::Polygons polygons = Outline::pieces(samples);
                const Rect probed = near ? *near : box;
                const double grow = near ? 0 : size;
                for (double px = probed.minX() - grow; px <= probed.maxX() + grow; px += 0.43) {
                    for (double py = probed.minY() - grow; py <= probed.maxY() + grow; py += 0.47) {
                        const double d = depth(samples, {px, py});
                        if (std::abs(d) < margin) continue;
                        ASSERT_EQ(inside(polygons, {px, py}), d > 0)
                            << "stroke " << stroke << " of kind " << static_cast<int>(kind)
                            << (near ? ", cut," : "") << " at " << px << "," << py;
                    }
                }
            }
        }
    }
}

TEST(OutlineBand, TouchesBothDiscsAndTurnsOneWay) {
    struct Case {
        Outline::Sample a, b;
        bool exists;
    } cases[] = {
        {{{0, 0}, 4}, {{10, 0}, 4}, true},
        {{{0, 0}, 2}, {{10, 0}, 12}, true},
        {{{5, 5}, 9}, {{2, -1}, 3}, true},
        {{{0, 0}, 10}, {{2, 0}, 4}, false},  // the first disc holds the second
        {{{3, 3}, 4}, {{3, 3}, 4}, false},
    };
    for (const Case& c : cases) {
        const auto q = Outline::band(c.a, c.b);
        ASSERT_EQ(q.has_value(), c.exists);
        if (!q) continue;
        double area = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const Point p = (*q)[k], r = (*q)[(k + 1) % 4];
            area += p.x * r.y - r.x * p.y;
            // Each corner lies on one of the two circles.
            const double onA = std::abs(distance(p, c.a.at) - c.a.width / 2);
            const double onB = std::abs(distance(p, c.b.at) - c.b.width / 2);
            EXPECT_LT(std::min(onA, onB), 1e-9);
        }
        EXPECT_GT(area, 0);
    }
}

TEST(OutlineDot, OnePointIsOneDisc) {
    const auto samples = Outline::centreLine(Points{{7, 9}}, Widths{3}, true);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].at, (Point{7, 9}));
    EXPECT_EQ(samples[0].width, 3);
    EXPECT_FALSE(samples[0].joined);
}

// Only the pieces near a box are given, and inside the box they make the same outline.
TEST(OutlineNear, KeepsWhatReachesTheBox) {
    Points pts;
    Widths widths;
    for (int k = 0; k <= 100; ++k) {
        pts.push_back({k * 3.0, 20 * std::sin(k / 7.0)});
        widths.push_back(2 + (k % 9));
    }
    const auto all = Outline::centreLine(pts, widths, true);
    const Rect box{140, -30, 20, 60};
    const auto near = Outline::centreLine(pts, widths, true, &box);
    EXPECT_LT(near.size(), all.size() / 4);
    for (double x = box.minX(); x <= box.maxX(); x += 0.5)
        for (double y = box.minY(); y <= box.maxY(); y += 0.5)
            ASSERT_EQ(inside(near, {x, y}), inside(all, {x, y})) << x << "," << y;
}

}  // namespace
}  // namespace sv
