/*
 * Waits for the one Response signal of a portal request and hands it to a callback, then
 * disconnects and schedules its own deletion.
 */
#include "platform/portal/portal_request.h"

namespace sv::portal {

namespace {

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

}  // namespace

QString requestPath(const QDBusConnection& bus, const QString& token) {
    QString name = bus.baseService();
    if (name.startsWith(QLatin1Char(':'))) name.remove(0, 1);
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(name, token);
}

ResponseWatch::ResponseWatch(QDBusConnection bus, const QString& path, Done done, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), done_(std::move(done)) {
    watch(path);
}

ResponseWatch::~ResponseWatch() {
    unwatch();
}

void ResponseWatch::watch(const QString& path) {
    if (path == path_) return;
    // One path is listened to at a time; the old subscription goes before `path_` changes, since
    // unwatch() needs the old value.
    unwatch();
    path_ = path;
    bus_.connect(kService, path_, kRequest, QStringLiteral("Response"), this,
                 SLOT(response(uint, QVariantMap)));
}

void ResponseWatch::finish(unsigned code, const QVariantMap& results, const QString& error) {
    if (!done_) return;
    // Emptying `done_` first makes a later timeout, error or Response a no-op. The callback runs
    // last, from a local copy, when this object's own state is already settled.
    const Done done = std::move(done_);
    done_ = nullptr;
    unwatch();
    deleteLater();
    done(code, results, error);
}

void ResponseWatch::unwatch() {
    if (path_.isEmpty()) return;
    bus_.disconnect(kService, path_, kRequest, QStringLiteral("Response"), this,
                    SLOT(response(uint, QVariantMap)));
    path_.clear();
}

}  // namespace sv::portal
