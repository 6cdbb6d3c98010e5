#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "toolbar/toolbar_layout.h"

class QPainter;

// How the toolbar looks: the card, the pill and every kind of item, from plain values. The view
// decides what each item shows; nothing here reads the model.
namespace sv::ToolbarPainter {

// One item's state at the time of painting.
struct ItemLook {
    bool checked = false;
    bool hover = false;
    bool pressed = false;
    QString symbol;      // icon buttons
    QColor swatch;       // colour swatches
    double penSize = 0;  // size buttons
};

// The dark glass card with its shadow, sheen and rim.
void paintCard(QPainter& p, const QRectF& rect, double radius);

// The bar: the card at `card` (widget coordinates) and the items, laid out at scale 1 and drawn
// at `scale` from the card's corner.
void paintBar(QPainter& p, const QRectF& card, double scale,
              const std::vector<ToolbarLayout::Item>& items, bool horizontal,
              const std::function<ItemLook(int)>& look);

// The tucked-away pill at `rect`, with a dot of the current colour.
void paintPill(QPainter& p, const QRectF& rect, const QColor& color);

// One item in card coordinates; `scale` is the card's, for sharp icons.
void paintItem(QPainter& p, const ToolbarLayout::Item& item, bool horizontal, const ItemLook& look,
               double scale);

// A button's face: gold when checked, glass on hover, a little smaller while pressed; `content`
// draws the icon or dot in the given colour.
void paintDockButton(QPainter& p, const QRectF& frame, bool checked, bool hover, bool pressed,
                     const std::function<void(QPainter&, const QRectF&, const QColor&)>& content);

}  // namespace sv::ToolbarPainter
