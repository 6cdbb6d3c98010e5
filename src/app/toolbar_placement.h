#pragma once

#include <QObject>
#include <QPointF>
#include <memory>
#include <optional>
#include <string>

#include "ink/point.h"
#include "toolbar/dock.h"

class QScreen;

namespace sv {

class ToolbarModel;
class ToolbarPanel;
class ToolbarRoot;

// Where the toolbar's window goes: fitted to its dock on the screen it is on, scaled down when
// the screen is too small, dragged by the user and dropped onto a side.
class ToolbarPlacement : public QObject {
    Q_OBJECT
public:
    explicit ToolbarPlacement(ToolbarModel* model, QObject* parent = nullptr);
    ~ToolbarPlacement() override;

    // Puts the view into the toolbar's window, at `origin` (the saved floating position, in
    // the docking space) until the first fit.
    void createPanel(ToolbarRoot* root, Point origin);
    ToolbarPanel* panel() const { return panel_.get(); }

    // The next fit centres a bar at the top or bottom (it has no saved position there).
    void centreAtNextFit() { center_ = true; }
    // Fits the window to the content, the dock and the screen it is on now. A change between
    // the bar and the pill keeps the window's upper left corner, any other its lower left.
    void refit();
    // Adopts the scale that the screen it is on now allows.
    void relayout();
    // The view measured a new content size: adopted after the current event.
    void adoptNaturalSize(Size natural);

    // The toolbar is being dragged: the pointer went down at `press` and is now at `pointer`
    // (global, window-system coordinates).
    void dragMoved(QPointF press, QPointF pointer);
    void dragFinished();
    void chooseDock(Dock side);

    // The screen the toolbar is on: the one it was last placed on while that is there, else the
    // one holding its centre, else the one it overlaps most, else the pointer's, else the
    // primary one.
    QScreen* currentScreen() const;
    // The window's frame in the docking space.
    Rect frame() const;

signals:
    // The user chose or dropped the bar on a side: what to keep in the settings.
    void dockChosen(Dock dock, Rect frame);

private:
    // `home` empty: by the window's geometry alone.
    QScreen* screenFor(const std::string& home) const;

    ToolbarModel* model_;
    std::unique_ptr<ToolbarPanel> panel_;
    bool center_ = false;
    std::optional<bool> fittedCollapsed_;  // the form the last fit was for
    // The screen the last fit on it placed the toolbar on, by name, and where on it: screens
    // come and go in steps as a monitor is plugged in, and a fit on a passing arrangement must
    // not keep the toolbar on another screen, at another screen's scale.
    struct Home {
        std::string screen;
        Point offset;  // the frame's origin from the screen's, in the docking space
    };
    std::optional<Home> home_;
    struct DragStart {
        Point mouse;
        Point origin;
        Point pointer;  // where the pointer is now; the drop docks by it
    };
    std::optional<DragStart> dragStart_;
};

}  // namespace sv
