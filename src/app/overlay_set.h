#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ink/color.h"
#include "ink/tool.h"

class QWidget;

namespace sv {

class OverlayWindow;
class ToolbarPanel;

// The overlays, one per screen, following the screens as they come, go and change; how the
// program's windows are stacked above other windows; and their look, translucent while a
// compositing manager runs and shaped to what they paint while none does.
class OverlaySet : public QObject {
    Q_OBJECT
public:
    // What every canvas draws with, and whether clicks reach the canvases (draw mode).
    struct Pen {
        Tool tool = Tool::pen;
        Rgb color;
        double size = defaultPenSize;
        bool draw = true;
        // Seconds from the end of the last laser stroke to its fade.
        double laserFadeSeconds = 1.5;
    };
    // The program's other windows, stacked above the overlays; null when not there.
    struct Chrome {
        std::function<ToolbarPanel*()> toolbar;
        // Kept clear of the ink's input, so that clicks reach it where a window manager keeps
        // it below our windows.
        std::function<QWidget*()> keptClear;
    };

    explicit OverlaySet(QObject* parent = nullptr);
    ~OverlaySet() override;

    void setChrome(Chrome chrome) { chrome_ = std::move(chrome); }
    // Asks whether a compositing manager runs and chooses the look from that; says which on
    // standard error. Before the first window shows.
    void chooseLook();
    // Follows the screens, the compositing manager and the window stack from now on.
    void follow();

    bool compositing() const { return compositing_; }
    bool inkVisible() const { return inkVisible_; }
    std::vector<OverlayWindow*> overlays() const;

    // One overlay per screen, each covering its screen's full frame: an overlay whose screen is
    // gone goes with its ink, one that stays keeps its ink.
    void rebuild();
    void apply(const Pen& pen);
    void setInkVisible(bool visible);
    void undo();
    void redo();
    void clear();

    // Keeps the overlays, the toolbar, its tip and the kept-clear window on top, in that order.
    void raise();
    // Restacks after the current event; several requests before then restack once.
    void scheduleRaise();

signals:
    // The overlays follow the screens again: the toolbar fits its screen anew.
    void screensChanged();
    // The look changed with a compositing manager that came or went.
    void lookChanged();

private:
    void watchScreens();
    void scheduleScreensChanged();
    void compositingChanged(bool running);
    // Runs `step` after the current event; further requests before then are folded into it.
    void runOnceAfterThisEvent(bool& pending, void (OverlaySet::*step)());
    void followScreens();

    Chrome chrome_;
    std::vector<std::unique_ptr<OverlayWindow>> overlays_;
    Pen pen_;
    bool compositing_ = true;
    bool inkVisible_ = true;
    bool raisePending_ = false;
    bool screensChangePending_ = false;
};

// The start-up line on standard error, or the line when a compositing manager comes or goes.
std::string lookLine(bool compositing, bool changed);

}  // namespace sv
