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

double signedArea(std::span<const Point> ps) {
    double area = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Point p = ps[i], r = ps[(i + 1) % ps.size()];
        area += p.x * r.y - r.x * p.y;
    }
    return area;
}

double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

// The angle from `from` to `to` as seen from `c`, the short way round: in [-pi, pi].
double turnAround(Point c, Point from, Point to) {
    return std::atan2(cross(from - c, to - c), dot(from - c, to - c));
}

// Appends the arc of the circle at `c` through `from` (already given) over `sweep`, its end
// included. The points come from rotating one step at a time, which is exact enough over the few
// steps an arc has and spares a sine and cosine per point.
void arc(std::vector<Point>& out, Point c, double r, Point from, double sweep) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / arcStep(r))));
    const double step = sweep / n, cs = std::cos(step), sn = std::sin(step);
    Point v = from - c;
    for (int i = 1; i <= n; ++i) {
        v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
        out.push_back(c + v);
    }
}

void disc(Polygons& out, const Sample& s) {
    const double r = s.width / 2;
    if (r <= 0) return;
    // Counted up from the right-most point, it turns the positive way.
    const int n = std::max(8, static_cast<int>(std::ceil(2 * pi / arcStep(r))));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        out.points.push_back(s.at + Point{std::cos(a), std::sin(a)} * r);
    }
    out.ends.push_back(out.points.size());
}

// A band's corners: the left and right tangent points on each disc (left as seen heading from
// the first disc to the second), and how far the tangents lean back from the perpendicular.
struct Tangents {
    Point leftA, leftB, rightB, rightA;
    double lean;  // the difference of the radii over the distance: 0 for equal discs
};

std::optional<Tangents> tangents(const Sample& a, const Sample& b) {
    const double ra = a.width / 2, rb = b.width / 2;
    const Point d = b.at - a.at;
    const double len = std::sqrt(dot(d, d));
    if (len <= std::abs(ra - rb)) return std::nullopt;
    const Point u = d * (1 / len);
    const Point n{-u.y, u.x};
    // The tangents touch both discs where their normals lean back from the perpendicular by
    // the difference of the radii.
    const double c = (ra - rb) / len, s = std::sqrt(1 - c * c);
    const Point left = u * c + n * s, right = u * c - n * s;
    return Tangents{a.at + left * ra, b.at + left * rb, b.at + right * rb, a.at + right * ra, c};
}

// Going forward along a band, its left edge turns round a disc the negative way and its right
// edge the positive way (with left as tangents() has it).
constexpr double leftWay = -1, rightWay = 1;

// Beyond a right angle's turn at a joint, or where the width changes this fast along a band, the
// outline is cut there and both parts end in a round cap: the edges of the two bands could not be
// told to meet the short way round.
constexpr double steepLean = 0.5;

// The sweep of the arc from `from` round `c` to `to` that goes `way` (-1 or 1), also where the
// short way goes the other way: a cap round the back or the front of its disc.
double sweepThe(double way, Point c, Point from, Point to) {
    const double a = turnAround(c, from, to);
    return a * way > 0 ? a : a + way * 2 * pi;
}

// A band's edge on one side, forward.
struct Edge {
    Point from, to;
};

// Where the edges of two bands meet at the disc between them, on one side, with `edge` ending
// where the band before ends, `before.to`; returns how far along `after` the edge now starts (0
// for its start). Where the edge goes round the disc forward it follows the disc's rim from one
// band to the next (the outer side of a turn, or where the width swells). Where it would go back
// (the inner side, or where the width thins) it takes the corner where the two edges cross, when
// both reach it; else it goes through the disc's centre, so that everything the outline passes
// round is passed round the same way and counts once under the winding rule.
double meet(std::vector<Point>& edge, double way, const Sample& at, Edge before, double beforeFrom,
            Edge after) {
    const Point c = at.at, from = before.to, to = after.from;
    const double r = at.width / 2;
    // Both points lie on the rim: the cross product is r² times the sine of the angle between.
    const double turn = cross(from - c, to - c);
    if (turn * way > 0) {
        arc(edge, c, r, from, turnAround(c, from, to));
        return 0;
    }
    if (std::abs(turn) <= flatness * r && dot(from - c, to - c) > 0) {
        edge.push_back(to);  // hardly back at all: nothing to pass round
        return 0;
    }
    const Point d1 = before.to - before.from, d2 = after.to - after.from;
    if (const double across = cross(d1, d2); across != 0) {
        const Point w = after.from - before.from;
        const double u = cross(w, d2) / across, t = cross(w, d1) / across;
        if (u >= beforeFrom && u <= 1 && t >= 0 && t <= 1) {
            edge.back() = before.from + d1 * u;
            return t;
        }
    }
    edge.push_back(c);
    edge.push_back(to);
    return 0;
}

}  // namespace

std::optional<std::array<Point, 4>> band(const Sample& a, const Sample& b) {
    const auto t = tangents(a, b);
    if (!t) return std::nullopt;
    std::array<Point, 4> q{t->leftA, t->leftB, t->rightB, t->rightA};
    // Shoelace sum; a circle run from its right-most point toward larger y gives a positive one.
    if (signedArea(q) < 0) std::swap(q[1], q[3]);
    return q;
}

Polygons pieces(const std::vector<Sample>& samples) {
    Polygons out;
    const std::size_t n = samples.size();
    out.points.reserve(n * 4 + 32);
    std::vector<std::optional<Tangents>> bands(n);  // bands[i]: from sample i - 1 to i
    for (std::size_t i = 1; i < n; ++i)
        if (samples[i].joined) bands[i] = tangents(samples[i - 1], samples[i]);

    // Whether the outline runs on through sample i from the band before it to the band after.
    auto through = [&](std::size_t i) {
        if (i == 0 || i + 1 >= n || !bands[i] || !bands[i + 1]) return false;
        if (std::abs(bands[i]->lean) > steepLean || std::abs(bands[i + 1]->lean) > steepLean)
            return false;
        // A turn of a right angle or less.
        return dot(samples[i].at - samples[i - 1].at, samples[i + 1].at - samples[i].at) >= 0;
    };

    std::vector<Point> right;
    for (std::size_t i = 0; i < n;) {
        const Sample& s = samples[i];
        if (i + 1 >= n || !bands[i + 1]) {
            // A sample no band leaves from: a disc of its own unless a band arrives or a repaint
            // cut both its sides short.
            const bool in = i > 0 && s.joined, on = i + 1 < n && samples[i + 1].joined;
            const bool cut = !in && !on;
            if (!bands[i] && (s.end || !cut)) disc(out, s);
            ++i;
            continue;
        }
        // A run of bands, from sample i to sample j, as one polygon: the left edge forward, the
        // right edge back, and a round cap at each end of the stroke, where a band is missing
        // or where the run stops at a sharp turn. A run a repaint cut short ends straight across.
        std::size_t j = i + 1;
        while (through(j))
            ++j;
        const std::size_t begin = out.points.size();
        right.clear();
        const Tangents& first = *bands[i + 1];
        const bool capFirst = s.end || (i > 0 && s.joined);
        if (capFirst) {
            out.points.push_back(first.rightA);
            arc(out.points, s.at, s.width / 2, first.rightA,
                sweepThe(leftWay, s.at, first.rightA, first.leftA));
        } else {
            out.points.push_back(first.leftA);
        }
        right.push_back(first.rightA);
        double leftFrom = 0, rightFrom = 0;  // where along its band each edge starts
        for (std::size_t k = i + 1; k <= j; ++k) {
            const Tangents& t = *bands[k];
            out.points.push_back(t.leftB);
            right.push_back(t.rightB);
            if (k == j) break;
            const Tangents& next = *bands[k + 1];
            leftFrom = meet(out.points, leftWay, samples[k], {t.leftA, t.leftB}, leftFrom,
                            {next.leftA, next.leftB});
            rightFrom = meet(right, rightWay, samples[k], {t.rightA, t.rightB}, rightFrom,
                             {next.rightA, next.rightB});
        }
        const Sample& last = samples[j];
        const bool capLast = last.end || (j + 1 < n && samples[j + 1].joined);
        if (capLast) {
            const Tangents& t = *bands[j];
            arc(out.points, last.at, last.width / 2, t.leftB,
                sweepThe(leftWay, last.at, t.leftB, t.rightB));
            right.pop_back();  // the cap ends on it
        }
        out.points.insert(out.points.end(), right.rbegin(), right.rend());
        if (capFirst) out.points.pop_back();  // where the polygon started
        // Run this way, the polygon turns the negative way round; every piece turns positively.
        std::reverse(out.points.begin() + static_cast<std::ptrdiff_t>(begin), out.points.end());
        out.ends.push_back(out.points.size());
        i = j;
    }
    return out;
}

}  // namespace sv::Outline
