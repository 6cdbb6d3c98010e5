#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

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

    // Runs a command from outside ("action ID", the id already checked against the action
    // table, or "show" or "quit"); false when this program has no such action after all.
    using Perform = std::function<bool(const std::string& id)>;
    void setPerform(Perform perform) { perform_ = std::move(perform); }

    // How asking a running instance to run an action ended.
    enum class Sent { done, noInstance, noAnswer, refused };
    // Sends "action ID" to the instance at `serverName` and waits at most `waitMs` for its
    // answer. Starts nothing: without an instance listening, that is the outcome.
    static Sent sendAction(const QString& serverName, const std::string& id, int waitMs);

    // "sketchveil-<user>-<display>" in file-name-safe characters, the display in its canonical
    // spelling, so that every spelling of one display names one instance.
    static QString keyFor(const QString& user, const QString& display);
    // "host:number" for a DISPLAY value: no screen number, no protocol, and an empty host for
    // the local socket (":1", ":1.0", ":1.2", "unix:1" and "unix/:1" are all ":1"). A value
    // that is not of that form comes back unchanged.
    static QString canonicalDisplay(const QString& display);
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
    void answer(QLocalSocket* socket, std::string_view text);

    QString key_;
    QString directory_;
    QLocalServer* server_ = nullptr;
    Perform perform_;
    int open_ = 0;  // connections being served
};

}  // namespace sv
