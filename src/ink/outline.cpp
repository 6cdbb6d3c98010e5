#include "ink/outline.h"

#include <algorithm>
#include <cmath>

namespace sv::Outline {

namespace {

// How far a flattened curve may stray from the true one, in points: below what anti-aliasing
// shows.
constexpr double flatness = 0.05;
constexpr int maxPieces = 32;

struct Builder {
    std::vector<Sample>& out;
    const Rect* near;
    double grow;

    bool reaches(std::initializer_list<Point> ps) const {
        if (!near) return true;
        double x0 = ps.begin()->x, x1 = x0, y0 = ps.begin()->y, y1 = y0;
        for (const Point& p : ps) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return x1 >= near->minX() - grow && x0 <= near->maxX() + grow &&
               y1 >= near->minY() - grow && y0 <= near->maxY() + grow;
    }

    // Starts a piece at `from` unless the last sample given is already there.
    void begin(Point from, double width) {
        if (!out.empty() && out.back().at == from && out.back().width == width) return;
        out.push_back({from, width, false});
    }

    void line(Point a, double wa, Point b, double wb) {
        if (!reaches({a, b})) return;
        begin(a, wa);
        out.push_back({b, wb, true});
    }

    void quad(Point a, double wa, Point c, double wc, Point b, double wb) {
        if (!reaches({a, c, b})) return;
        begin(a, wa);
        // The curve strays from its chord by at most a quarter of this; so do the half widths
        // from a straight run of widths.
        const double stray = std::max(length(a - c * 2 + b), std::abs(wa - 2 * wc + wb) / 2) / 4;
        const int n =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(stray / flatness))), 1, maxPieces);
        for (int k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / n, s = 1 - t;
            const Point p = a * (s * s) + c * (2 * s * t) + b * (t * t);
            const double w = wa * (s * s) + wc * (2 * s * t) + wb * (t * t);
            out.push_back({p, w, true});
        }
    }
};

}  // namespace

std::vector<Sample> centreLine(std::span<const Point> pts, std::span<const double> widths,
                               bool smooth, const Rect* near) {
    std::vector<Sample> out;
    if (pts.empty() || widths.size() != pts.size()) return out;
    const double widest = *std::max_element(widths.begin(), widths.end());
    Builder b{out, near, widest / 2 + 1};
    if (pts.size() == 1) {
        if (b.reaches({pts[0]})) out.push_back({pts[0], widths[0], false});
        return out;
    }
    if (smooth && pts.size() >= 3) {
        Point from = pts[0];
        double fromWidth = widths[0];
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            const Point mid = (pts[k] + pts[k + 1]) * 0.5;
            const double midWidth = (widths[k] + widths[k + 1]) * 0.5;
            b.quad(from, fromWidth, pts[k], widths[k], mid, midWidth);
            from = mid;
            fromWidth = midWidth;
        }
        b.line(from, fromWidth, pts.back(), widths.back());
    } else {
        for (std::size_t k = 1; k < pts.size(); ++k)
            b.line(pts[k - 1], widths[k - 1], pts[k], widths[k]);
    }
    return out;
}

std::optional<std::array<Point, 4>> band(const Sample& a, const Sample& b) {
    const double ra = a.width / 2, rb = b.width / 2;
    const Point d = b.at - a.at;
    const double len = length(d);
    if (len <= std::abs(ra - rb)) return std::nullopt;
    const Point u = d * (1 / len);
    const Point n{-u.y, u.x};
    // The tangents touch both discs where their normals lean back from the perpendicular by
    // the difference of the radii.
    const double c = (ra - rb) / len, s = std::sqrt(1 - c * c);
    const Point left = u * c + n * s, right = u * c - n * s;
    std::array<Point, 4> q{a.at + left * ra, b.at + left * rb, b.at + right * rb,
                           a.at + right * ra};
    // Shoelace sum; with y down, a circle run from its right-most point toward smaller y gives
    // a negative one.
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = q[i], r = q[(i + 1) % 4];
        area += p.x * r.y - r.x * p.y;
    }
    if (area > 0) std::swap(q[1], q[3]);
    return q;
}

}  // namespace sv::Outline
