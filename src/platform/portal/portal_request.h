#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace sv::portal {

// The desktop portal's bus name.
inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");

// The path of the Request object the portal makes for a call with `token`: it carries the
// caller's unique name, ":1.42" as "1_42".
QString requestPath(const QDBusConnection& bus, const QString& token);

// Receives one Request's Response and forgets itself.
class ResponseWatch : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(unsigned, const QVariantMap&, const QString&)>;
    ResponseWatch(QDBusConnection bus, const QString& path, Done done, QObject* parent);
    ~ResponseWatch() override;

    // The portal may answer at another path than the one predicted from the token.
    void watch(const QString& path);
    void finish(unsigned code, const QVariantMap& results, const QString& error);

public slots:
    void response(uint code, const QVariantMap& results) { finish(code, results, {}); }

private:
    void unwatch();

    QDBusConnection bus_;
    QString path_;
    Done done_;
};

}  // namespace sv::portal
