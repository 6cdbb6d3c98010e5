// Geometry::hit, densify and rubOut on arbitrary finite strokes of screen-sized coordinates
// (|x|, |y| <= 10000, width up to 100, radius up to 200, up to 200 points).
//  - densify keeps every input point, in order, and leaves no part longer than the step;
//  - a miss leaves the stroke itself (the same shared data), and nothing of it lies in the disc;
//  - otherwise the pieces are never empty, keep the stroke's style, and together are exactly the
//    densified points outside the disc, in order, split where points were removed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "ink/geometry.h"

using namespace sv;

namespace {

// Multiples of 1/64 within ±10000: equal and collinear points come up often, which a uniform
// double would almost never give.
double coordinate(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange<std::int32_t>(-640000, 640000) / 64.0;
}

Point point(FuzzedDataProvider& in) {
    const double x = coordinate(in);
    return {x, coordinate(in)};
}

// Most points are a short move from the previous one, as in a drag; some jump anywhere, which
// gives the long segments. Either way the point stays on the ±10000 square.
Point nextPoint(FuzzedDataProvider& in, const Point* previous) {
    if (!previous || in.ConsumeIntegral<std::uint8_t>() < 8) return point(in);
    const double dx = in.ConsumeIntegralInRange<int>(-4096, 4096) / 64.0;
    const double dy = in.ConsumeIntegralInRange<int>(-4096, 4096) / 64.0;
    return {std::clamp(previous->x + dx, -10000.0, 10000.0),
            std::clamp(previous->y + dy, -10000.0, 10000.0)};
}

bool isSubsequence(const std::vector<Point>& part, const std::vector<Point>& whole) {
    std::size_t j = 0;
    for (const Point& p : part) {
        while (j < whole.size() && !(whole[j] == p))
            ++j;
        if (j == whole.size()) return false;
        ++j;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const double width = in.ConsumeIntegralInRange<int>(0, 6400) / 64.0;
    const double radius = in.ConsumeIntegralInRange<int>(0, 12800) / 64.0;
    const double step = in.ConsumeIntegralInRange<int>(64, 64 * 64) / 64.0;
    const bool highlighter = in.ConsumeBool(), smooth = in.ConsumeBool();
    const Rgb color{in.ConsumeIntegral<std::uint8_t>() / 255.0,
                    in.ConsumeIntegral<std::uint8_t>() / 255.0,
                    in.ConsumeIntegral<std::uint8_t>() / 255.0, 1};
    const Point at = point(in);
    std::vector<Point> pts;
    const int count = in.ConsumeIntegralInRange<int>(0, 200);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        pts.push_back(nextPoint(in, pts.empty() ? nullptr : &pts.back()));
    }

    // densify
    const std::vector<Point> dense = Geometry::densify(pts, step);
    FUZZ_CHECK(dense.size() >= pts.size());
    FUZZ_CHECK(isSubsequence(pts, dense));
    if (!pts.empty()) FUZZ_CHECK(dense.front() == pts.front() && dense.back() == pts.back());
    for (std::size_t i = 1; i < dense.size(); ++i) {
        FUZZ_CHECK(distance(dense[i - 1], dense[i]) <= step * (1 + 1e-9));
    }

    // hit
    const Stroke stroke(pts, color, width, highlighter, smooth);
    const double reach = width * 0.5 + radius;
    const bool hit = Geometry::hit(stroke, at, radius);
    for (const Point& p : pts) {
        if (distance(p, at) <= reach) FUZZ_CHECK(hit);
    }

    // rubOut
    const std::vector<Stroke> pieces = Geometry::rubOut(stroke, at, radius);
    if (!hit) {
        FUZZ_CHECK(pieces.size() == 1 && pieces[0].sameAs(stroke));
        return 0;
    }
    const std::vector<Point> rubDense = Geometry::densify(pts, Geometry::rubOutStep);
    std::vector<std::vector<Point>> expected(1);
    for (const Point& p : rubDense) {
        if (distance(p, at) > reach) {
            expected.back().push_back(p);
        } else if (!expected.back().empty()) {
            expected.emplace_back();
        }
    }
    if (expected.back().empty()) expected.pop_back();
    FUZZ_CHECK(pieces.size() == expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Stroke& piece = pieces[i];
        FUZZ_CHECK(!piece.points().empty());
        FUZZ_CHECK(piece.points() == expected[i]);
        FUZZ_CHECK(piece.color() == color && piece.width() == width);
        FUZZ_CHECK(piece.highlighter() == highlighter && piece.smooth() == smooth);
        FUZZ_CHECK(piece.bounds() == boundsOf(piece.points()));
    }
    return 0;
}
