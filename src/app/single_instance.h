#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace sv {

// One program per user and display. The first start takes a lock that it holds for its life and
// listens on a local socket beside it, both named by its key; a later start finds the lock
// taken, asks the program on the socket to show itself and steps aside. The lock, not the
// socket, says whether a program runs: a program that does not answer is still running, and
// its socket is never taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance (see keyFor); its socket and lock file go into `directory`, which
    // must be the user's own and closed to others (it is made when missing).
    explicit SingleInstance(QString key, QString directory = instanceDirectory(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // How a start ended.
    enum class Start {
        primary,   // this process is now the one instance for the key
        shown,     // the running instance answered and has been asked to show itself
        noAnswer,  // an instance runs but did not answer in time; this process should end too
    };
    // How long a start waits for the running instance's answer.
    static constexpr int answerWaitMs = 5000;
    // Connections served at once; a newer one is answered "busy" and closed.
    static constexpr int maxOpenConnections = 16;
    // When there is no usable directory, or no lock can be had in it, this process runs anyway:
    // primary, after a line on standard error.
    Start tryBecomePrimary();

    // The socket's full path.
    QString serverName() const { return directory_ + '/' + key_; }
    QString lockName() const { return serverName() + QStringLiteral(".lock"); }

    // Why `directory` cannot hold the socket and lock (another user's, open to others, not a
    // folder), in a few translated words; empty when it can or when it does not exist yet.
    QString directoryProblem() const;

    // Runs a command from outside ("action ID", the id already checked against the action
    // table, or "show" or "quit"); false when this program has no such action after all.
    using Perform = std::function<bool(const std::string& id)>;
    void setPerform(Perform perform) { perform_ = std::move(perform); }

    // How asking a running instance to run an action ended.
    enum class Sent { done, noInstance, noAnswer, refused };
    // Sends "action ID" to the running instance and waits at most `waitMs` for its answer,
    // trying again while it is busy with other connections. Starts nothing: without an
    // instance, that is the outcome.
    Sent sendAction(const std::string& id, int waitMs) const;

    // "sketchveil-<user>-<display>" in file-name-safe characters, the display in its canonical
    // spelling, so that every spelling of one display names one instance.
    static QString keyFor(const QString& user, const QString& display);
    // "host:number" for a DISPLAY value: no screen number, no protocol, and an empty host for
    // the local socket (":1", ":1.0", ":1.2", "unix:1" and "unix/:1" are all ":1"). A value
    // that is not of that form comes back unchanged.
    static QString canonicalDisplay(const QString& display);
    // The login name of the effective user, or its number when it has none.
    static QString currentUser();
    // Where every start of this user looks, whatever its environment says: the user's runtime
    // directory /run/user/UID when it is the user's own and closed to others, else
    // /tmp/sketchveil-UID. Not $XDG_RUNTIME_DIR: a start from another session, a terminal or a
    // key binding may have another one or none, and must still find the running program.
    static QString instanceDirectory();

signals:
    // A later start asked this, the primary instance, to show itself.
    void activated();

private:
    enum class Asked { shown, retry, noAnswer };
    Asked askRunningInstance(int waitMs);
    bool lockHeldElsewhere() const;
    QString listen();  // what went wrong, if anything
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void answer(QLocalSocket* socket, std::string_view text);

    QString key_;
    QString directory_;
    int lockFd_ = -1;  // held for the instance's life
    QLocalServer* server_ = nullptr;
    Perform perform_;
    int open_ = 0;  // connections being served
};

}  // namespace sv
