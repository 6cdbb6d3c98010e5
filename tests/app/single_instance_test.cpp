#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>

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
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(waitMs);
    }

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
    ASSERT_TRUE(first.tryBecomePrimary());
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
    EXPECT_FALSE(later.tryBecomePrimary());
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
            EXPECT_TRUE(next.tryBecomePrimary());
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
        EXPECT_TRUE(instance.tryBecomePrimary()) << other.toStdString();
    }
    // The first one was asked once, by the start with its own key. A start returns after the
    // running instance has answered, so by now it has printed everything it will.
    SingleInstance same(key, dir.path());
    EXPECT_FALSE(same.tryBecomePrimary());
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
    EXPECT_TRUE(first.tryBecomePrimary());
    EXPECT_TRUE(second.tryBecomePrimary());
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
        ASSERT_TRUE(instance.tryBecomePrimary());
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
    const QString server = dir.path() + "/instance";
    EXPECT_EQ(SingleInstance::sendAction(server, "pen", 2000), SingleInstance::Sent::noInstance);

    // Something listens but never answers.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(server));
    EXPECT_EQ(SingleInstance::sendAction(server, "pen", 300), SingleInstance::Sent::noAnswer);
}

TEST_F(SingleInstanceTest, AnActionSentToAnInstanceElsewhereRunsThereBeforeItReturns) {
    Probe running(dir.path(), key);
    ASSERT_EQ(running.nextLine(), "primary");
    const QString server = SingleInstance(key, dir.path()).serverName();
    EXPECT_EQ(SingleInstance::sendAction(server, "toggleOverlay", 10000),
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

TEST(SingleInstanceDirectory, RuntimeDirectoryUnlessUnsetOrMissing) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(SingleInstance::runtimeDirectory(), runtime.path());
    qputenv("XDG_RUNTIME_DIR", (runtime.path() + "/missing").toLocal8Bit());
    EXPECT_EQ(SingleInstance::runtimeDirectory(), QDir::tempPath());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::runtimeDirectory(), QDir::tempPath());
    if (!saved.isNull()) qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace sv
