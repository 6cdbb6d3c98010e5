// A process killed at any moment of a save leaves the settings file whole: always one of the two
// texts the helper writes in turn, never empty, truncated or a mix.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "reliability/child_process.h"
#include "reliability/saver_values.h"
#include "support/temp_config.h"

namespace sv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

TEST(SettingsUnderKill, FileIsWholeAfterEverySigkill) {
    test::TempConfig config;
    const QString path = config.settingsPath();
    const std::vector<std::string> saverCommand{SETTINGS_SAVER, "save", path.toStdString()};
    const std::map<std::string, QByteArray> texts{{"short", *test::shortSaverSettings().encode()},
                                                  {"long", *test::longSaverSettings().encode()}};
    ASSERT_TRUE(SettingsFile(path).save(test::shortSaverSettings()));

    // How long each kind of save takes on this machine (sanitizers make them many times
    // slower): the time from the report of one save to the report of the next.
    std::map<std::string, Micros> saveTime{{"short", Micros{}}, {"long", Micros{}}};
    {
        test::ChildProcess saver(saverCommand);
        ASSERT_EQ(saver.readLine(60s), "short");
        auto last = Clock::now();
        for (int i = 0; i < 20; ++i) {
            const auto kind = saver.readLine(60s);
            ASSERT_TRUE(kind && texts.count(*kind));
            const auto now = Clock::now();
            saveTime[*kind] += std::chrono::duration_cast<Micros>(now - last) / 10;
            last = now;
        }
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed) + "; a short save takes " +
                 std::to_string(saveTime["short"].count()) + " us, a long one " +
                 std::to_string(saveTime["long"].count()) + " us");
    std::mt19937 random(seed);

    std::map<std::string, int> seen;
    for (int round = 0; round < 200; ++round) {
        // Every other round waits for a long save to finish and kills somewhere in the short one
        // that follows, the others the other way round, so the kills land inside both kinds of
        // write and on either side of their renames.
        const std::string after = round % 2 ? "long" : "short";
        const std::string next = round % 2 ? "short" : "long";
        std::uniform_int_distribution<long> delay(0, saveTime[next].count() * 3 / 2 + 20);

        test::ChildProcess saver(saverCommand);
        ASSERT_TRUE(saver.started());
        std::optional<std::string> line;
        for (int i = 0; i < 3 && line != after; ++i)
            line = saver.readLine(60s);
        ASSERT_EQ(line, after) << "round " << round;
        std::this_thread::sleep_for(Micros(delay(random)));
        saver.signal(SIGKILL);
        const auto status = saver.wait(60s);
        ASSERT_TRUE(status && WIFSIGNALED(*status))
            << "round " << round << ": the helper stopped by itself";

        const QByteArray text = config.read(path);
        ASSERT_FALSE(text.isEmpty()) << "round " << round;
        ASSERT_TRUE(Settings::decode(text)) << "round " << round << ": " << text.size() << " bytes";
        if (text == texts.at("short")) {
            ++seen["short"];
        } else if (text == texts.at("long")) {
            ++seen["long"];
        } else {
            FAIL() << "round " << round << ": " << text.size() << " bytes, neither saved text";
        }
    }
    // Both texts were there at some kill, so the kills did land between different saves.
    EXPECT_GT(seen["short"], 0);
    EXPECT_GT(seen["long"], 0);

    // A kill between the save's naming of its temporary file and the rename leaves that file
    // behind (".settings.json.sketchveil-save-XXXXXX"); that window is tiny, so it is counted and
    // shown here, not failed on.
    QStringList strays = QDir(config.home() + "/Sketchveil")
                             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    strays.removeOne("settings.json");
    std::printf("200 kills: %d found the short text, %d the long one; %lld stray files %s\n",
                seen["short"], seen["long"], static_cast<long long>(strays.size()),
                qPrintable(strays.join(' ')));
}

}  // namespace
}  // namespace sv
