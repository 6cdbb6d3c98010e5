#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sv {

struct Point {
    double x = 0;
    double y = 0;

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
    friend bool operator==(Point, Point) = default;
};

inline double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(Point a) {
    return std::hypot(a.x, a.y);
}
inline double distance(Point a, Point b) {
    return length(a - b);
}

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(Size, Size) = default;
};

// A rectangle with (x, y) as its minimum corner. Which corner that is on screen depends on the
// space it lives in: canvas space grows downward, the toolbar's placement space grows upward.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }

    // Contains the lower and left edges, not the upper and right ones.
    bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    bool intersects(const Rect& o) const {
        return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    Rect united(const Rect& o) const {
        const double nx = std::min(x, o.x), ny = std::min(y, o.y);
        return {nx, ny, std::max(maxX(), o.maxX()) - nx, std::max(maxY(), o.maxY()) - ny};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Whether the box around `points` touches or overlaps the box from (minX, minY) to (maxX, maxY),
// edges included: drawing only the pieces of a path near an area asks this of each piece.
inline bool boxReaches(std::initializer_list<Point> points, double minX, double minY, double maxX,
                       double maxY) {
    double x0 = points.begin()->x, x1 = x0, y0 = points.begin()->y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 >= minX && x0 <= maxX && y1 >= minY && y0 <= maxY;
}

}  // namespace sv
