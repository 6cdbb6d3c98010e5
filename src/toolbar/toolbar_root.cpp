/*
 * Draws the toolbar from the model and turns mouse input into signals, changing no model value
 * itself. A model change repaints the view, and replaces the item list only when the orientation
 * or palette length differs. Hit testing, painting and running a button all use the same item
 * list, laid out at scale 1 and mapped to the widget by the margin and the current scale. A press
 * is remembered until its release, which ends as a button click, a finished drag or a tap on the
 * pill. Whoever listens updates the model, and that change comes back as a repaint.
 */
#include "toolbar/toolbar_root.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <array>
#include <cmath>

#include "ink/color.h"
#include "platform/shaped_window.h"
#include "shortcuts/action_table.h"
#include "shortcuts/settings.h"
#include "tips/tip_controller.h"
#include "toolbar/toolbar_model.h"
#include "toolbar/toolbar_painter.h"

namespace sv {

namespace {

using ToolbarLayout::Section;
// Equals Placement::margin, which the panel's frame is worked out with, so the two values have to
// change together.
constexpr double margin = 18;
// How far the pointer may travel on each axis between press and release for a button to still run:
// 9 across and 9 down counts, 10 on either axis cancels. It is measured from the press point, not
// the button's edge.
constexpr double clickSlop = 10;

// Labels and tips are the English texts; what shows is their translation (tr). The tool buttons
// come from the action table, in the tools' order, each with its action's icon and label.

struct DockSpec {
    Dock side;
    const char* symbol;
    const char* tip;
};
// Indexed by an item's position within the docks section, by both control() and run(), so the
// order here is the order on the bar.
constexpr std::array<DockSpec, 5> dockSpecs{{
    {Dock::left, "sidebar.left", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Dock to the left edge")},
    {Dock::right, "sidebar.right", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Dock to the right edge")},
    {Dock::top, "rectangle.tophalf.inset.filled",
     QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Dock along the top (one bar)")},
    {Dock::bottom, "rectangle.bottomhalf.inset.filled",
     QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Dock along the bottom (one bar)")},
    {Dock::floating, "macwindow", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Undock: float anywhere")},
}};

// A button of the mode or command cluster. Its tip shows the shortcut of the hot-key action
// `action`, if any; a press emits actionTriggered(action), or `request` where that is set: the
// gear and the power button have no hot-key action, and tuck only tucks where the collapse
// action toggles.
struct CommandSpec {
    const char* symbol;
    const char* label;
    // May be null only where `request` is set: run() makes a string of it otherwise. With null,
    // the tip is the label alone.
    const char* action;
    void (ToolbarRoot::*request)();
};
constexpr std::array<CommandSpec, ToolbarLayout::modeButtons> modeSpecs{{
    {"cursorarrow",
     QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Cursor (click through to the app underneath)"), "cursor",
     nullptr},
    {"chevron.left", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Tuck the toolbar away"), "collapse",
     &ToolbarRoot::tuckRequested},
}};
constexpr std::array<CommandSpec, ToolbarLayout::commandButtons> commandSpecs{{
    {"arrow.uturn.backward", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Undo"), "undo", nullptr},
    {"arrow.uturn.forward", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Redo"), "redo", nullptr},
    {"trash", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Clear all ink"), "clear", nullptr},
    {"eye", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Hide or show the ink (the toolbar stays)"),
     "toggleOverlay", nullptr},
    {"gearshape", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Settings: keyboard shortcuts"), nullptr,
     &ToolbarRoot::settingsRequested},
    {"power", QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Quit Sketchveil"), nullptr,
     &ToolbarRoot::quitRequested},
}};
// The buttons whose look follows the model.
const CommandSpec& cursorButton = modeSpecs[0];
// This reference and its neighbours pick entries by position, so reordering a table means changing
// the index here as well.
const CommandSpec& tuckButton = modeSpecs[1];
const CommandSpec& inkButton = commandSpecs[3];

// Returns a reference into the table, not a copy, because control() recognises the special buttons
// by comparing addresses.
const CommandSpec& commandSpec(Section section, std::size_t index) {
    return section == Section::mode ? modeSpecs[index] : commandSpecs[index];
}

//: Tip of the toolbar's grip (the dotted handle).
const char* const gripTip = QT_TRANSLATE_NOOP(
    "sv::ToolbarRoot", "Drag to move. Drop near an edge to dock, or away from an edge to float.");
//: Tip of the round button the toolbar becomes when it is tucked away.
const char* const pillTip = QT_TRANSLATE_NOOP("sv::ToolbarRoot", "Show the toolbar (drag to move)");

// The chevron points towards the docked edge; a floating bar shares the left one.
const char* tuckSymbol(Dock dock) {
    switch (dock) {
        case Dock::right:
            return "chevron.right";
        case Dock::top:
            return "chevron.up";
        case Dock::bottom:
            return "chevron.down";
        default:
            return "chevron.left";
    }
}

QColor fromHexText(const std::string& text) {
    const Rgb c = colorFromHex(text);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

}  // namespace

ToolbarRoot::ToolbarRoot(ToolbarModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is held, and there would be no hover or
    // tips.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    relayoutItems();
    connect(model_, &ToolbarModel::changed, this, &ToolbarRoot::modelChanged);
}

// Moving from the left to the right edge keeps the items, and with them the hover and press state
// that relayoutItems() clears. The palette setter emits no signal, so a new palette is noticed at
// the next published change.
void ToolbarRoot::modelChanged() {
    if (model_->horizontal() != layoutHorizontal_ || model_->palette().size() != layoutPalette_)
        relayoutItems();
    reportMeasuredSize();
    update();
}

void ToolbarRoot::relayoutItems() {
    layoutHorizontal_ = model_->horizontal();
    layoutPalette_ = model_->palette().size();
    layout_ = ToolbarLayout::bar(layoutHorizontal_, int(layoutPalette_));
    // Both are indices into the list just replaced and could now name a different item or none.
    hovered_ = -1;
    pressed_ = -1;
    reportMeasuredSize();
}

// A listener that stores the size in the model causes another modelChanged() and a nested call
// here; the equality test is what ends that loop. Nothing is reported while collapsed, and the
// change that brings the bar back out makes up for it.
void ToolbarRoot::reportMeasuredSize() {
    if (model_->collapsed() || layout_.natural == model_->natural()) return;
    emit naturalSizeMeasured(layout_.natural);
}

double ToolbarRoot::effectiveScale() const {
    return model_->collapsed() ? 1.0 : model_->scale();
}

QSizeF ToolbarRoot::cardSize() const {
    if (model_->collapsed()) return {ToolbarLayout::pillDiameter, ToolbarLayout::pillDiameter};
    QSizeF size(layout_.natural.width, layout_.natural.height);
    const double s = model_->scale();
    if (s < 1) {
        // Scaling alone would not make room: the frame is what shrinks the card and the panel.
        const Size n = model_->natural();
        // The model's natural size starts at zero, which would shrink the card to nothing, so the
        // measured side is kept until there is a real one. With a natural width of 600 and a scale
        // of 0.5 the card is 300 wide.
        if (n.width > 0) size.setWidth(n.width * s);
        if (n.height > 0) size.setHeight(n.height * s);
    }
    return size;
}

QSize ToolbarRoot::fittingSize() const {
    const QSizeF card = cardSize();
    // Rounded up so a fractional card never loses part of its margin: a width of 300.4 plus 36
    // gives 337. The pill needs 46 + 36 = 82 each way.
    return QSize(int(std::ceil(card.width() + 2 * margin)),
                 int(std::ceil(card.height() + 2 * margin)));
}

// Grown to whole pixels, so along the rim it can take in a point that onCard() rejects;
// mousePressEvent() then ignores that press.
QRegion ToolbarRoot::inputRegion() const {
    const QRectF card(QPointF(margin, margin), cardSize());
    if (model_->collapsed()) return QRegion(card.toAlignedRect(), QRegion::Ellipse);
    return QRegion(card.toAlignedRect());
}

// The inverse of the mapping in controlRect(): at scale 0.5, widget x 40 becomes (40 - 18) / 0.5 =
// 44 on the card.
QPointF ToolbarRoot::toCard(QPointF pos) const {
    return (pos - QPointF(margin, margin)) / effectiveScale();
}

bool ToolbarRoot::onCard(QPointF pos) const {
    const QRectF card(QPointF(margin, margin), cardSize());
    if (model_->collapsed()) {
        const QPointF d = pos - card.center();
        // The pill is round, so the corners of its square do not count as the card.
        return std::hypot(d.x(), d.y()) <= card.width() / 2;
    }
    return card.contains(pos);
}

std::optional<int> ToolbarRoot::controlAt(QPointF pos) const {
    if (model_->collapsed() || !onCard(pos)) return std::nullopt;
    const QPointF p = toCard(pos);
    for (std::size_t i = 0; i < layout_.items.size(); ++i) {
        const Rect& r = layout_.items[i].rect;
        // The far edges are excluded, so a point on the border of two touching items belongs to
        // one only: with buttons at 8 to 52 and 52 to 96, x = 52 hits the second. The grip is a
        // hit too, for its tip.
        if (layout_.items[i].section != Section::separator && p.x() >= r.minX() &&
            p.x() < r.maxX() && p.y() >= r.minY() && p.y() < r.maxY()) {
            return int(i);
        }
    }
    return std::nullopt;
}

QRectF ToolbarRoot::controlRect(int index) const {
    const Rect& r = layout_.items[std::size_t(index)].rect;
    const double s = effectiveScale();
    return {margin + r.x * s, margin + r.y * s, r.width * s, r.height * s};
}

// A press on anything else on the card can start a drag, which is why the grip is not a button.
bool ToolbarRoot::isButton(int index) const {
    const Section s = layout_.items[std::size_t(index)].section;
    return s != Section::grip && s != Section::separator;
}

// Worked out afresh from the model on each call, for painting and tips alike, so nothing here
// needs updating when the model changes. `index` counts over the whole bar, while `i` counts
// within the section and selects the table entry.
ToolbarRoot::Control ToolbarRoot::control(int index) const {
    const auto& it = layout_.items[std::size_t(index)];
    const std::size_t i = std::size_t(it.index);
    switch (it.section) {
        case Section::mode:
        case Section::commands: {
            const CommandSpec& spec = commandSpec(it.section, i);
            const std::string label = tr(spec.label).toStdString();
            Control c{spec.symbol, spec.action ? model_->tip(label, spec.action) : label, false};
            // The tool buttons require draw() to be true, so the cursor button and a tool are
            // never lit together.
            if (&spec == &cursorButton) c.checked = !model_->draw();
            if (&spec == &tuckButton) c.symbol = tuckSymbol(model_->dock());
            if (&spec == &inkButton && !model_->inkVisible()) c.symbol = "eye.slash";
            return c;
        }
        case Section::grip:
            return {"", tr(gripTip).toStdString(), false};
        case Section::tools: {
            const Tool tool = allTools[i];
            const ActionSpec& action = toolAction(tool);
            return {
                std::string(action.icon),
                model_->tip(QCoreApplication::translate("sv::Actions", action.label).toStdString(),
                            std::string(action.id)),
                model_->draw() && model_->tool() == tool};
        }
        // Compared as text: the same colour spelled in another case than the palette entry lights
        // no swatch.
        case Section::colors: {
            const std::string& entry = model_->palette()[i];
            //: Tip of a colour swatch; %1 is its colour as a hex code (#FF3B30).
            return {"", tr("Color %1").arg(QString::fromStdString(entry)).toStdString(),
                    model_->colorHex() == entry};
        }
        // Compares steps rather than values, so a size that matches no button exactly can still
        // light one.
        case Section::sizes: {
            const double v = Settings::sizes[i];
            //: Tip of a pen-size button; %1 is the size in pixels.
            return {"", tr("Pen size %1").arg(int(v)).toStdString(),
                    Settings::nearestSizeStep(model_->size()) == i};
        }
        case Section::docks:
            return {dockSpecs[i].symbol, tr(dockSpecs[i].tip).toStdString(),
                    model_->dock() == dockSpecs[i].side};
        case Section::separator:
            break;
    }
    return {};
}

void ToolbarRoot::run(int index) {
    const auto& it = layout_.items[std::size_t(index)];
    const std::size_t i = std::size_t(it.index);
    switch (it.section) {
        case Section::mode:
        case Section::commands: {
            const CommandSpec& spec = commandSpec(it.section, i);
            if (spec.request) {
                // A Qt signal is an ordinary member function, so calling it through the pointer
                // emits it.
                emit(this->*spec.request)();
            } else {
                emit actionTriggered(spec.action);
            }
            break;
        }
        case Section::tools:
            emit toolChosen(allTools[i]);
            break;
        case Section::colors:
            emit colorChosen(model_->palette()[i]);
            break;
        case Section::sizes:
            emit sizeChosen(Settings::sizes[i]);
            break;
        case Section::docks:
            emit dockChosen(dockSpecs[i].side);
            break;
        case Section::grip:
        case Section::separator:
            break;
    }
}

// ---- input -----------------------------------------------------------------------------------

void ToolbarRoot::setHovered(int index) {
    // Hover codes: -2 is the pill, -1 is nothing, and zero or more is an item's index.
    const bool pillNow = index == -2;
    if (index == hovered_ && pillNow == pillHover_) return;
    auto tipOf = [this](int i) -> std::string {
        if (i == -2) return tr(pillTip).toStdString();
        return i >= 0 ? control(i).tip : std::string();
    };
    // The old tip is ended before the new one starts, and while hovered_ still names the item
    // being left.
    if (hovered_ != -1) TipController::shared().hover(false, tipOf(hovered_));
    hovered_ = index;
    pillHover_ = pillNow;
    if (index != -1) TipController::shared().hover(true, tipOf(index));
    update();
}

void ToolbarRoot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !onCard(event->position())) {
        event->ignore();
        return;
    }
    // Kept in global coordinates because the panel moves under the pointer during a drag, which
    // would shift widget positions.
    pressGlobal_ = event->globalPosition();
    dragging_ = false;
    const auto hit = controlAt(event->position());
    // -1 marks a press on the grip, the pill, a separator or bare card, which may become a drag.
    pressed_ = hit && isButton(*hit) ? *hit : -1;
    update();
}

void ToolbarRoot::mouseMoveEvent(QMouseEvent* event) {
    if (!pressGlobal_) {
        if (model_->collapsed()) {
            setHovered(onCard(event->position()) ? -2 : -1);
        } else {
            const auto hit = controlAt(event->position());
            setHovered(hit ? *hit : -1);
        }
        return;
    }
    if (pressed_ >= 0) return;  // a control keeps its own press; the toolbar does not move
    const QPointF d = event->globalPosition() - *pressGlobal_;
    // Once set it stays set until release, so returning to the start point does not turn the drag
    // back into a tap. An offset of (2, 2) is about 2.8 and does not start one; (2, 3) is about
    // 3.6 and does.
    if (!dragging_ && std::hypot(d.x(), d.y()) >= ToolbarLayout::dragThreshold) dragging_ = true;
    if (dragging_) {
        TipController::shared().hideNow();
        emit dragMoved(*pressGlobal_, event->globalPosition());
    }
}

void ToolbarRoot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressGlobal_) {
        event->ignore();
        return;
    }
    const QPointF d = event->globalPosition() - *pressGlobal_;
    // The press is cleared before any signal goes out, since a listener may change the model and
    // re-enter this view; the copy in `pressed` survives that.
    pressGlobal_.reset();
    const int pressed = pressed_;
    pressed_ = -1;
    update();
    if (pressed >= 0) {
        if (std::abs(d.x()) < clickSlop && std::abs(d.y()) < clickSlop) {
            TipController::shared().hideNow();
            run(pressed);
        }
        return;
    }
    if (dragging_) {
        dragging_ = false;
        emit dragFinished();
        return;
    }
    // A still press on the pill opens the bar; on the open bar's grip or bare card it does
    // nothing.
    if (model_->collapsed()) emit expandRequested();
}

void ToolbarRoot::leaveEvent(QEvent* event) {
    // No more moves come once the pointer is outside, so the hover and its tip have to end here.
    setHovered(-1);
    QWidget::leaveEvent(event);
}

// ---- painting: what each item shows; how it looks is ToolbarPainter's ---------------------

void ToolbarRoot::paintEvent(QPaintEvent* event) {
    // The painter is local to paint(), so painting on this widget has ended before afterPaint()
    // runs.
    paint();
    ShapedWindows::afterPaint(this, event->region());
}

void ToolbarRoot::paint() {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (model_->collapsed()) {
        ToolbarPainter::paintPill(
            p, QRectF(margin, margin, ToolbarLayout::pillDiameter, ToolbarLayout::pillDiameter),
            fromHexText(model_->colorHex()));
        return;
    }
    ToolbarPainter::paintBar(p, QRectF(QPointF(margin, margin), cardSize()), effectiveScale(),
                             layout_.items, layoutHorizontal_, [this](int index) {
                                 // `index` is a position in the same list handed to paintBar(), so
                                 // it compares directly with hovered_ and pressed_; palette and
                                 // size entries need the item's own index instead.
                                 const auto& it = layout_.items[std::size_t(index)];
                                 const Control ctl = control(index);
                                 ToolbarPainter::ItemLook look;
                                 look.checked = ctl.checked;
                                 look.hover = hovered_ == index;
                                 look.pressed = pressed_ == index;
                                 look.symbol = QString::fromStdString(ctl.symbol);
                                 if (it.section == Section::colors)
                                     look.swatch =
                                         fromHexText(model_->palette()[std::size_t(it.index)]);
                                 if (it.section == Section::sizes)
                                     look.penSize = Settings::sizes[std::size_t(it.index)];
                                 return look;
                             });
}

}  // namespace sv
