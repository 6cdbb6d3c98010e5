/*
 * Draws the toolbar's bar and its collapsed pill with QPainter. paintBar() paints the card in
 * widget coordinates, moves and scales the painter to the card's corner, then asks the caller's
 * callback for each item's look and passes it on to paintItem(). Icon and size buttons continue to
 * paintDockButton(), which paints the face and calls back for the icon or dot on top; swatches,
 * grip and separators are drawn directly. No state is kept here between calls.
 */
#include "toolbar/toolbar_painter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "toolbar/paint_kit.h"

namespace sv::ToolbarPainter {

namespace {

using ToolbarLayout::Section;
constexpr double iconSize = 20;

}  // namespace

// Layers are painted from back to front: shadow, face, sheen, rim. Each covers part of the one
// before, so the order matters.
void paintCard(QPainter& p, const QRectF& r, double radius) {
    const QPainterPath shape = PaintKit::roundedRect(r, radius);
    if (PaintKit::outerShadows()) PaintKit::shadow(p, shape, PaintKit::black(0.65), 11, 0, 5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, PaintKit::hex("3B3458"));
    face.setColorAt(0.5, PaintKit::hex("252038"));
    face.setColorAt(1, PaintKit::hex("151220"));
    p.fillPath(shape, face);
    // The sheen ends at 35% of the height: on a card 100 high it fades out at y = 35. Below that
    // the gradient repeats its last stop, which is transparent, so the whole shape can be filled
    // without touching the lower part.
    QLinearGradient sheen(QPointF(r.center().x(), r.top()),
                          QPointF(r.center().x(), r.top() + r.height() * 0.35));
    sheen.setColorAt(0, PaintKit::white(0.19));
    sheen.setColorAt(1, PaintKit::white(0));
    p.fillPath(shape, sheen);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, PaintKit::white(0.56));
    rim.setColorAt(0.5, PaintKit::white(0.09));
    rim.setColorAt(1, PaintKit::black(0.3));
    QPen pen(QBrush(rim), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Without a compositor the half of the rim outside the card would turn into a hard outline.
    p.strokePath(PaintKit::outerShadows()
                     ? shape
                     : PaintKit::roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5),
                 pen);
}

void paintDockButton(QPainter& p, const QRectF& frame, bool checked, bool hover, bool pressed,
                     const std::function<void(QPainter&, const QRectF&, const QColor&)>& content) {
    p.save();
    const QPointF c = frame.center();
    // Shrinks about the frame's centre: the centre is moved to the origin, scaled and moved back.
    // Without the two translations the button would also slide towards the origin. A face 40 wide
    // is drawn 36.8 wide.
    if (pressed) {
        p.translate(c);
        p.scale(0.92, 0.92);
        p.translate(-c);
    }
    // Leaves 2 units free on each side, so a 44-unit frame gets a 40-unit face and neighbouring
    // faces do not touch.
    const QRectF face = frame.adjusted(2, 2, -2, -2);
    const QPainterPath shape = PaintKit::roundedRect(face, 11);
    if (checked) {
        PaintKit::shadow(p, shape, PaintKit::hex("D4A843", 0.55), 6, 0, 0);
        QLinearGradient gold(face.topLeft(), face.bottomLeft());
        gold.setColorAt(0, PaintKit::hex("FBDD8A"));
        gold.setColorAt(0.5, PaintKit::hex("D4A843"));
        gold.setColorAt(1, PaintKit::hex("B58628"));
        p.fillPath(shape, gold);
    } else if (hover) {
        QLinearGradient glass(face.topLeft(), face.bottomLeft());
        glass.setColorAt(0, PaintKit::white(0.25));
        glass.setColorAt(1, PaintKit::white(0.08));
        p.fillPath(shape, glass);
    }
    // Checked wins over hover here as it does for the fill, so a checked button looks the same
    // with the pointer on it.
    if (checked || hover) {
        QPen border(checked ? PaintKit::white(0.5) : PaintKit::white(0.18), 1, Qt::SolidLine,
                    Qt::FlatCap, Qt::MiterJoin);
        border.setMiterLimit(10);
        p.strokePath(shape, border);
    }
    content(p, face, checked ? PaintKit::ink() : PaintKit::ivory());
    p.restore();
}

void paintItem(QPainter& p, const ToolbarLayout::Item& it, bool horizontal, const ItemLook& look,
               double scale) {
    const QRectF r(it.rect.x, it.rect.y, it.rect.width, it.rect.height);
    // Pixels per layout unit, so that icons are rendered at the resolution they end up with: a
    // device ratio of 2 at scale 0.5 gives 1. The painter's own transform does not tell the icon
    // code this, hence the separate scale argument.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() * scale : 1.0;
    switch (it.section) {
        case Section::separator: {
            const bool h = horizontal;
            // The line runs across the bar: upright in a horizontal bar, level in a vertical one.
            // It is one unit thick, centred in the item, and fades out at both ends.
            const QRectF line = h ? QRectF(r.center().x() - 0.5, r.top(), 1, r.height())
                                  : QRectF(r.left(), r.center().y() - 0.5, r.width(), 1);
            QLinearGradient g = h ? QLinearGradient(line.topLeft(), line.bottomLeft())
                                  : QLinearGradient(line.topLeft(), line.topRight());
            g.setColorAt(0, PaintKit::white(0));
            g.setColorAt(0.5, PaintKit::white(0.35));
            g.setColorAt(1, PaintKit::white(0));
            p.fillRect(line, g);
            return;
        }
        case Section::grip: {
            const bool h = horizontal;
            const QSizeF s = h ? QSizeF(ToolbarLayout::gripThickness, ToolbarLayout::gripLength)
                               : QSizeF(ToolbarLayout::gripLength, ToolbarLayout::gripThickness);
            const QRectF grip(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
            p.fillPath(PaintKit::roundedRect(grip, 2), PaintKit::white(0.4));
            return;
        }
        case Section::colors: {
            const QRectF dot(r.center() - QPointF(10, 10), QSizeF(20, 20));
            QPainterPath circle;
            circle.addEllipse(dot);
            PaintKit::shadow(p, circle, PaintKit::black(0.5), 2, 0, 1);
            p.setPen(QPen(PaintKit::black(0.5), 1));
            p.setBrush(look.swatch);
            p.drawEllipse(dot);
            // The ring has radius 15 and a 2-unit pen, so it covers 14 to 16 from the centre. The
            // dot with its outline ends at 10.5, which leaves a visible gap of 3.5.
            if (look.checked) {
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(r.center() - QPointF(15, 15), QSizeF(30, 30)));
            }
            return;
        }
        case Section::sizes: {
            // The dot grows with the pen but stays visible for thin ones: size 5 gives a diameter
            // of 8, size 10 gives 12.
            const double d = look.penSize * 0.8 + 4;
            paintDockButton(
                p, r, look.checked, look.hover, look.pressed,
                [d](QPainter& q, const QRectF& face, const QColor& fg) {
                    q.setPen(Qt::NoPen);
                    q.setBrush(fg);
                    q.drawEllipse(QRectF(face.center() - QPointF(d / 2, d / 2), QSizeF(d, d)));
                });
            return;
        }
        default: {
            // Capturing by reference is fine because paintDockButton() calls the lambda before it
            // returns and does not keep it.
            paintDockButton(p, r, look.checked, look.hover, look.pressed,
                            [&](QPainter& q, const QRectF& face, const QColor& fg) {
                                const QImage img = PaintKit::icon(look.symbol, fg, iconSize, dpr);
                                q.drawImage(
                                    QRectF(face.center() - QPointF(iconSize / 2, iconSize / 2),
                                           QSizeF(iconSize, iconSize)),
                                    img);
                            });
            return;
        }
    }
}

// `card` is already scaled, while the item rectangles are not; only the items are drawn under the
// scaling transform. `look` receives the position in `items`, not the index within a section.
void paintBar(QPainter& p, const QRectF& card, double scale,
              const std::vector<ToolbarLayout::Item>& items, bool horizontal,
              const std::function<ItemLook(int)>& look) {
    paintCard(p, card, ToolbarLayout::cardRadius);
    p.save();
    p.translate(card.topLeft());
    p.scale(scale, scale);
    for (int i = 0; i < int(items.size()); ++i)
        paintItem(p, items[std::size_t(i)], horizontal, look(i), scale);
    p.restore();
}

// The radius is half of the pill's diameter, which turns the card into a circle. No scale is
// applied.
void paintPill(QPainter& p, const QRectF& pill, const QColor& color) {
    paintCard(p, pill, ToolbarLayout::pillRadius);
    const QRectF dot(pill.center() - QPointF(10, 10), QSizeF(20, 20));
    p.setPen(QPen(PaintKit::white(0.7), 1.5));
    p.setBrush(color);
    p.drawEllipse(dot);
}

}  // namespace sv::ToolbarPainter
