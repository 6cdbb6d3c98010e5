#include "toolbar/toolbar_panel.h"

#include "canvas/overlay_window.h"
#include "platform/x11_windows.h"
#include "toolbar/toolbar_root.h"

namespace sv {

ToolbarPanel::ToolbarPanel(ToolbarRoot* root) : QWidget(nullptr, chromeWindowFlags()), root_(root) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Sketchveil toolbar"));
    root_->setParent(this);
    winId();
    x11::clearBackground(this);
}

void ToolbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    root_->setGeometry(rect());
    updateInputShape();
}

void ToolbarPanel::updateInputShape() {
    x11::setInputRegion(this, root_->inputRegion());
}

}  // namespace sv
