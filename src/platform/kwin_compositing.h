#pragma once

#include <QObject>
#include <functional>

class QDBusServiceWatcher;

namespace sv {

// Whether KWin composites right now. KWin suspends compositing while a fullscreen window asks to
// bypass the compositor (video players, games) but keeps owning the compositing manager's
// selection, so the selection alone would say translucent windows blend when they show black.
// It says so on the session bus (org.kde.KWin, /Compositor, org.kde.kwin.Compositing).
class KWinCompositing : public QObject {
    Q_OBJECT
public:
    // `changed` runs (from the event loop) whenever suspended() changes.
    explicit KWinCompositing(std::function<void()> changed);

    // True while KWin runs on the session bus and has suspended its compositing.
    bool suspended() const { return suspended_; }

private slots:
    void toggled(bool active);

private:
    void readActive();
    void setSuspended(bool suspended);

    std::function<void()> changed_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool suspended_ = false;
};

}  // namespace sv
