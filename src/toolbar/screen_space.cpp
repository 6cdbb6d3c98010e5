/*
 * Converts points and rectangles between Qt's y-down desktop and the y-up space by flipping y
 * about the primary screen's bottom edge. The screen is read on each call, so both directions
 * agree only while its geometry stays the same.
 */
#include "toolbar/screen_space.h"

#include <QGuiApplication>
#include <QScreen>

namespace sv::ScreenSpace {

namespace {

QRectF primary() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? QRectF(s->geometry()) : QRectF();
}

}  // namespace

Rect toUp(const QRectF& d) {
    const QRectF p = primary();
    // The result's y is the lower edge, hence the height is subtracted too: on a primary screen
    // 1080 high at (0, 0), y 100 and height 50 give 930.
    return {d.x() - p.x(), (p.y() + p.height()) - d.y() - d.height(), d.width(), d.height()};
}

QRectF toDown(const Rect& u) {
    const QRectF p = primary();
    return {u.x + p.x(), (p.y() + p.height()) - u.y - u.height, u.width, u.height};
}

Point toUp(const QPointF& d) {
    const QRectF p = primary();
    return {d.x() - p.x(), (p.y() + p.height()) - d.y()};
}

QPointF toDown(Point u) {
    const QRectF p = primary();
    return {u.x + p.x(), (p.y() + p.height()) - u.y};
}

QRect toDownRounded(const Rect& up) {
    const QRectF d = toDown(up);
    return QRect(qRound(d.x()), qRound(d.y()), qRound(d.width()), qRound(d.height()));
}

}  // namespace sv::ScreenSpace
