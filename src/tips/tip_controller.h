#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "toolbar/dock.h"

namespace sv {

// The small dark label beside the pointer: its panel is override-redirect and takes no input.
class TipView : public QWidget {
    Q_OBJECT
public:
    explicit TipView(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // Text, padding and the room for the shadow.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// One for the process. Controls report hovering; the tip shows 0.35 s after the pointer came to
// rest on a control, on the side away from the toolbar's docked edge, and hides at once on a
// leave, a click, a drag or a collapse.
class TipController : public QObject {
    Q_OBJECT
public:
    static TipController& shared();

    // Where the toolbar is docked; the tip goes to the other side of the pointer.
    void setDockSource(std::function<Dock()> dock) { dock_ = std::move(dock); }

    // The pointer entered (on) or left a control with this tip text. An empty text hides.
    void hover(bool on, const std::string& text);
    void hideNow();

    TipView* panel() const { return panel_; }
    // Whether the tip's window is shaped to its bubble (no compositing manager), now and for the
    // window made at the first tip.
    void setShaped(bool on);
    bool pending() const { return timer_.isActive(); }

    static constexpr int delayMs = 350;

private:
    TipController();
    void show(const std::string& text);

    std::function<Dock()> dock_ = [] { return Dock::left; };
    TipView* panel_ = nullptr;
    bool shaped_ = false;
    QTimer timer_;
    std::string pendingText_;
};

}  // namespace sv
