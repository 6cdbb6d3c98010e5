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
        return boxReaches(ps, near->minX() - grow, near->minY() - grow, near->maxX() + grow,
                          near->maxY() + grow);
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
        if (b.reaches({pts[0]})) out.push_back({pts[0], widths[0], false, true});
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
    if (!out.empty()) {
        if (out.front().at == pts.front() && out.front().width == widths.front())
            out.front().end = true;
        if (out.back().at == pts.back() && out.back().width == widths.back()) out.back().end = true;
    }
    return out;
}

namespace {

constexpr double pi = 3.14159265358979323846;

// The angle between two points of a disc's edge, as seen from its centre, that keeps the chord
// within `flatness` of the arc.
double arcStep(double radius) {
    if (radius <= flatness) return pi / 2;
    return 2 * std::acos(1 - flatness / radius);
}

void finish(Polygons& out, std::size_t begin) {
    double area = 0;
    const std::size_t n = out.points.size() - begin;
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = out.points[begin + i], r = out.points[begin + (i + 1) % n];
        area += p.x * r.y - r.x * p.y;
    }
    if (area < 0)
        std::reverse(out.points.begin() + static_cast<std::ptrdiff_t>(begin), out.points.end());
    out.ends.push_back(out.points.size());
}

void disc(Polygons& out, const Sample& s) {
    const double r = s.width / 2;
    if (r <= 0) return;
    const std::size_t begin = out.points.size();
    const int n = std::max(8, static_cast<int>(std::ceil(2 * pi / arcStep(r))));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        out.points.push_back(s.at + Point{std::cos(a), std::sin(a)} * r);
    }
    finish(out, begin);
}

// The points of the arc of the circle at `c` from its point `from` to its point `to`, the short
// way round, both ends included, as angles from `c`.
void arc(std::vector<double>& angles, Point c, double r, Point from, Point to) {
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - a0;
    while (sweep > pi)
        sweep -= 2 * pi;
    while (sweep < -pi)
        sweep += 2 * pi;
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / arcStep(r))));
    for (int i = 0; i <= n; ++i)
        angles.push_back(a0 + sweep * i / n);
}

// The joint of two bands at the disc of `s`: the part of the disc between where the band before
// ends and where the band after starts, on both sides. Where the width swells or thins, neither
// band reaches the disc's middle, and on the outer side of a turn the bands leave the rim open.
// All its corners lie on the disc's rim, so in order round the rim they make a convex polygon
// inside the disc.
void joint(Polygons& out, const Sample& s, Point leftEnd, Point leftStart, Point rightStart,
           Point rightEnd) {
    const double r = s.width / 2;
    if (r <= 0) return;
    std::vector<double> angles;
    arc(angles, s.at, r, leftEnd, leftStart);
    arc(angles, s.at, r, rightStart, rightEnd);
    for (double& a : angles)
        a = std::remainder(a, 2 * pi);
    std::sort(angles.begin(), angles.end());
    const std::size_t begin = out.points.size();
    for (double a : angles)
        out.points.push_back(s.at + Point{std::cos(a), std::sin(a)} * r);
    finish(out, begin);
}

// A band's corners before they are put in order: the left and right tangent points on each disc.
struct Tangents {
    Point leftA, leftB, rightB, rightA;
};

std::optional<Tangents> tangents(const Sample& a, const Sample& b) {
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
    return Tangents{a.at + left * ra, b.at + left * rb, b.at + right * rb, a.at + right * ra};
}

// Beyond this turn at a joint, the whole disc is drawn there: the arcs the short way round
// could miss the far side of a turn back.
constexpr double sharpTurn = pi / 2;

}  // namespace

std::optional<std::array<Point, 4>> band(const Sample& a, const Sample& b) {
    const auto t = tangents(a, b);
    if (!t) return std::nullopt;
    std::array<Point, 4> q{t->leftA, t->leftB, t->rightB, t->rightA};
    // Shoelace sum; a circle run from its right-most point toward larger y gives a positive one.
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = q[i], r = q[(i + 1) % 4];
        area += p.x * r.y - r.x * p.y;
    }
    if (area < 0) std::swap(q[1], q[3]);
    return q;
}

Polygons pieces(const std::vector<Sample>& samples) {
    Polygons out;
    out.points.reserve(samples.size() * 8);
    const std::size_t n = samples.size();
    std::vector<std::optional<Tangents>> bands(n);  // bands[i]: from sample i - 1 to i
    for (std::size_t i = 1; i < n; ++i) {
        if (samples[i].joined) bands[i] = tangents(samples[i - 1], samples[i]);
        if (!bands[i]) continue;
        const std::size_t begin = out.points.size();
        out.points.insert(out.points.end(),
                          {bands[i]->leftA, bands[i]->leftB, bands[i]->rightB, bands[i]->rightA});
        finish(out, begin);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Sample& s = samples[i];
        const bool in = i > 0 && samples[i].joined;
        const bool on = i + 1 < n && samples[i + 1].joined;
        const auto& before = in ? bands[i] : std::nullopt;
        const auto& after = on ? bands[i + 1] : std::nullopt;
        // The stroke's ends, and samples a band could not reach, are whole discs; the ends of
        // runs cut short by `near` need nothing.
        if (!before || !after) {
            const bool cut = (before || !in) && (after || !on);
            if (s.end || !cut) disc(out, s);
            continue;
        }
        const Point d1 = s.at - samples[i - 1].at, d2 = samples[i + 1].at - s.at;
        const double turn = std::abs(std::atan2(d1.x * d2.y - d1.y * d2.x, dot(d1, d2)));
        if (turn > sharpTurn) {
            disc(out, s);
            continue;
        }
        joint(out, s, before->leftB, after->leftA, after->rightA, before->rightB);
    }
    return out;
}

}  // namespace sv::Outline
