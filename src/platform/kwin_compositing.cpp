/*
 * Keeps one flag, whether KWin has suspended its compositing, in step with three sources on the
 * session bus: the toggle signal, an asynchronous read of the `active` property, and the service
 * coming or going. They all end in setSuspended, which drops repeats and runs the callback only on
 * a real change. Without a session bus nothing is connected and the flag stays false.
 */
#include "platform/kwin_compositing.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace sv {

namespace {

const QString service = QStringLiteral("org.kde.KWin");
const QString path = QStringLiteral("/Compositor");
const QString interface = QStringLiteral("org.kde.kwin.Compositing");

}  // namespace

KWinCompositing::KWinCompositing(std::function<void()> changed) : changed_(std::move(changed)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(service, path, interface, QStringLiteral("compositingToggled"), this,
                SLOT(toggled(bool)));
    watcher_ = new QDBusServiceWatcher(
        service, bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    // A KWin that starts again may be in another state than the one last seen, so the property is
    // read afresh. With KWin gone nothing is suspended.
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { readActive(); });
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { setSuspended(false); });
    // Asked once at start, without waiting: a desktop other than KDE has no KWin to answer.
    if (bus.interface() && bus.interface()->isServiceRegistered(service)) readActive();
}

void KWinCompositing::readActive() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << QStringLiteral("active");
    auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // An error reply leaves the last known state alone. The property has the opposite sense:
        // active false makes suspended true.
        if (!reply.isError()) setSuspended(!reply.value().variant().toBool());
        w->deleteLater();
    });
}

void KWinCompositing::toggled(bool active) {
    setSuspended(!active);
}

void KWinCompositing::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (changed_) changed_();
}

}  // namespace sv
