#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <string>

#include "ink/point.h"
#include "ink/tool.h"
#include "toolbar/dock.h"
#include "toolbar/toolbar_layout.h"

namespace sv {

class ToolbarModel;

// The toolbar's view: the bar (or the tucked-away pill) inside an 18-point transparent margin,
// painted from the model. It changes nothing itself: every user intent leaves it as a signal.
// One painted widget over a list of light items laid out by ToolbarLayout.
class ToolbarRoot : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarRoot(ToolbarModel* model, QWidget* parent = nullptr);

    // The size the view needs, margin included.
    QSize fittingSize() const;
    // The visible card (scaled) or the pill, in widget coordinates: where presses belong to us.
    QRegion inputRegion() const;
    // The content size measured at scale 1, margin excluded.
    Size measuredNatural() const { return layout_.natural; }
    // Emits naturalSizeMeasured() when the bar is out and its measured size differs from the
    // model's. The view does so on every model change; a new listener calls it once, since the
    // first measurement happens in the constructor.
    void reportMeasuredSize();

    // What a control shows, for tests and for the tips.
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
    int pressedItem() const { return pressed_; }

signals:
    // A hot-key action by its id ("cursor", "undo", "redo", "clear", "toggleOverlay").
    void actionTriggered(const std::string& id);
    // The gear and the power button: commands that have no hot-key action.
    void settingsRequested();
    void quitRequested();
    void toolChosen(Tool tool);
    void colorChosen(const std::string& hex);  // a palette entry, as the palette spells it
    void sizeChosen(double size);
    void dockChosen(Dock side);
    // The tuck button (always tucks), and a tap on the pill.
    void tuckRequested();
    void expandRequested();
    // The card, grip or pill is being dragged: the press was at `press`, the pointer is at
    // `pointer` (global coordinates).
    void dragMoved(QPointF press, QPointF pointer);
    void dragFinished();
    // The content size at scale 1 differs from the model's natural size.
    void naturalSizeMeasured(Size natural);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paint();
    void modelChanged();
    void relayoutItems();
    double effectiveScale() const;
    QSizeF cardSize() const;
    QPointF toCard(QPointF widgetPos) const;
    bool onCard(QPointF widgetPos) const;
    void setHovered(int item);
    void run(int item);
    bool isButton(int item) const;

    ToolbarModel* model_;
    ToolbarLayout::Layout layout_;
    bool layoutHorizontal_ = false;
    std::size_t layoutPalette_ = 0;

    int hovered_ = -1;
    int pressed_ = -1;
    bool pillHover_ = false;
    // A press in progress: on a control (pressed_ >= 0) or on the card, grip or pill (a drag).
    std::optional<QPointF> pressGlobal_;
    bool dragging_ = false;
};

}  // namespace sv
