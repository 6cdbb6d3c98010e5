#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace sv {

// One program per user and display. The first start listens on a local socket named by its key;
// a later start with the same key finds it there, asks it to show itself and steps aside.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance (see keyFor); its socket and a short-lived lock file go into
    // `directory`.
    explicit SingleInstance(QString key, QString directory = runtimeDirectory(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance for the key. False when another instance
    // answered on the socket: it has been asked to show itself, and this process should end.
    // When no socket can be set up (an unusable directory) this process runs anyway: true,
    // after a line on standard error.
    bool tryBecomePrimary();

    // The socket's full path.
    QString serverName() const { return directory_ + '/' + key_; }

    // "sketchveil-<user>-<display>" in file-name-safe characters; a display's screen 0 is the
    // display itself (":1.0" is ":1").
    static QString keyFor(const QString& user, const QString& display);
    // The login name of the effective user, or its number when it has none.
    static QString currentUser();
    // $XDG_RUNTIME_DIR, or the temporary directory when it is unset or not a directory.
    static QString runtimeDirectory();

signals:
    // A later start asked this, the primary instance, to show itself.
    void activated();

private:
    bool askRunningInstance();
    void acceptConnections();
    void serve(QLocalSocket* socket);

    QString key_;
    QString directory_;
    QLocalServer* server_ = nullptr;
};

}  // namespace sv
