#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/remote_command.h"

namespace sv {
namespace {

constexpr int waitMs = 10000;

// Runs the event loop until `done`, or for `waitMs` at most: meanwhile an instance of this
// process answers the probes.
bool waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(waitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Another process with a SingleInstance of its own (single_instance_probe.cpp).
class Probe {
public:
    Probe(const QString& dir, const QString& key) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(SINGLE_INSTANCE_PROBE, {dir, key});
    }
    ~Probe() {
        process_.kill();
        process_.waitForFinished(waitMs);
    }
    // Its next line of output; empty when none comes.
    QString nextLine() {
        waitUntil([&] { return process_.canReadLine(); });
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    bool finishedWithZero() {
        waitUntil([&] { return process_.state() == QProcess::NotRunning; });
        return process_.state() == QProcess::NotRunning &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    // Everything it printed that was not read yet, once it is gone.
    QString rest() {
        process_.kill();
        process_.waitForFinished(waitMs);
        return QString::fromUtf8(process_.readAllStandardOutput()).trimmed();
    }
    void killHard() {
        signal(SIGKILL);
        process_.waitForFinished(waitMs);
    }
    void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

private:
    QProcess process_;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString key = SingleInstance::keyFor("someone", ":7");
};

TEST_F(SingleInstanceTest, LaterStartsFindTheFirstAndAskItToShowItself) {
    SingleInstance first(key, dir.path());
    int activated = 0;
    QObject::connect(&first, &SingleInstance::activated, [&] { ++activated; });
    ASSERT_EQ(first.tryBecomePrimary(), SingleInstance::Start::primary);
    for (int start = 1; start <= 2; ++start) {
        Probe later(dir.path(), key);
        EXPECT_EQ(later.nextLine(), "secondary") << "start " << start;
        EXPECT_TRUE(later.finishedWithZero()) << "start " << start;
        EXPECT_EQ(activated, start);
    }
}

TEST_F(SingleInstanceTest, AnInstanceInAnotherProcessIsFoundAndActivated) {
    Probe first(dir.path(), key);
    ASSERT_EQ(first.nextLine(), "primary");
    SingleInstance later(key, dir.path());
    EXPECT_EQ(later.tryBecomePrimary(), SingleInstance::Start::shown);
    EXPECT_EQ(first.nextLine(), "activated");
}

// A killed instance leaves its socket behind; so may anything else that took the name.
TEST_F(SingleInstanceTest, LeftoversWithTheSocketsNameDoNotBlockAStart) {
    const QString socketPath = SingleInstance(key, dir.path()).serverName();
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the socket of an instance killed with SIGKILL",
         [&] {
             Probe killed(dir.path(), key);
             ASSERT_EQ(killed.nextLine(), "primary");
             killed.killHard();
         }},
        {"a plain file",
         [&] {
             QFile file(socketPath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a socket");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_TRUE(QFileInfo::exists(socketPath)) << "nothing was left behind";
        {
            SingleInstance next(key, dir.path());
            int activated = 0;
            QObject::connect(&next, &SingleInstance::activated, [&] { ++activated; });
            EXPECT_EQ(next.tryBecomePrimary(), SingleInstance::Start::primary);
            // And it serves: a later start finds it.
            Probe later(dir.path(), key);
            EXPECT_EQ(later.nextLine(), "secondary");
            EXPECT_EQ(activated, 1);
        }
        EXPECT_FALSE(QFileInfo::exists(socketPath)) << "the instance did not clean up after itself";
    }
}

TEST_F(SingleInstanceTest, OtherDisplaysAndUsersHaveInstancesOfTheirOwn) {
    Probe first(dir.path(), key);
    ASSERT_EQ(first.nextLine(), "primary");
    for (const QString& other :
         {SingleInstance::keyFor("someone", ":8"), SingleInstance::keyFor("someone", "host:7"),
          SingleInstance::keyFor("someone else", ":7")}) {
        SingleInstance instance(other, dir.path());
        EXPECT_EQ(instance.tryBecomePrimary(), SingleInstance::Start::primary)
            << other.toStdString();
    }
    // The first one was asked once, by the start with its own key. A start returns after the
    // running instance has answered, so by now it has printed everything it will.
    SingleInstance same(key, dir.path());
    EXPECT_EQ(same.tryBecomePrimary(), SingleInstance::Start::shown);
    EXPECT_EQ(first.nextLine(), "activated");
    EXPECT_EQ(first.rest(), "");
}

// Drawing matters more than the check: with nowhere to put the socket, every start runs.
TEST_F(SingleInstanceTest, WithoutAUsableDirectoryEveryStartRuns) {
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unusable = dir.path() + "/blocker/runtime";
    SingleInstance first(key, unusable), second(key, unusable);
    EXPECT_EQ(first.tryBecomePrimary(), SingleInstance::Start::primary);
    EXPECT_EQ(second.tryBecomePrimary(), SingleInstance::Start::primary);
}

// A folder that others can use could hold their socket or lock under our names: it is not used,
// every start runs, and the line says why.
TEST_F(SingleInstanceTest, AFolderOthersCanUseIsNotUsed) {
    const struct {
        const char* name;
        std::function<bool(const QByteArray&)> spoil;  // false when this user cannot do it
        const char* says;
    } cases[] = {
        {"open to others", [](const QByteArray& d) { return ::chmod(d, 0777) == 0; },
         "other users can open"},
        // Only the superuser can give a folder away.
        {"another user's",
         [](const QByteArray& d) { return geteuid() == 0 && ::chown(d, 65534, 65534) == 0; },
         "belongs to another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir spoilt;
        if (!c.spoil(QFile::encodeName(spoilt.path()))) continue;
        SingleInstance first(key, spoilt.path()), second(key, spoilt.path());
        EXPECT_TRUE(first.directoryProblem().contains(c.says))
            << first.directoryProblem().toStdString();
        EXPECT_EQ(first.tryBecomePrimary(), SingleInstance::Start::primary);
        EXPECT_EQ(second.tryBecomePrimary(), SingleInstance::Start::primary);
        EXPECT_FALSE(QFileInfo::exists(first.serverName())) << "it listens in that folder";
    }
}

// A running instance that does not answer (stopped, or busy for long) is still the instance: a
// later start says so and ends without taking its place.
TEST_F(SingleInstanceTest, AStartWhileTheFirstDoesNotAnswerLeavesItInPlace) {
    Probe first(dir.path(), key);
    ASSERT_EQ(first.nextLine(), "primary");
    first.signal(SIGSTOP);
    {
        SingleInstance later(key, dir.path());
        EXPECT_EQ(later.tryBecomePrimary(), SingleInstance::Start::noAnswer);
        EXPECT_EQ(later.sendAction("pen", 300), SingleInstance::Sent::noAnswer);
    }
    first.signal(SIGCONT);
    SingleInstance again(key, dir.path());
    EXPECT_EQ(again.tryBecomePrimary(), SingleInstance::Start::shown);
}

// A client of the running instance in this same process: it sends bytes and collects the
// answer while the event loop runs, so that the instance can serve it meanwhile.
class RawClient {
public:
    explicit RawClient(const QString& server) {
        socket_.connectToServer(server);
        waitUntil([&] { return socket_.state() == QLocalSocket::ConnectedState; });
    }
    void send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }
    // Everything the instance sent until it hung up.
    QByteArray answer() {
        waitUntil([&] { return socket_.state() == QLocalSocket::UnconnectedState; });
        return received_ + socket_.readAll();
    }
    void hangUp() { socket_.abort(); }
    QLocalSocket& socket() { return socket_; }

private:
    QLocalSocket socket_;
    QByteArray received_;
};

class CommandsFromOutside : public SingleInstanceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(instance.tryBecomePrimary(), SingleInstance::Start::primary);
        instance.setPerform([this](const std::string& id) {
            performed.push_back(id);
            return id != "refused";
        });
        QObject::connect(&instance, &SingleInstance::activated, [this] { ++shown; });
    }
    SingleInstance instance{key, dir.path()};
    std::vector<std::string> performed;
    int shown = 0;
};

TEST_F(CommandsFromOutside, EachRequestGetsItsAnswerAndOnlyActionsRun) {
    const QByteArray longLine(static_cast<int>(remote::maxMessage) + 10, 'a');
    const struct {
        const char* name;
        QByteArray sent;
        QByteArray answer;
        const char* performed;  // null when nothing may run
    } rows[] = {
        {"an action", "action toggleOverlay\n", "done\n", "toggleOverlay"},
        {"quit", "action quit\n", "done\n", "quit"},
        {"an unknown id", "action format-disk\n", "error unknown-action\n", nullptr},
        {"garbage", QByteArray("\x00\xff\x13garbage", 10), "error malformed\n", nullptr},
        {"an over-long line", longLine, "error too-long\n", nullptr},
        {"an over-long line with an action after it", longLine + "\naction pen\n",
         "error too-long\n", nullptr},
        {"a second request after the first", "action pen\naction quit\n", "done\n", "pen"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        performed.clear();
        RawClient client(instance.serverName());
        client.send(r.sent);
        EXPECT_EQ(client.answer(), r.answer);
        if (r.performed) {
            EXPECT_EQ(performed, std::vector<std::string>{r.performed});
        } else {
            EXPECT_TRUE(performed.empty());
        }
    }
    EXPECT_EQ(shown, 0);
}

// One client that stops half-way must not hold up the next: the instance never waits for a
// client, and tells the slow one so once it has waited long enough.
TEST_F(CommandsFromOutside, AClientThatNeverFinishesDoesNotBlockOthers) {
    RawClient slow(instance.serverName());
    slow.send("action to");
    RawClient quick(instance.serverName());
    quick.send("action pen\n");
    EXPECT_EQ(quick.answer(), "done\n");
    EXPECT_EQ(performed, std::vector<std::string>{"pen"});
    EXPECT_EQ(slow.answer(), "error incomplete\n");
    EXPECT_EQ(performed.size(), 1u);

    // A half-sent message whose client goes away leaves nothing behind that runs.
    {
        RawClient gone(instance.serverName());
        gone.send("action cle");
        gone.hangUp();
    }
    Probe later(dir.path(), key);
    EXPECT_EQ(later.nextLine(), "secondary");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(performed.size(), 1u);
}

// As many connections as the instance serves at once, sending nothing: the newest is told the
// instance is busy, a later start still finds the instance, and the idle ones are let go.
TEST_F(CommandsFromOutside, IdleConnectionsKeepNoLaterStartOut) {
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < SingleInstance::maxOpenConnections; ++i)
        idle.push_back(std::make_unique<RawClient>(instance.serverName()));
    RawClient newest(instance.serverName());
    EXPECT_EQ(newest.answer(), "error busy\n");

    Probe later(dir.path(), key);
    EXPECT_EQ(later.nextLine(), "secondary");
    EXPECT_EQ(shown, 1);
    for (const auto& client : idle)
        EXPECT_EQ(client->answer(), "error incomplete\n");
}

TEST_F(CommandsFromOutside, AnActionThisProgramDoesNotHaveIsRefused) {
    RawClient client(instance.serverName());
    client.send("action show\n");
    EXPECT_EQ(client.answer(), "done\n");
    instance.setPerform([](const std::string&) { return false; });
    RawClient refused(instance.serverName());
    refused.send("action pen\n");
    EXPECT_EQ(refused.answer(), "error unknown-action\n");
}

// The sending side runs in a process of its own (the instance must serve meanwhile).
TEST(SendAction, ReportsWhetherSomethingRanAnsweredOrWasThere) {
    QTemporaryDir dir;
    const SingleInstance instance(QStringLiteral("instance"), dir.path());
    EXPECT_EQ(instance.sendAction("pen", 2000), SingleInstance::Sent::noInstance);

    // Something listens but never answers.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(instance.serverName()));
    EXPECT_EQ(instance.sendAction("pen", 300), SingleInstance::Sent::noAnswer);
}

TEST_F(SingleInstanceTest, AnActionSentToAnInstanceElsewhereRunsThereBeforeItReturns) {
    Probe running(dir.path(), key);
    ASSERT_EQ(running.nextLine(), "primary");
    EXPECT_EQ(SingleInstance(key, dir.path()).sendAction("toggleOverlay", 10000),
              SingleInstance::Sent::done);
    EXPECT_EQ(running.nextLine(), "performed toggleOverlay");
}

TEST(SingleInstanceKey, NamesUserAndDisplayInFileNameSafeCharacters) {
    struct Row {
        const char* user;
        const char* display;
        const char* key;
    };
    const Row rows[] = {
        {"ann", ":1", "sketchveil-ann-_1"},
        {"ann", ":10", "sketchveil-ann-_10"},
        {"ann", "localhost:10.0", "sketchveil-ann-localhost_10"},
        {"ann", "[::1]:2.0", "sketchveil-ann-___1__2"},
        {"a b/../c", ":0", "sketchveil-a_b_.._c-_0"},
        {"ann", "", "sketchveil-ann-_"},
        {"ann", "offscreen", "sketchveil-ann-offscreen"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SingleInstance::keyFor(r.user, r.display), r.key)
            << r.user << " on " << r.display;
    }
}

// A second start that spells the display differently must find the running program: two would
// fight over the shortcuts, and neither could undo the other's ink.
TEST(SingleInstanceKey, EverySpellingOfOneDisplayIsOneKey) {
    const struct {
        const char* display;
        const char* canonical;
    } rows[] = {
        {":31", ":31"},
        {":31.0", ":31"},
        {":31.1", ":31"},
        {"unix:31", ":31"},
        {"unix:31.0", ":31"},
        {"unix/:31", ":31"},
        {"unix/unix:31", ":31"},
        {":031", ":31"},
        {"tcp/host:31", "host:31"},
        {"host:31.2", "host:31"},
        {"unix/host:0", ":0"},
        {"[::1]:2.0", "[::1]:2"},
        {"wayland-0", "wayland-0"},
        {":x", ":x"},
        {"", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(SingleInstance::canonicalDisplay(r.display), r.canonical) << r.display;
        EXPECT_EQ(SingleInstance::keyFor("ann", r.display),
                  SingleInstance::keyFor("ann", r.canonical))
            << r.display;
    }
    // Another host or another number is another display; localhost reaches a server over TCP,
    // which need not be the local one (a forwarded display is not).
    for (const char* other : {":32", ":3", "localhost:31", "otherhost:31"})
        EXPECT_NE(SingleInstance::keyFor("ann", other), SingleInstance::keyFor("ann", ":31"))
            << other;
}

// Starts from a terminal, a key binding or another session see other environments; they must all
// look in one place.
TEST(SingleInstanceDirectory, IsTheSameWhateverTheEnvironmentSays) {
    const QString uid = QString::number(geteuid());
    const QString found = SingleInstance::instanceDirectory();
    EXPECT_TRUE(found == "/run/user/" + uid || found == "/tmp/sketchveil-" + uid)
        << found.toStdString();
    QTemporaryDir other;
    const std::pair<const char*, QByteArray> changes[] = {
        {"XDG_RUNTIME_DIR", other.path().toLocal8Bit()},
        {"XDG_RUNTIME_DIR", "/nonexistent"},
        {"XDG_RUNTIME_DIR", {}},
        {"TMPDIR", other.path().toLocal8Bit()},
    };
    for (const auto& [name, value] : changes) {
        const QByteArray saved = qgetenv(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
        EXPECT_EQ(SingleInstance::instanceDirectory(), found) << name << "=" << value.data();
        if (saved.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, saved);
        }
    }
}

}  // namespace
}  // namespace sv
