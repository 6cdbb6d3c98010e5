// One program per display: a second start on the same display, however the display is spelled,
// brings the running program's toolbar and ink back and ends; a program killed outright does
// not block the next start; another display gets a program of its own. Whatever the environment
// of a later start says (another runtime directory or none), and however busy the running program
// is, there is never a second one. `--action` runs one action in the running program and ends with
// a status that says how it went.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

// The toolbar's panel: the vertical bar docked left, or the tucked-away pill.
using toolbar::barHeight;
using toolbar::barWidth;
constexpr int pillPanel = 82;
// The connections the running program serves at once.
constexpr int servedAtOnce = 16;

// Where the program of `uid` on `display` listens, found as its user would: in the user's own
// runtime directory when there is one, else in a folder of the user's in /tmp.
std::string instanceSocket(uid_t uid, const std::string& user, const std::string& display) {
    const std::string runtime = "/run/user/" + std::to_string(uid);
    struct stat st {};
    const bool own = ::lstat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                     st.st_uid == uid && (st.st_mode & 077) == 0;
    std::string name = display;
    std::replace(name.begin(), name.end(), ':', '_');
    return (own ? runtime : "/tmp/sketchveil-" + std::to_string(uid)) + "/sketchveil-" + user +
           "-" + name;
}

// A connection to a local socket that sends nothing, as a stuck client of the same user would
// hold it.
class IdleConnection {
public:
    explicit IdleConnection(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        connected_ =
            fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~IdleConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;
    bool connected() const { return connected_; }

private:
    int fd_;
    bool connected_ = false;
};

class InstanceTest : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080); }
    static void TearDownTestSuite() { stopSession(); }

    bool toolbarIs(int w, int h) {
        return eventually([&] {
            const auto t = programWindow("Sketchveil toolbar");
            return t && t->geometry.w == w && t->geometry.h == h;
        });
    }

    struct Ended {
        std::optional<int> status;  // as waitpid gives it; none while it still runs
        std::string log;
        bool settingsTouched = true;
    };
    // Starts the program once more, as the running one was started (display, runtime directory)
    // but with a settings folder of its own and `args`, with the changes in `changes`, and
    // waits for it to end.
    Ended startAgain(const std::vector<std::string>& args = {}, const EnvChanges& changes = {}) {
        TempDir config("sketchveil-second"), logs("sketchveil-second-log");
        EnvChanges env = program().env();
        env["XDG_CONFIG_HOME"] = config.path();
        for (const auto& [name, value] : changes)
            env[name] = value;
        const std::string log = logs.path() + "/sketchveil.log";
        std::vector<std::string> argv{SKETCHVEIL_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        Process second(argv, {env, log, -1, {}});
        Ended ended;
        if (eventually([&] { return !second.running(); }, 20s)) ended.status = second.status();
        ended.log = readFile(log);
        ended.settingsTouched = !std::filesystem::is_empty(config.path());
        return ended;
    }

    static bool exitedWithZero(const std::optional<int>& status) { return exitedWith(status, 0); }
    static bool exitedWith(const std::optional<int>& status, int code) {
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
    }
    std::string socketPath() {
        return instanceSocket(geteuid(), getpwuid(geteuid())->pw_name, session().display());
    }
    std::string alreadyRunning(const std::string& display) {
        return "sketchveil: already running on display " + display +
               "; showing its toolbar and ink\n";
    }
    // The program's own lines of a log, without what the libraries under it say (Qt notes a
    // missing runtime directory on its own).
    static std::string ownLines(const std::string& log) {
        std::string own;
        std::size_t from = 0;
        while (from < log.size()) {
            const std::size_t end = std::min(log.find('\n', from), log.size());
            if (log.compare(from, 11, "sketchveil:") == 0)
                own += log.substr(from, end - from) + '\n';
            from = end + 1;
        }
        return own;
    }
    static std::string outcome(const Ended& e) {
        return "status " + (e.status ? std::to_string(*e.status) : "none (still running)") +
               "; output: " + e.log;
    }

    // `sketchveil --action id`, which must end with 0 and say nothing.
    ::testing::AssertionResult action(const std::string& id, const EnvChanges& changes = {}) {
        const Ended e = startAgain({"--action", id}, changes);
        if (exitedWithZero(e.status) && e.log.empty() && !e.settingsTouched)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "--action " << id << ": " << outcome(e);
    }
};

TEST_F(InstanceTest, SecondStartBringsBackTheTuckedToolbarAndHiddenInkAndEnds) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(toolbarIs(barWidth, barHeight));
    const std::vector<Pt> along = path({400, 500}, {1000, 560}, 100);
    x().drag(path({400, 500}, {1000, 560}));
    x().moveTo(rest);
    ASSERT_TRUE(inkEventually(along, 1));

    x().ctrlShift(XK_t);
    ASSERT_TRUE(toolbarIs(pillPanel, pillPanel)) << "Ctrl+Shift+T did not tuck the toolbar away";
    x().ctrlShift(XK_d);
    ASSERT_TRUE(eventually([&] { return x().viewableOverlays().empty(); }))
        << "Ctrl+Shift+D did not hide the ink: " << describe(x().overlays());

    const Ended second = startAgain();
    EXPECT_TRUE(exitedWithZero(second.status))
        << "status " << (second.status ? std::to_string(*second.status) : "none (still running)")
        << "; output: " << second.log;
    EXPECT_EQ(second.log, "sketchveil: already running on display " + session().display() +
                              "; showing its toolbar and ink\n");
    EXPECT_FALSE(second.settingsTouched) << "the second start read or wrote settings";

    EXPECT_TRUE(toolbarIs(barWidth, barHeight)) << "the toolbar stayed tucked away";
    EXPECT_TRUE(program().waitForOverlays({x().screenRect()}))
        << "overlays: " << describe(x().overlays());
    EXPECT_TRUE(inkEventually(along, 1)) << "the ink did not come back";
    EXPECT_TRUE(eventually([&] {
        return program().settings().value("collapsed") == QJsonValue(false);
    })) << "settings file: "
        << readFile(program().settingsPath());
    EXPECT_TRUE(program().running());
}

TEST_F(InstanceTest, StartAfterTheFirstWasKilledComesUp) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::shared_ptr<TempDir> runtime = program().runtime();
    ::kill(program().pid(), SIGKILL);
    ASSERT_TRUE(program().waitForExit(10s));
    // What the killed program left: the socket a second start would look for.
    ASSERT_TRUE(std::filesystem::is_socket(socketPath()))
        << "the killed program left no socket to trip over at " << socketPath();
    program_.reset();

    ASSERT_NO_FATAL_FAILURE(launch({}, {}, runtime));
    EXPECT_TRUE(program().running());
    // And it is the one a further start finds.
    const Ended again = startAgain();
    EXPECT_TRUE(exitedWithZero(again.status)) << again.log;
    EXPECT_TRUE(program().running());
}

TEST_F(InstanceTest, AnotherDisplayGetsAProgramOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(launch());
    XSession other(1024, 768);
    // The same user and runtime directory; only the display differs.
    Sketchveil second(other, {}, program().runtime());
    EXPECT_TRUE(second.waitForOverlays({{0, 0, 1024, 768}}))
        << "overlays on " << other.display() << ": " << describe(other.x().overlays())
        << "; output: " << second.log();
    EXPECT_TRUE(second.running());
    EXPECT_TRUE(program().running());
}

// The other spellings of the running program's display name the same program: each start
// only shows the running one's toolbar and ink.
TEST_F(InstanceTest, EverySpellingOfTheDisplayFindsTheRunningProgram) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::string display = session().display();
    ASSERT_EQ(display.rfind(':', 0), 0u) << display;
    for (const std::string& spelling : {"unix" + display, display + ".0"}) {
        SCOPED_TRACE(spelling);
        const Ended second = startAgain({}, {{"DISPLAY", spelling}});
        EXPECT_TRUE(exitedWithZero(second.status)) << outcome(second);
        EXPECT_EQ(second.log, "sketchveil: already running on display " + spelling +
                                  "; showing its toolbar and ink\n");
    }
    EXPECT_EQ(x().viewableOverlays().size(), 1u) << describe(x().overlays());
}

TEST_F(InstanceTest, ActionToggleOverlayHidesAndShowsTheInk) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<Pt> along = path({400, 500}, {1000, 560}, 100);
    x().drag(path({400, 500}, {1000, 560}));
    x().moveTo(rest);
    ASSERT_TRUE(inkEventually(along, 1));

    ASSERT_TRUE(action("toggleOverlay"));
    EXPECT_TRUE(desktopEventually(along, 3)) << "--action toggleOverlay did not hide the ink";
    // Another spelling of the display reaches the same program.
    ASSERT_TRUE(action("toggleOverlay", {{"DISPLAY", session().display() + ".0"}}));
    EXPECT_TRUE(inkEventually(along, 1)) << "--action toggleOverlay did not show the ink again";
}

TEST_F(InstanceTest, ActionPenAfterActionBoxMakesTheNextDragAPenStroke) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(action("box"));
    x().drag(path({400, 300}, {800, 600}, 20));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually({{600, 300}, {400, 450}, {800, 450}, {600, 600}}, 0))
        << "--action box did not make the drag a box";
    EXPECT_TRUE(desktopEventually({{600, 450}}, 100)) << "the box is not hollow";

    ASSERT_TRUE(action("pen"));
    x().drag(path({1000, 300}, {1400, 600}, 20));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({1040, 330}, {1360, 570}, 40), 2))
        << "--action pen did not make the drag a pen stroke";
    EXPECT_TRUE(desktopEventually({{1000, 600}, {1400, 300}}, 3)) << "the drag drew a shape";
}

TEST_F(InstanceTest, ActionQuitEndsTheProgramWithItsSettingsIntact) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // A change that is saved at once: the file must hold it after the quit.
    ASSERT_TRUE(action("sizeUp"));
    ASSERT_TRUE(eventually([&] { return program().settings().value("size") == QJsonValue(11); }))
        << readFile(program().settingsPath());
    const std::string before = readFile(program().settingsPath());

    ASSERT_TRUE(action("quit"));
    const std::optional<int> status = program().waitForExit(20s);
    EXPECT_TRUE(exitedWithZero(status)) << "status " << (status ? *status : -1);
    EXPECT_EQ(readFile(program().settingsPath()), before);
    EXPECT_FALSE(std::filesystem::exists(program().settingsPath() + ".bad"));
    // Gone: a further action finds nothing to run it.
    const Ended after = startAgain({"--action", "pen"});
    EXPECT_TRUE(exitedWith(after.status, 3)) << outcome(after);
}

// Each way --action can fail ends with its own status and one line, and leaves the running
// program as it was.
TEST_F(InstanceTest, ActionErrorsEachHaveTheirStatus) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const struct {
        const char* name;
        std::string id;
        EnvChanges env;
        int status;
        std::string says;
    } rows[] = {
        {"an unknown id", "paint", {}, 2, "unknown action \"paint\""},
        {"nothing runs on the display",
         "pen",
         {{"DISPLAY", "nothing-runs-here:0"}},
         3,
         "not running on display"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Ended e = startAgain({"--action", r.id}, r.env);
        EXPECT_TRUE(exitedWith(e.status, r.status)) << outcome(e);
        EXPECT_NE(e.log.find(r.says), std::string::npos) << e.log;
        EXPECT_EQ(std::count(e.log.begin(), e.log.end(), '\n'), 1) << e.log;
        EXPECT_FALSE(e.settingsTouched);
    }
    EXPECT_TRUE(program().running());
    EXPECT_EQ(x().viewableOverlays().size(), 1u) << "a second program came up";
}

// A start from a terminal or another session may have another runtime directory, or none: it
// still finds the running program.
TEST_F(InstanceTest, StartsWithAnotherRuntimeDirectoryFindTheRunningProgram) {
    ASSERT_NO_FATAL_FAILURE(launch());
    TempDir otherRuntime("sketchveil-other-runtime");
    const struct {
        const char* name;
        EnvChanges env;
    } rows[] = {
        {"another runtime directory", {{"XDG_RUNTIME_DIR", otherRuntime.path()}}},
        {"a runtime directory that is not there",
         {{"XDG_RUNTIME_DIR", otherRuntime.path() + "/missing"}}},
        {"no runtime directory", {{"XDG_RUNTIME_DIR", std::nullopt}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Ended second = startAgain({}, r.env);
        EXPECT_TRUE(exitedWithZero(second.status)) << outcome(second);
        EXPECT_EQ(ownLines(second.log), alreadyRunning(session().display()));
        EXPECT_TRUE(action("show", r.env));
    }
    EXPECT_EQ(x().viewableOverlays().size(), 1u) << "a second program came up";
    EXPECT_TRUE(program().running());
}

// Another process of the same user holds as many connections as the program serves at once,
// and sends nothing: the program lets them go, and meanwhile neither an action nor a start is
// locked out, nor does a start become a second program.
TEST_F(InstanceTest, IdleConnectionsOfAnotherProcessLockNobodyOut) {
    ASSERT_NO_FATAL_FAILURE(launch());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "an action" : "a start");
        std::vector<std::unique_ptr<IdleConnection>> idle;
        for (int i = 0; i < servedAtOnce; ++i) {
            idle.push_back(std::make_unique<IdleConnection>(socketPath()));
            ASSERT_TRUE(idle.back()->connected()) << socketPath();
        }
        if (round == 1) {
            EXPECT_TRUE(action("show"));
        } else {
            const Ended second = startAgain();
            EXPECT_TRUE(exitedWithZero(second.status)) << outcome(second);
            EXPECT_EQ(second.log, alreadyRunning(session().display()));
        }
    }
    EXPECT_EQ(x().viewableOverlays().size(), 1u) << "a second program came up";
    EXPECT_TRUE(program().running());
    // And the first program is still the one a further action reaches.
    EXPECT_TRUE(action("show"));
}

// A program that does not answer (here stopped) is still running: a later start says so and
// ends instead of becoming a second program, and once it goes on it is found again.
TEST_F(InstanceTest, AStartWhileTheProgramDoesNotAnswerSaysSoAndStartsNoSecond) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const pid_t first = program().pid();
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } goOn{first};

    const Ended second = startAgain();
    EXPECT_TRUE(exitedWith(second.status, 4)) << outcome(second);
    EXPECT_EQ(second.log, "sketchveil: already running on display " + session().display() +
                              ", but it did not answer within 5 seconds; not starting another\n");
    const Ended act = startAgain({"--action", "pen"});
    EXPECT_TRUE(exitedWith(act.status, 4)) << outcome(act);
    EXPECT_EQ(act.log, "sketchveil: the Sketchveil on display " + session().display() +
                           " did not answer within 5 seconds\n");
    EXPECT_EQ(x().viewableOverlays().size(), 1u) << "a second program came up";

    ASSERT_EQ(::kill(first, SIGCONT), 0);
    const Ended again = startAgain();
    EXPECT_TRUE(exitedWithZero(again.status)) << outcome(again);
    EXPECT_EQ(again.log, alreadyRunning(session().display()));
    EXPECT_TRUE(program().running());
}

}  // namespace
}  // namespace sv::e2e
