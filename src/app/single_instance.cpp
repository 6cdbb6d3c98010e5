#include "app/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/remote_command.h"
#include "diagnostics/report.h"

namespace sv {

namespace {

constexpr int connectWaitMs = 2000;
// How long the running instance keeps a connection that has not sent its request: every client
// of ours sends it at once, so a connection that sends nothing is let go soon, and idle ones
// cannot keep the limit below filled.
constexpr int idleWaitMs = 2000;
// A later start that found the instance busy, or its socket not there yet, tries again after
// this pause.
constexpr unsigned long retryPauseMs = 50;
// What a connection has received so far, kept on the socket.
constexpr char receivedProperty[] = "sketchveilReceived";

// Whether the process at the other end of a connected local socket runs as this user.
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

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder of this user that no one else may enter: nobody else can put a socket or lock file
// of theirs there.
bool isPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// A whole-file lock of the open file, not of the process: it goes with the last descriptor,
// also when the process is killed, and a second descriptor in the same process cannot take it.
struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

SingleInstance::SingleInstance(QString key, QString directory, QObject* parent)
    : QObject(parent), key_(std::move(key)), directory_(QDir::cleanPath(directory)) {}

SingleInstance::~SingleInstance() {
    // The socket goes while the lock is still held: a start that takes the lock next makes its
    // own socket, which this one's removal must not take away.
    delete server_;
    server_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
}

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

QString SingleInstance::instanceDirectory() {
    const QString uid = QString::number(geteuid());
    const QString runtime = QStringLiteral("/run/user/") + uid;
    struct stat st {};
    if (::lstat(QFile::encodeName(runtime).constData(), &st) == 0 && isPrivateFolder(st))
        return runtime;
    // Not the temporary directory of the environment (TMPDIR): every start must find this one.
    return QStringLiteral("/tmp/sketchveil-") + uid;
}

QString SingleInstance::directoryProblem() const {
    struct stat st {};
    if (::lstat(QFile::encodeName(directory_).constData(), &st) != 0) {
        if (errno == ENOENT) return {};
        //: %1 is a folder's path, %2 the system's reason.
        return tr("cannot look into %1 (%2)").arg(directory_, systemReason(errno));
    }
    //: %1 is a path.
    if (!S_ISDIR(st.st_mode)) return tr("%1 is not a folder").arg(directory_);
    //: %1 is a folder's path.
    if (st.st_uid != geteuid()) return tr("%1 belongs to another user").arg(directory_);
    //: %1 is a folder's path.
    if (!isPrivateFolder(st)) return tr("other users can open %1").arg(directory_);
    return {};
}

SingleInstance::Start SingleInstance::tryBecomePrimary() {
    if (server_ || lockFd_ >= 0) return Start::primary;
    // Drawing matters more than the check: whatever keeps this process from taking part is
    // said, and it runs all the same.
    const auto runAnyway = [this](const QString& problem) {
        //: %1 says what went wrong ("/tmp/sketchveil-1000 belongs to another user"), %2 is a
        //: folder's path.
        report(tr("%1, so a later start cannot find this Sketchveil and would start another one; "
                  "running anyway. Remove %2 and start again to fix this")
                   .arg(problem, directory_)
                   .toLocal8Bit()
                   .constData());
        return Start::primary;
    };
    const QByteArray directory = QFile::encodeName(directory_);
    if (::mkdir(directory.constData(), 0700) != 0 && errno != EEXIST) {
        //: %1 is a folder's path, %2 the system's reason.
        return runAnyway(tr("cannot make the folder %1 (%2)").arg(directory_, systemReason(errno)));
    }
    if (const QString problem = directoryProblem(); !problem.isEmpty()) return runAnyway(problem);
    const int fd = ::open(QFile::encodeName(lockName()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        //: %1 is a file's path, %2 the system's reason.
        return runAnyway(tr("cannot open %1 (%2)").arg(lockName(), systemReason(errno)));
    }
    // The lock says whether an instance runs. While another holds it, only its answer counts:
    // a busy instance, or one between taking the lock and listening, is asked again until the
    // time is up, and never replaced.
    const QDeadlineTimer deadline(answerWaitMs);
    for (;;) {
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) break;
        if (errno != EAGAIN && errno != EACCES) {
            const int error = errno;
            ::close(fd);
            return runAnyway(tr("cannot lock %1 (%2)").arg(lockName(), systemReason(error)));
        }
        const Asked asked = askRunningInstance(static_cast<int>(deadline.remainingTime()));
        if (asked == Asked::shown || asked == Asked::noAnswer || deadline.hasExpired()) {
            ::close(fd);
            return asked == Asked::shown ? Start::shown : Start::noAnswer;
        }
        QThread::msleep(retryPauseMs);
    }
    lockFd_ = fd;
    if (const QString problem = listen(); !problem.isEmpty()) return runAnyway(problem);
    return Start::primary;
}

QString SingleInstance::listen() {
    // The lock is this process's: whatever has the socket's name was left by an instance that
    // was killed.
    const QByteArray socketPath = QFile::encodeName(serverName());
    if (::unlink(socketPath.constData()) != 0 && errno != ENOENT) {
        //: %1 is a file's path, %2 the system's reason.
        return tr("cannot remove the leftover %1 (%2)").arg(serverName(), systemReason(errno));
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName())) {
        // Qt's own text for this is its function's name and an error number.
        int error = EIO;
        switch (server->serverError()) {
            case QAbstractSocket::SocketAccessError:
                error = EACCES;
                break;
            case QAbstractSocket::AddressInUseError:
                error = EADDRINUSE;
                break;
            case QAbstractSocket::HostNotFoundError:
                error = ENOENT;
                break;
            default:
                break;
        }
        delete server;
        //: %1 is the path of a local socket, %2 the system's reason.
        return tr("cannot listen at %1 (%2)").arg(serverName(), systemReason(error));
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return {};
}

SingleInstance::Asked SingleInstance::askRunningInstance(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // Not there yet: the instance is between taking the lock and listening.
    if (!socket.waitForConnected(std::min(waitMs, connectWaitMs))) return Asked::retry;
    // In a folder closed to others only the superuser could have put it there: not the instance.
    if (!peerIsThisUser(socket)) return Asked::retry;
    socket.write(QByteArray::fromStdString(remote::showRequest()));
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    // Wait for the answer, so that by the time this process ends the running one has shown
    // itself.
    while (!socket.canReadLine() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.canReadLine()) {
        const QByteArray line = socket.readLine(remote::maxMessage);
        if (line == QByteArray(remote::shownAnswer.data())) return Asked::shown;
        // "busy", or anything else: asked again while there is time.
        return Asked::retry;
    }
    // Hung up without an answer: that instance is on its way out, and its lock soon free.
    // Silent but still connected: it runs but does not answer.
    return socket.state() == QLocalSocket::ConnectedState ? Asked::noAnswer : Asked::retry;
}

bool SingleInstance::lockHeldElsewhere() const {
    const int fd =
        ::open(QFile::encodeName(lockName()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // no instance has ever run here
    struct flock lock = wholeFile(F_WRLCK);
    // When the lock cannot be looked at, an instance may run.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

SingleInstance::Sent SingleInstance::sendAction(const std::string& id, int waitMs) const {
    const QDeadlineTimer deadline(waitMs);
    const QByteArray busy = QByteArray::fromStdString(remote::errorAnswer(remote::Error::busy));
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(
                std::min(static_cast<int>(deadline.remainingTime()), connectWaitMs))) {
            // Another user's socket under our name is not our running program.
            if (!peerIsThisUser(socket)) return Sent::noInstance;
            socket.write(QByteArray::fromStdString(remote::actionRequest(id)));
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
            while (!socket.canReadLine() &&
                   socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            }
            if (socket.canReadLine()) {
                const QByteArray line = socket.readLine(remote::maxMessage);
                if (line == QByteArray(remote::doneAnswer.data())) return Sent::done;
                if (line != busy) return Sent::refused;
            }
            // Busy, or hung up while going away: asked again while there is time.
        } else if (!lockHeldElsewhere()) {
            return Sent::noInstance;
        }
        if (deadline.hasExpired()) return Sent::noAnswer;
        QThread::msleep(retryPauseMs);
    }
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // More at once would pile up buffers and timers. The newest is turned away, and told so:
        // a start or an action tries again.
        if (open_ >= maxOpenConnections) {
            socket->setProperty("answered", true);
            const std::string busy = remote::errorAnswer(remote::Error::busy);
            socket->write(busy.data(), static_cast<qint64>(busy.size()));
            socket->flush();
            socket->disconnectFromServer();
            if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
            continue;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this] { --open_; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        // A client that never finishes its line is told so and let go.
        QTimer::singleShot(idleWaitMs, socket, [this, socket] {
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
