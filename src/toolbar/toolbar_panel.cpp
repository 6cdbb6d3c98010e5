/*
 * Hosts the toolbar view in its own top-level window, keeps the view as large as the window and
 * refreshes the input shape on each resize.
 */
#include "toolbar/toolbar_panel.h"

#include "platform/window_system.h"
#include "toolbar/toolbar_root.h"

namespace sv {

ToolbarPanel::ToolbarPanel(ToolbarRoot* root)
    : QWidget(nullptr, WindowSystem::chromeWindowFlags()), root_(root) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Sketchveil toolbar"));
    root_->setParent(this);
    // Asking for the id forces the native window to exist before prepareChrome() gets the widget.
    winId();
    WindowSystem::instance().prepareChrome(this);
}

void ToolbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    root_->setGeometry(rect());
    updateInputShape();
}

void ToolbarPanel::updateInputShape() {
    WindowSystem::instance().setInputRegion(this, root_->inputRegion());
}

}  // namespace sv
