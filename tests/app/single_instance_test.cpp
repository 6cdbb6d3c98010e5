#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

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
         {SingleInstance::keyFor("someone", ":8"), SingleInstance::keyFor("someone", ":7.1"),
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

TEST(SingleInstanceKey, NamesUserAndDisplayInFileNameSafeCharacters) {
    struct Row {
        const char* user;
        const char* display;
        const char* key;
    };
    const Row rows[] = {
        {"ann", ":1", "sketchveil-ann-_1"},
        {"ann", ":1.0", "sketchveil-ann-_1"},  // screen 0 is the display itself
        {"ann", ":1.1", "sketchveil-ann-_1.1"},
        {"ann", ":10", "sketchveil-ann-_10"},
        {"ann", "localhost:10.0", "sketchveil-ann-localhost_10"},
        {"ann", "unix/host:0", "sketchveil-ann-unix_host_0"},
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
