// Large and odd settings files. Each either decodes by the usual rules or counts as undecodable,
// in which case loading gives the defaults; a file that is not used exactly as it is (undecodable,
// too large, or with members left out) is left alone by loading and the first save keeps it as
// settings.json.bad. None may crash or hang: a watchdog names the case that never finishes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "reliability/child_process.h"
#include "shortcuts/settings.h"
#include "support/temp_config.h"

namespace sv {
namespace {

using namespace std::chrono_literals;

// Ends the whole test program with the name of the case when it runs for minutes; every case
// here takes well under a second.
class Watchdog {
public:
    explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { watch(); }) {}
    // The flag is set under the mutex, and the lock is released before join, because the watching
    // thread needs the mutex to return from its wait. Without the join, destroying a running
    // std::thread would terminate the program.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        // The condition is checked before the first wait as well, so a case that finishes before
        // this thread gets here is not missed, and a spurious wake-up does not count as the end.
        if (!wake_.wait_for(lock, 300s, [this] { return done_; })) {
            std::fprintf(stderr, "hang: \"%s\" still running after 300 s\n", what_.c_str());
            // A stuck call on the main thread cannot be interrupted from here, so the whole
            // process goes down once the name is printed.
            std::abort();
        }
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Declared last, so the text, mutex, condition variable and flag that watch uses are
    // constructed before the thread starts.
    std::thread thread_;
};

// What Settings::decode must do with a file. With "either", only the presence of a value is left
// unchecked; the rest of the test still follows from what decode returned.
enum class Outcome { decodes, undecodable, either };

// One case of the table. The contents come from a function, so the files of several megabytes are
// built one at a time when their case runs and not all held at once.
struct OddFile {
    const char* name;
    std::function<QByteArray()> bytes;
    Outcome outcome;
    std::function<void(const Settings&)> check = nullptr;  // on the decoded value, if it decodes
};

QByteArray repeated(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

// Puts the nesting inside a member named "extra": nested("[", "]", 2) gives {"extra":[[]]}.
QByteArray nested(const char* open, const char* close, int depth) {
    return "{\"extra\":" + repeated(open, depth) + repeated(close, depth) + "}";
}

QByteArray randomBytes(int size) {
    // The seed is fixed and the standard defines this generator's output, so each run tests the
    // same bytes and a failure can be repeated.
    std::mt19937 random(20240611);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(random() & 0xFF);
    return out;
}

const OddFile oddFiles[] = {
    // Several megabytes.
    {"5 MB palette",
     [] { return "{\"palette\":[" + repeated("\"#FF3B30\",", 499999) + "\"#000000\"]}"; },
     Outcome::decodes,
     [](const Settings& s) { EXPECT_EQ(s.palette.size(), Settings::maxPaletteEntries); }},
    {"8 MB colour text", [] { return "{\"color\":\"" + repeated("A", 8 << 20) + "\"}"; },
     Outcome::decodes, [](const Settings& s) { EXPECT_EQ(s.color, Settings().color); }},
    {"4 MB of white space around an object",
     [] { return repeated(" \n\t\r", 1 << 19) + "{\"size\":5}" + repeated(" \n", 1 << 20); },
     Outcome::decodes, [](const Settings& s) { EXPECT_EQ(s.size, 5); }},
    {"100k shortcuts",
     [] {
         QByteArray b = "{\"hotkeys\":{";
         for (int i = 0; i < 100000; ++i)
             b += "\"id" + QByteArray::number(i) + "\":\"Ctrl+" + "A\",";
         return b + "\"pen\":\"Alt+P\"}}";
     },
     Outcome::decodes,
     [](const Settings& s) {
         EXPECT_EQ(s.hotkeys.size(),
                   Settings::maxUnknownHotkeys + Settings::defaultHotkeys().size());
         EXPECT_EQ(s.hotkeys.at("pen"), "Alt+P");
     }},
    {"4 MB of random bytes", [] { return randomBytes(4 << 20); }, Outcome::undecodable},
    {"a megabyte of NUL bytes", [] { return QByteArray(1 << 20, '\0'); }, Outcome::undecodable},

    // Deep nesting: valid JSON, but a reader may refuse depth like this.
    {"100k nested arrays in an unknown member", [] { return nested("[", "]", 100000); },
     Outcome::either},
    {"100k nested objects in an unknown member", [] { return nested("{\"a\":", "}", 100000); },
     Outcome::either},
    {"100k unclosed arrays", [] { return repeated("[", 100000); }, Outcome::undecodable},
    {"100k nested arrays as the palette",
     [] { return "{\"palette\":" + repeated("[", 100000) + repeated("]", 100000) + "}"; },
     Outcome::undecodable},

    // Numbers beyond a double.
    {"size 1e400", [] { return QByteArray(R"({"size":1e400})"); }, Outcome::undecodable},
    {"size -1e400", [] { return QByteArray(R"({"size":-1e400})"); }, Outcome::undecodable},
    {"floatX 1e309 (1e308 times 10)", [] { return QByteArray(R"({"floatX":1e309})"); },
     Outcome::undecodable},
    {"floatY written as 1e308*10", [] { return QByteArray(R"({"floatY":1e308*10})"); },
     Outcome::undecodable},
    {"size with 100k digits", [] { return "{\"size\":" + repeated("9", 100000) + "}"; },
     Outcome::undecodable},
    {"largest double", [] { return QByteArray(R"({"floatY":1.7976931348623157e308})"); },
     Outcome::decodes, [](const Settings& s) { EXPECT_EQ(s.floatY, 1.7976931348623157e308); }},
    {"size 1e-400", [] { return QByteArray(R"({"size":1e-400})"); }, Outcome::either,
     [](const Settings& s) { EXPECT_EQ(s.size, 3); }},

    // Invalid UTF-8 inside strings.
    {"lone continuation byte", [] { return QByteArray("{\"color\":\"#\x80\"}"); },
     Outcome::undecodable},
    {"byte FF", [] { return QByteArray("{\"color\":\"\xFF\"}"); }, Outcome::undecodable},
    {"overlong slash", [] { return QByteArray("{\"color\":\"\xC0\xAF\"}"); }, Outcome::undecodable},
    {"encoded surrogate", [] { return QByteArray("{\"hotkeys\":{\"pen\":\"\xED\xA0\x80\"}}"); },
     Outcome::undecodable},
    {"truncated sequence at the end", [] { return QByteArray("{\"dockSide\":\"\xE2\x82\"}"); },
     Outcome::undecodable},
    {"invalid UTF-8 in a key", [] { return QByteArray("{\"\xC3\x28\":1}"); }, Outcome::undecodable},

    // NUL bytes.
    {"NUL inside a string", [] { return QByteArray("{\"color\":\"#FF\0FF\"}", 17); },
     Outcome::either},
    {"NUL after the object", [] { return QByteArray("{\"size\":5}\0", 11); }, Outcome::undecodable},
    {"NUL before the object", [] { return QByteArray("\0{\"size\":5}", 11); },
     Outcome::undecodable},
    {"escaped NUL in a string", [] { return QByteArray(R"({"hotkeys":{"pen":"Ctrl+\u0000P"}})"); },
     Outcome::decodes,
     [](const Settings& s) { EXPECT_EQ(s.hotkeys.at("pen"), std::string("Ctrl+\0P", 7)); }},
    // A colour with a NUL in it is no colour: the default ink, not black.
    {"escaped NUL in the colour", [] { return QByteArray(R"({"color":"#FF\u0000FF"})"); },
     Outcome::decodes, [](const Settings& s) { EXPECT_EQ(s.color, Settings().color); }},

    // Duplicate keys: one of the two counts, whichever the reader picks.
    {"duplicate size", [] { return QByteArray(R"({"size":5,"size":11})"); }, Outcome::decodes,
     [](const Settings& s) { EXPECT_TRUE(s.size == 5 || s.size == 11) << s.size; }},
    {"duplicate shortcut",
     [] { return QByteArray(R"({"hotkeys":{"pen":"Alt+1","pen":"Alt+2"}})"); }, Outcome::decodes,
     [](const Settings& s) {
         EXPECT_TRUE(s.hotkeys.at("pen") == "Alt+1" || s.hotkeys.at("pen") == "Alt+2");
     }},
    {"duplicate key of another type", [] { return QByteArray(R"({"size":5,"size":"big"})"); },
     Outcome::either, [](const Settings& s) { EXPECT_TRUE(s.size == 5 || s.size == 8); }},

    // Byte-order marks.
    {"UTF-8 BOM", [] { return QByteArray("\xEF\xBB\xBF{\"size\":5}"); }, Outcome::either,
     [](const Settings& s) { EXPECT_EQ(s.size, 5); }},
    {"two UTF-8 BOMs", [] { return QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF{\"size\":5}"); },
     Outcome::either, [](const Settings& s) { EXPECT_EQ(s.size, 5); }},
    {"UTF-16 BOM and text", [] { return QByteArray("\xFF\xFE{\0\"\0}\0", 8); },
     Outcome::undecodable},

    // Nearly nothing.
    {"empty file", [] { return QByteArray(); }, Outcome::undecodable},
    {"only white space", [] { return QByteArray(" \n\t "); }, Outcome::undecodable},
    {"truncated object", [] { return QByteArray(R"({"size":5,"color":"#FF)"); },
     Outcome::undecodable},
};

// Takes each file through decode, load and save. The direct decode serves as the reference: it
// tells what load has to return and whether the first save has to leave a .bad file beside the new
// settings.
TEST(SettingsOddFiles, DecodeByTheRulesOrAreKeptAsBad) {
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.name);
        // Made before the other objects of the round and so destroyed after them, which puts their
        // cleanup under the same time limit. Each case gets a fresh 300 seconds.
        Watchdog watchdog(odd.name);
        test::TempConfig config;
        const QByteArray bytes = odd.bytes();
        config.write(config.settingsPath(), bytes);

        std::vector<std::string> problems;
        // This call works on the bytes in memory, so a file over maxFileSize can decode here and
        // still load as the defaults.
        const auto decoded = Settings::decode(bytes, &problems);
        // A file larger than any the program writes is not read at all.
        const bool read = bytes.size() <= SettingsFile::maxFileSize;
        // Any one of the three is enough: no value at all, a value with problems noted, or a file
        // over the size limit, even if its bytes decode without a problem.
        const bool keptAsBad = !decoded || !problems.empty() || !read;
        if (odd.outcome != Outcome::either) {
            EXPECT_EQ(decoded.has_value(), odd.outcome == Outcome::decodes);
        }
        if (decoded && odd.check) odd.check(*decoded);

        SettingsFile file;
        Settings s = file.load();
        // An undecodable file and one too large to be read both have to give exactly a default
        // Settings.
        EXPECT_EQ(s, read ? decoded.value_or(Settings{}) : Settings{});
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both byte arrays on a failure,
        // and some are megabytes long.
        EXPECT_TRUE(config.read(config.settingsPath()) == bytes) << "changed by loading";

        // None of the odd files holds the size 16, so finding it afterwards shows that the save
        // really replaced the contents.
        s.size = 16;
        ASSERT_TRUE(file.save(s));
        // decode returns an optional, and an empty one never equals a value, so a saved file that
        // cannot be decoded fails here too.
        EXPECT_EQ(Settings::decode(config.read(config.settingsPath())), s);
        if (!keptAsBad) {
            EXPECT_FALSE(QFileInfo::exists(config.settingsPath() + ".bad"));
        } else {
            // The kept copy must match the original byte for byte, including NUL bytes and invalid
            // text.
            EXPECT_TRUE(config.read(config.settingsPath() + ".bad") == bytes)
                << "not kept as settings.json.bad";
        }
    }
}

// Files that are not regular files could block a reader for good or feed it without end, so a
// helper process loads them, given half a minute (far more than a load takes) and half a gigabyte.
TEST(SettingsOddFiles, SpecialFilesNeitherHangNorCrashTheLoad) {
    // A way to put something other than a regular file at the settings path; make returns whether
    // the system call succeeded.
    struct Special {
        const char* name;
        std::function<bool(const std::string& path)> make;
    } const specials[] = {
        {"named pipe without a writer",
         [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"link to an endless device",
         [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }},
        {"link to itself", [](const std::string& p) { return symlink(p.c_str(), p.c_str()) == 0; }},
        {"dangling link",
         [](const std::string& p) { return symlink((p + ".gone").c_str(), p.c_str()) == 0; }},
    };
    for (const Special& special : specials) {
        SCOPED_TRACE(special.name);
        test::TempConfig config;
        const std::string path = config.settingsPath().toStdString();
        // mkfifo and symlink both fail on a name that exists. Writing the file and removing it
        // again leaves its folder in place with the name free.
        config.write(config.settingsPath(), "");
        QFile::remove(config.settingsPath());
        ASSERT_TRUE(special.make(path));

        test::ChildProcess loader({SETTINGS_SAVER, "load", path});
        ASSERT_TRUE(loader.started());
        // The limit is in KiB: 512 * 1024 is 524288 KiB, or 512 MB. Running out of time, passing
        // the limit and the end of output all give an empty result, which fails the comparison
        // with "defaults" below.
        const auto result = loader.readLine(30s, 512 * 1024);
        const std::size_t peakKiB = loader.peakResidentKiB();
        // A helper that is still stuck is killed after these ten seconds and the status is empty,
        // so the check below fails instead of the test hanging.
        const auto status = loader.wait(10s);
        EXPECT_EQ(result, "defaults")
            << "the load did not finish; it reached " << peakKiB / 1024 << " MB";
        // The status is tested first because the macros need a real wait status; a helper ended by
        // a signal fails at WIFEXITED.
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
}

}  // namespace
}  // namespace sv
