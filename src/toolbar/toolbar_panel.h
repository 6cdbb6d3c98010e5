#pragma once

#include <QWidget>

namespace sv {

class ToolbarRoot;

// The toolbar's window: override-redirect like the overlays, one level above them, never
// focused. Its X input shape is the visible card, so the transparent margin and the shadow let
// presses through to whatever is below.
class ToolbarPanel : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarPanel(ToolbarRoot* root);
    ToolbarRoot* root() const { return root_; }
    // Applies the root's input region to the window; called after every fit.
    void updateInputShape();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ToolbarRoot* root_;
};

}  // namespace sv
