// One program per display: a second start on the same display brings the running program's
// toolbar and ink back and ends; a program killed outright does not block the next start; another
// display gets a program of its own.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

// The toolbar's panel: the vertical bar docked left, or the tucked-away pill.
constexpr int barWidth = 140, barHeight = 910, pillPanel = 82;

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
    // but with a settings folder of its own, and waits for it to end.
    Ended startAgain() {
        TempDir config("sketchveil-second"), logs("sketchveil-second-log");
        EnvChanges env = program().env();
        env["XDG_CONFIG_HOME"] = config.path();
        const std::string log = logs.path() + "/sketchveil.log";
        Process second({SKETCHVEIL_EXE}, {env, log, -1, {}});
        Ended ended;
        if (eventually([&] { return !second.running(); }, 20s)) ended.status = second.status();
        ended.log = readFile(log);
        ended.settingsTouched = !std::filesystem::is_empty(config.path());
        return ended;
    }

    static bool exitedWithZero(const std::optional<int>& status) {
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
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
    const auto sockets = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(runtime->path()))
            n += entry.is_socket() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(sockets(), 1) << "the killed program left no socket to trip over";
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

}  // namespace
}  // namespace sv::e2e
