#include "app/single_instance.h"

#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>

#include "app/remote_command.h"
#include "diagnostics/report.h"

namespace sv {

namespace {

constexpr int connectWaitMs = 2000;
// How long a later start waits for the running instance to answer, and how long the running
// instance keeps a connection that never finishes its request.
constexpr int answerWaitMs = 5000;
constexpr int lockWaitMs = 5000;
// More at once are refused, so a flood of connections cannot pile up buffers and timers.
constexpr int maxOpenConnections = 16;
// What a connection has received so far, kept on the socket.
constexpr char receivedProperty[] = "sketchveilReceived";

// Whether the process at the other end of a connected local socket runs as this user: where
// the socket lies in a shared folder (no runtime directory), another user could have made it.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
}

// Letters, digits, '.', '_' and '-' stay; everything else becomes '_'.
QString fileNameSafe(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
        if (!keep) c = QLatin1Char('_');
    }
    return text.isEmpty() ? QStringLiteral("_") : text;
}

}  // namespace

SingleInstance::SingleInstance(QString key, QString directory, QObject* parent)
    : QObject(parent), key_(std::move(key)), directory_(QDir::cleanPath(directory)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::canonicalDisplay(const QString& display) {
    // "[protocol/][host]:display[.screen]", read as the X library reads it. The screen picks
    // one of the display's screens, not another server; an empty host, "unix" and the "unix"
    // protocol all mean the local socket. Anything else that does not parse stays as written.
    static const QRegularExpression form(
        QStringLiteral("^(?:([A-Za-z]+)/)?(.*):(\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch m = form.match(display);
    if (!m.hasMatch()) return display;
    const QString protocol = m.captured(1);
    QString host = m.captured(2);
    if (protocol == QLatin1String("unix") || host == QLatin1String("unix")) host.clear();
    // "09" and "9" are the same number; leading zeros are dropped.
    bool ok = false;
    const qulonglong number = m.captured(3).toULongLong(&ok);
    const QString numberText = ok ? QString::number(number) : m.captured(3);
    return host + ':' + numberText;
}

QString SingleInstance::keyFor(const QString& user, const QString& display) {
    return QStringLiteral("sketchveil-") + fileNameSafe(user) + '-' +
           fileNameSafe(canonicalDisplay(display));
}

QString SingleInstance::currentUser() {
    const uid_t uid = geteuid();
    if (const passwd* entry = getpwuid(uid); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

QString SingleInstance::runtimeDirectory() {
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) return dir;
    return QDir::tempPath();
}

bool SingleInstance::tryBecomePrimary() {
    if (server_) return true;
    // Held only while looking and listening, so that of two starts at the same moment one looks
    // after the other listens. A lock left by a process that died holding it is stale at once
    // (QLockFile checks its process). Without the lock (an unusable directory, a holder that
    // hangs) go on all the same.
    QLockFile lock(serverName() + QStringLiteral(".lock"));
    lock.tryLock(lockWaitMs);
    if (askRunningInstance()) return false;

    // Nobody listens: whatever has the socket's name was left by an instance that was killed.
    QLocalServer::removeServer(serverName());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName())) {
        //: %1 is the path of a local socket, %2 the system's reason.
        report(tr("cannot watch for a second start at %1 (%2); running anyway")
                   .arg(serverName(), server->errorString())
                   .toLocal8Bit()
                   .constData());
        delete server;
        return true;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(connectWaitMs)) return false;
    if (!peerIsThisUser(socket)) {
        //: %1 is the path of a local socket.
        report(tr("%1 belongs to another user; not asking it")
                   .arg(serverName())
                   .toLocal8Bit()
                   .constData());
        return false;
    }
    socket.write(QByteArray::fromStdString(remote::showRequest()));
    socket.waitForBytesWritten(answerWaitMs);
    // Wait for the answer, so that by the time this process ends the running one has shown
    // itself.
    const QDeadlineTimer deadline(answerWaitMs);
    while (!socket.canReadLine() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.canReadLine() &&
        socket.readLine(remote::maxMessage) == QByteArray(remote::shownAnswer.data()))
        return true;
    // Hung up without an answer: that instance is on its way out. Silent but still connected:
    // it runs but is busy; a second instance would only fight it for the shortcuts.
    return socket.state() == QLocalSocket::ConnectedState;
}

SingleInstance::Sent SingleInstance::sendAction(const QString& serverName, const std::string& id,
                                                int waitMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(std::min(waitMs, connectWaitMs))) return Sent::noInstance;
    // Another user's socket under our name is not our running program.
    if (!peerIsThisUser(socket)) return Sent::noInstance;
    const QDeadlineTimer deadline(waitMs);
    socket.write(QByteArray::fromStdString(remote::actionRequest(id)));
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    while (!socket.canReadLine() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (!socket.canReadLine()) return Sent::noAnswer;
    const QByteArray line = socket.readLine(remote::maxMessage);
    if (line == QByteArray(remote::doneAnswer.data())) return Sent::done;
    return Sent::refused;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (open_ >= maxOpenConnections || !peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        // A client that never finishes its line is told so and let go.
        QTimer::singleShot(answerWaitMs, socket, [this, socket] {
            answer(socket, remote::errorAnswer(remote::Error::incomplete));
        });
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // Never more than one line's worth: whatever follows it is not read.
    QByteArray received = socket->property(receivedProperty).toByteArray();
    received += socket->read(static_cast<qint64>(remote::maxMessage) - received.size());
    socket->setProperty(receivedProperty, received);
    const remote::Reading r = remote::read(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    switch (r.state) {
        case remote::Reading::State::incomplete:
            return;
        case remote::Reading::State::error:
            answer(socket, remote::errorAnswer(r.error));
            return;
        case remote::Reading::State::request:
            break;
    }
    if (r.kind == remote::Kind::show) {
        emit activated();
        answer(socket, remote::shownAnswer);
        return;
    }
    const bool ran = perform_ && perform_(r.id);
    answer(socket, ran ? std::string(remote::doneAnswer)
                       : remote::errorAnswer(remote::Error::unknownAction));
}

void SingleInstance::answer(QLocalSocket* socket, std::string_view text) {
    if (socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    socket->write(text.data(), static_cast<qint64>(text.size()));
    // Out now: after "quit" the event loop ends before it would send it.
    socket->flush();
    // Sends what is left, then closes; the socket goes once it has disconnected.
    socket->disconnectFromServer();
}

}  // namespace sv
