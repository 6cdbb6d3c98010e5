#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "toolbar/toolbar_layout.h"

namespace sv {

class AppController;
class ToolbarModel;

// The toolbar's view: the bar (or the tucked-away pill) inside an 18-point transparent margin,
// painted from the model, with every control bound to a controller command. One painted widget
// over a list of light items laid out by ToolbarLayout.
class ToolbarRoot : public QWidget {
    Q_OBJECT
public:
    ToolbarRoot(ToolbarModel* model, AppController* controller, QWidget* parent = nullptr);

    // The size the view needs, margin included.
    QSize fittingSize() const;
    // The visible card (scaled) or the pill, in widget coordinates: where presses belong to us.
    QRegion inputRegion() const;
    // The content size measured at scale 1, margin excluded.
    Size measuredNatural() const { return layout_.natural; }

    // What a control shows and does, for tests and for the tips.
    struct Control {
        std::string symbol;  // icon name; empty for swatches and sizes
        std::string tip;
        bool checked = false;
    };
    int controlCount() const { return int(layout_.items.size()); }
    std::optional<int> controlAt(QPointF widgetPos) const;
    Control control(int item) const;
    QRectF controlRect(int item) const;  // widget coordinates
    const ToolbarLayout::Item& item(int index) const { return layout_.items[std::size_t(index)]; }
    int hoveredItem() const { return hovered_; }
    int pressedItem() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void modelChanged();
    void relayoutItems();
    void reportMeasuredSize();
    double effectiveScale() const;
    QSizeF cardSize() const;
    QPointF toCard(QPointF widgetPos) const;
    bool onCard(QPointF widgetPos) const;
    void setHovered(int item);
    void run(int item);
    bool isButton(int item) const;

    void paintCard(QPainter& p, const QRectF& rect, double radius) const;
    void paintBar(QPainter& p) const;
    void paintPill(QPainter& p) const;
    void paintItem(QPainter& p, int index) const;
    void paintDockButton(
        QPainter& p, const QRectF& frame, bool checked, bool hover, bool pressed,
        const std::function<void(QPainter&, const QRectF&, const QColor&)>& content) const;

    ToolbarModel* model_;
    AppController* controller_;
    ToolbarLayout::Layout layout_;
    bool layoutHorizontal_ = false;
    std::size_t layoutPalette_ = 0;

    int hovered_ = -1;
    int pressed_ = -1;
    bool pillHover_ = false;
    // A press in progress: on a control (pressed_ >= 0) or on the card, grip or pill (a drag).
    std::optional<QPointF> pressGlobal_;
    QPointF pressLocal_;
    bool dragging_ = false;
};

}  // namespace sv
