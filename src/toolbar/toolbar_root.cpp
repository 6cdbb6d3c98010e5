#include "toolbar/toolbar_root.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "app/app_controller.h"
#include "ink/color.h"
#include "tips/tip_controller.h"
#include "toolbar/paint_kit.h"
#include "toolbar/toolbar_model.h"

namespace sv {

namespace {

using ToolbarLayout::Section;
constexpr double margin = 18;
constexpr double clickSlop = 10;
constexpr double iconSize = 20;

struct ToolSpec {
    Tool tool;
    const char* symbol;
    const char* label;
};
constexpr std::array<ToolSpec, 8> toolSpecs{{
    {Tool::pen, "pencil", "Pen"},
    {Tool::highlighter, "highlighter", "Highlighter"},
    {Tool::eraser, "eraser", "Eraser (whole stroke)"},
    {Tool::rubout, "circle.dashed", "Rub out (part of a stroke)"},
    {Tool::line, "line.diagonal", "Line"},
    {Tool::box, "rectangle", "Box"},
    {Tool::oval, "oval", "Oval"},
    {Tool::arrow, "arrow.up.right", "Arrow"},
}};

struct DockSpec {
    Dock side;
    const char* symbol;
    const char* tip;
};
constexpr std::array<DockSpec, 5> dockSpecs{{
    {Dock::left, "sidebar.left", "Dock to the left edge"},
    {Dock::right, "sidebar.right", "Dock to the right edge"},
    {Dock::top, "rectangle.tophalf.inset.filled", "Dock along the top (one bar)"},
    {Dock::bottom, "rectangle.bottomhalf.inset.filled", "Dock along the bottom (one bar)"},
    {Dock::floating, "macwindow", "Undock: float anywhere"},
}};

const char* const gripTip =
    "Drag to move. Drop near an edge to dock, or away from an edge to float.";
const char* const pillTip = "Show the toolbar (drag to move)";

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

ToolbarRoot::ToolbarRoot(ToolbarModel* model, AppController* controller, QWidget* parent)
    : QWidget(parent), model_(model), controller_(controller) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    relayoutItems();
    connect(model_, &ToolbarModel::changed, this, &ToolbarRoot::modelChanged);
}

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
    hovered_ = -1;
    pressed_ = -1;
    reportMeasuredSize();
}

// The measured size goes to the docking logic after the current event, and only when it changed.
void ToolbarRoot::reportMeasuredSize() {
    if (model_->collapsed() || layout_.natural == model_->natural()) return;
    if (controller_) controller_->reportNaturalSize(layout_.natural);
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
        if (n.width > 0) size.setWidth(n.width * s);
        if (n.height > 0) size.setHeight(n.height * s);
    }
    return size;
}

QSize ToolbarRoot::fittingSize() const {
    const QSizeF card = cardSize();
    return QSize(int(std::ceil(card.width() + 2 * margin)),
                 int(std::ceil(card.height() + 2 * margin)));
}

QRegion ToolbarRoot::inputRegion() const {
    const QRectF card(QPointF(margin, margin), cardSize());
    if (model_->collapsed()) return QRegion(card.toAlignedRect(), QRegion::Ellipse);
    return QRegion(card.toAlignedRect());
}

QPointF ToolbarRoot::toCard(QPointF pos) const {
    return (pos - QPointF(margin, margin)) / effectiveScale();
}

bool ToolbarRoot::onCard(QPointF pos) const {
    const QRectF card(QPointF(margin, margin), cardSize());
    if (model_->collapsed()) {
        const QPointF d = pos - card.center();
        return std::hypot(d.x(), d.y()) <= card.width() / 2;
    }
    return card.contains(pos);
}

std::optional<int> ToolbarRoot::controlAt(QPointF pos) const {
    if (model_->collapsed() || !onCard(pos)) return std::nullopt;
    const QPointF p = toCard(pos);
    for (std::size_t i = 0; i < layout_.items.size(); ++i) {
        const Rect& r = layout_.items[i].rect;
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

bool ToolbarRoot::isButton(int index) const {
    const Section s = layout_.items[std::size_t(index)].section;
    return s != Section::grip && s != Section::separator;
}

ToolbarRoot::Control ToolbarRoot::control(int index) const {
    const auto& it = layout_.items[std::size_t(index)];
    const std::size_t i = std::size_t(it.index);
    auto tip = [this](const char* label, const char* id) {
        return controller_ ? controller_->tip(label, id) : std::string(label);
    };
    switch (it.section) {
        case Section::mode:
            if (i == 0) {
                return {"cursorarrow",
                        tip("Cursor (click through to the app underneath)", "cursor"),
                        !model_->draw()};
            }
            return {tuckSymbol(model_->dock()), tip("Tuck the toolbar away", "collapse"), false};
        case Section::grip:
            return {"", gripTip, false};
        case Section::tools: {
            const ToolSpec& t = toolSpecs[i];
            return {t.symbol, tip(t.label, std::string(rawValue(t.tool)).c_str()),
                    model_->draw() && model_->tool() == t.tool};
        }
        case Section::colors: {
            const std::string& entry = model_->palette()[i];
            return {"", "Color " + entry, model_->colorHex() == entry};
        }
        case Section::sizes: {
            const double v = Settings::sizes[i];
            return {"", "Pen size " + std::to_string(int(v)),
                    Settings::nearestSizeStep(model_->size()) == i};
        }
        case Section::docks:
            return {dockSpecs[i].symbol, dockSpecs[i].tip, model_->dock() == dockSpecs[i].side};
        case Section::commands:
            switch (i) {
                case 0:
                    return {"arrow.uturn.backward", tip("Undo", "undo"), false};
                case 1:
                    return {"arrow.uturn.forward", tip("Redo", "redo"), false};
                case 2:
                    return {"trash", tip("Clear all ink", "clear"), false};
                case 3:
                    return {model_->inkVisible() ? "eye" : "eye.slash",
                            tip("Hide or show the ink (the toolbar stays)", "toggleOverlay"),
                            false};
                case 4:
                    return {"gearshape", "Settings: keyboard shortcuts", false};
                default:
                    return {"power", "Quit Sketchveil", false};
            }
        case Section::separator:
            break;
    }
    return {};
}

void ToolbarRoot::run(int index) {
    if (!controller_) return;
    const auto& it = layout_.items[std::size_t(index)];
    const std::size_t i = std::size_t(it.index);
    AppController& c = *controller_;
    switch (it.section) {
        case Section::mode:
            if (i == 0) {
                c.setCursorMode();
            } else {
                c.tuck();
            }
            break;
        case Section::tools:
            c.selectTool(toolSpecs[i].tool);
            break;
        case Section::colors:
            c.setColor(model_->palette()[i]);
            break;
        case Section::sizes:
            c.choosePenSize(Settings::sizes[i]);
            break;
        case Section::docks:
            c.chooseDock(dockSpecs[i].side);
            break;
        case Section::commands:
            switch (i) {
                case 0:
                    c.undo();
                    break;
                case 1:
                    c.redo();
                    break;
                case 2:
                    c.clear();
                    break;
                case 3:
                    c.toggleOverlay();
                    break;
                case 4:
                    c.openSettings();
                    break;
                default:
                    c.quit();
                    break;
            }
            break;
        case Section::grip:
        case Section::separator:
            break;
    }
}

// ---- input -----------------------------------------------------------------------------------

void ToolbarRoot::setHovered(int index) {
    const bool pillNow = index == -2;
    if (index == hovered_ && pillNow == pillHover_) return;
    auto tipOf = [this](int i) -> std::string {
        if (i == -2) return pillTip;
        return i >= 0 ? control(i).tip : std::string();
    };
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
    pressGlobal_ = event->globalPosition();
    pressLocal_ = event->position();
    dragging_ = false;
    const auto hit = controlAt(event->position());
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
    if (!dragging_ && std::hypot(d.x(), d.y()) >= ToolbarLayout::dragThreshold) dragging_ = true;
    if (dragging_) {
        TipController::shared().hideNow();
        if (controller_) controller_->dragChanged(*pressGlobal_, event->globalPosition());
    }
}

void ToolbarRoot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressGlobal_) {
        event->ignore();
        return;
    }
    const QPointF d = event->globalPosition() - *pressGlobal_;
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
        if (controller_) controller_->dragEnded();
        return;
    }
    if (model_->collapsed() && controller_) controller_->expand();
}

void ToolbarRoot::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

// ---- painting --------------------------------------------------------------------------------

void ToolbarRoot::paintCard(QPainter& p, const QRectF& r, double radius) const {
    const QPainterPath shape = PaintKit::roundedRect(r, radius);
    PaintKit::shadow(p, shape, PaintKit::black(0.65), 11, 0, 5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, PaintKit::hex("3B3458"));
    face.setColorAt(0.5, PaintKit::hex("252038"));
    face.setColorAt(1, PaintKit::hex("151220"));
    p.fillPath(shape, face);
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
    p.strokePath(shape, pen);
}

void ToolbarRoot::paintDockButton(
    QPainter& p, const QRectF& frame, bool checked, bool hover, bool pressed,
    const std::function<void(QPainter&, const QRectF&, const QColor&)>& content) const {
    p.save();
    const QPointF c = frame.center();
    if (pressed) {
        p.translate(c);
        p.scale(0.92, 0.92);
        p.translate(-c);
    }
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
    if (checked || hover) {
        QPen border(checked ? PaintKit::white(0.5) : PaintKit::white(0.18), 1, Qt::SolidLine,
                    Qt::FlatCap, Qt::MiterJoin);
        border.setMiterLimit(10);
        p.strokePath(shape, border);
    }
    content(p, face, checked ? PaintKit::ink() : PaintKit::ivory());
    p.restore();
}

void ToolbarRoot::paintItem(QPainter& p, int index) const {
    const auto& it = layout_.items[std::size_t(index)];
    const QRectF r(it.rect.x, it.rect.y, it.rect.width, it.rect.height);
    const bool hover = hovered_ == index;
    const bool pressed = pressed_ == index;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() * effectiveScale() : 1.0;
    switch (it.section) {
        case Section::separator: {
            const bool h = layoutHorizontal_;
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
            const bool h = layoutHorizontal_;
            const QSizeF s = h ? QSizeF(ToolbarLayout::gripThickness, ToolbarLayout::gripLength)
                               : QSizeF(ToolbarLayout::gripLength, ToolbarLayout::gripThickness);
            const QRectF grip(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
            p.fillPath(PaintKit::roundedRect(grip, 2), PaintKit::white(0.4));
            return;
        }
        case Section::colors: {
            const Control ctl = control(index);
            const QColor fill = fromHexText(model_->palette()[std::size_t(it.index)]);
            const QRectF dot(r.center() - QPointF(10, 10), QSizeF(20, 20));
            QPainterPath circle;
            circle.addEllipse(dot);
            PaintKit::shadow(p, circle, PaintKit::black(0.5), 2, 0, 1);
            p.setPen(QPen(PaintKit::black(0.5), 1));
            p.setBrush(fill);
            p.drawEllipse(dot);
            if (ctl.checked) {
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(r.center() - QPointF(15, 15), QSizeF(30, 30)));
            }
            return;
        }
        case Section::sizes: {
            const double d = Settings::sizes[std::size_t(it.index)] * 0.8 + 4;
            paintDockButton(
                p, r, control(index).checked, hover, pressed,
                [d](QPainter& q, const QRectF& face, const QColor& fg) {
                    q.setPen(Qt::NoPen);
                    q.setBrush(fg);
                    q.drawEllipse(QRectF(face.center() - QPointF(d / 2, d / 2), QSizeF(d, d)));
                });
            return;
        }
        default: {
            const Control ctl = control(index);
            const QString symbol = QString::fromStdString(ctl.symbol);
            paintDockButton(p, r, ctl.checked, hover, pressed,
                            [&](QPainter& q, const QRectF& face, const QColor& fg) {
                                const QImage img = PaintKit::icon(symbol, fg, iconSize, dpr);
                                q.drawImage(
                                    QRectF(face.center() - QPointF(iconSize / 2, iconSize / 2),
                                           QSizeF(iconSize, iconSize)),
                                    img);
                            });
            return;
        }
    }
}

void ToolbarRoot::paintBar(QPainter& p) const {
    const QRectF card(QPointF(margin, margin), cardSize());
    paintCard(p, card, ToolbarLayout::cardRadius);
    p.save();
    p.translate(margin, margin);
    p.scale(effectiveScale(), effectiveScale());
    for (int i = 0; i < int(layout_.items.size()); ++i)
        paintItem(p, i);
    p.restore();
}

void ToolbarRoot::paintPill(QPainter& p) const {
    const QRectF pill(margin, margin, ToolbarLayout::pillDiameter, ToolbarLayout::pillDiameter);
    paintCard(p, pill, ToolbarLayout::pillRadius);
    const QRectF dot(pill.center() - QPointF(10, 10), QSizeF(20, 20));
    p.setPen(QPen(PaintKit::white(0.7), 1.5));
    p.setBrush(fromHexText(model_->colorHex()));
    p.drawEllipse(dot);
}

void ToolbarRoot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (model_->collapsed()) {
        paintPill(p);
    } else {
        paintBar(p);
    }
}

}  // namespace sv
