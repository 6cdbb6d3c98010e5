/*
 * Drives a widget with synthetic pen and touch input, each helper owning the pointing device that
 * its events name. The public calls funnel into private senders that build one event and deliver
 * it through QApplication::sendEvent, so the widget's handlers have run by the time a call
 * returns. State carries over between calls, held buttons for the pen and finger ids for touch, so
 * presses and releases need to be paired.
 */
#pragma once

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>
#include <memory>
#include <vector>

namespace sv::test {

// Sends tablet events straight to a widget, as the window system would deliver a pen's.
class Pen {
public:
    enum class Kind { pen, penWithoutPressure, eraser };

    Pen(QWidget* target, Kind kind = Kind::pen) : target_(target) {
        const auto caps = kind == Kind::penWithoutPressure ? QInputDevice::Capability::Position
                                                           : QInputDevice::Capability::Position |
                                                                 QInputDevice::Capability::Pressure;
        // The ids run from 9000 to 9002, one for each kind, so pens of different kinds do not
        // share one. A pen without pressure still has the pointer type Pen and differs in its
        // capabilities; its events carry whatever pressure the caller passes.
        device_ = std::make_unique<QPointingDevice>(
            kind == Kind::eraser ? "Test Eraser" : "Test Pen", 9000 + int(kind),
            QInputDevice::DeviceType::Stylus,
            kind == Kind::eraser ? QPointingDevice::PointerType::Eraser
                                 : QPointingDevice::PointerType::Pen,
            caps, 1, 3);
    }

    void enter() { proximity(QEvent::TabletEnterProximity); }
    void leave() { proximity(QEvent::TabletLeaveProximity); }
    void press(QPointF p, double pressure = 1, Qt::MouseButton button = Qt::LeftButton) {
        buttons_ |= button;
        send(QEvent::TabletPress, p, pressure, button);
    }
    void move(QPointF p, double pressure = 1) {
        send(QEvent::TabletMove, p, pressure, Qt::NoButton);
    }
    void release(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        // Cleared before sending, so the release event no longer lists the button as held; its
        // pressure is 0.
        buttons_ &= ~Qt::MouseButtons(button);
        send(QEvent::TabletRelease, p, 0, button);
    }
    // A stroke through `points`, each with its pressure.
    void stroke(const std::vector<std::pair<QPointF, double>>& points) {
        // `points` must not be empty. Three points give a press, two moves and a release at the
        // third.
        press(points.front().first, points.front().second);
        for (std::size_t i = 1; i < points.size(); ++i)
            move(points[i].first, points[i].second);
        release(points.back().first);
    }

private:
    void send(QEvent::Type type, QPointF p, double pressure, Qt::MouseButton button) {
        QTabletEvent e(type, device_.get(), p, target_->mapToGlobal(p), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, buttons_);
        QApplication::sendEvent(target_, &e);
    }
    void proximity(QEvent::Type type) {
        QTabletEvent e(type, device_.get(), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(target_, &e);
    }

    QWidget* target_;
    std::unique_ptr<QPointingDevice> device_;
    Qt::MouseButtons buttons_;
};

// Sends touch events of several fingers straight to a widget.
class Touchscreen {
public:
    explicit Touchscreen(QWidget* target) : target_(target) {
        device_ = std::make_unique<QPointingDevice>(
            "Test Touchscreen", 9100, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger,
            QInputDevice::Capability::Position | QInputDevice::Capability::Area, 10, 0);
    }

    struct Finger {
        int id;
        QPointF at;
    };
    void press(const std::vector<Finger>& fingers) { send(fingers, QEventPoint::Pressed); }
    void move(const std::vector<Finger>& fingers) { send(fingers, QEventPoint::Updated); }
    void release(const std::vector<Finger>& fingers) { send(fingers, QEventPoint::Released); }

private:
    void send(const std::vector<Finger>& fingers, QEventPoint::State state) {
        QList<QEventPoint> points;
        for (const Finger& f : fingers) {
            points.append(QEventPoint(f.id, state, f.at, target_->mapToGlobal(f.at)));
            if (state == QEventPoint::Pressed) down_.insert(down_.end(), f.id);
        }
        // The ids just pressed are already in down_, so equal sizes mean that no finger was down
        // before. Pressing 1 and then 2 in separate calls compares 1 with 1, a TouchBegin, then 2
        // with 1, a TouchUpdate.
        const bool first = state == QEventPoint::Pressed && down_.size() == fingers.size();
        if (state == QEventPoint::Released) {
            for (const Finger& f : fingers)
                std::erase(down_, f.id);
        }
        // Released ids are gone from down_ by now, so lifting one of two fingers is still a
        // TouchUpdate and lifting the last is the TouchEnd. Moves need a finger down, or they too
        // would go out as TouchEnd.
        const QEvent::Type type = first           ? QEvent::TouchBegin
                                  : down_.empty() ? QEvent::TouchEnd
                                                  : QEvent::TouchUpdate;
        QTouchEvent e(type, device_.get(), Qt::NoModifier, points);
        QApplication::sendEvent(target_, &e);
    }

    QWidget* target_;
    std::unique_ptr<QPointingDevice> device_;
    std::vector<int> down_;
};

}  // namespace sv::test
