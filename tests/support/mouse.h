/*
 * Builds mouse events and delivers them synchronously to one widget, carrying the set of held
 * buttons from call to call so that moves during a drag report them.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace sv::test {

// Sends mouse events straight to a widget, as the window system would deliver them.
class Mouse {
public:
    explicit Mouse(QWidget* target) : target_(target) {}

    void press(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        // Updated before sending, because a press event's buttons() already includes the new
        // button, while a release's no longer contains the one let go.
        buttons_ |= button;
        send(QEvent::MouseButtonPress, p, button);
    }
    void move(QPointF p) { send(QEvent::MouseMove, p, Qt::NoButton); }
    void release(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        buttons_ &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, p, button);
    }
    // Needs at least one point; a single point gives a press and a release in place.
    void drag(std::initializer_list<QPointF> points) {
        auto it = points.begin();
        press(*it);
        for (++it; it != points.end(); ++it)
            move(*it);
        release(*(points.end() - 1));
    }

private:
    void send(QEvent::Type type, QPointF p, Qt::MouseButton button) {
        QMouseEvent e(type, p, target_->mapToGlobal(p), button, buttons_, Qt::NoModifier);
        QApplication::sendEvent(target_, &e);
    }

    QWidget* target_;
    Qt::MouseButtons buttons_;
};

}  // namespace sv::test
