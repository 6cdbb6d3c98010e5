#include "app/single_instance.h"

#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>
#include <iostream>

namespace sv {

namespace {

constexpr int connectWaitMs = 2000;
// How long a later start waits for the running instance to answer, and how long the running
// instance keeps a connection that never finishes its request.
constexpr int answerWaitMs = 5000;
constexpr int lockWaitMs = 5000;
constexpr qint64 maxRequest = 64;
const QByteArray showRequest = "show\n";
const QByteArray shownAnswer = "shown\n";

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

QString SingleInstance::keyFor(const QString& user, const QString& display) {
    // "host:D.S" names screen S of display D; screen 0 is what "host:D" means too.
    static const QRegularExpression screenZero(QStringLiteral("^(.*:\\d+)\\.0$"));
    QString normal = display;
    normal.replace(screenZero, QStringLiteral("\\1"));
    return QStringLiteral("sketchveil-") + fileNameSafe(user) + '-' + fileNameSafe(normal);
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
        std::cerr << "sketchveil: cannot watch for a second start at "
                  << serverName().toLocal8Bit().constData() << " ("
                  << server->errorString().toLocal8Bit().constData() << "); running anyway\n";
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
    socket.write(showRequest);
    socket.waitForBytesWritten(answerWaitMs);
    // Wait for the answer, so that by the time this process ends the running one has shown
    // itself.
    const QDeadlineTimer deadline(answerWaitMs);
    while (!socket.canReadLine() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.canReadLine() && socket.readLine(maxRequest) == shownAnswer) return true;
    // Hung up without an answer: that instance is on its way out. Silent but still connected:
    // it runs but is busy; a second instance would only fight it for the shortcuts.
    return socket.state() == QLocalSocket::ConnectedState;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        QTimer::singleShot(answerWaitMs, socket, &QLocalSocket::abort);
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        if (socket->readLine(maxRequest) != showRequest) continue;
        emit activated();
        socket->write(shownAnswer);
        socket->flush();
    }
    // Not a request of ours: a line that long is never one.
    if (socket->bytesAvailable() > maxRequest) socket->abort();
}

}  // namespace sv
