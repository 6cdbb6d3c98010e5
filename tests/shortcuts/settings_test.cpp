#include "shortcuts/settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>

#include "support/temp_config.h"

namespace sv {
namespace {

// Every action of the table has a default key.
const std::size_t keyed = Settings::defaultHotkeys().size();

TEST(SettingsDecode, DefaultsAndMerge) {
    const auto s = Settings::decode(R"({"color":"#00FF00"})");
    ASSERT_TRUE(s);
    Settings expected;
    expected.color = "#00FF00";
    EXPECT_EQ(*s, expected);
    EXPECT_EQ(s->hotkeys.size(), keyed);

    const auto cleared = Settings::decode(R"({"hotkeys":{"undo":""}})");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->hotkeys.size(), keyed);
    EXPECT_EQ(cleared->hotkeys.at("undo"), "");

    const auto extra = Settings::decode(R"({"hotkeys":{"pen":"Alt+P","spotlight":"Ctrl+L"}})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->hotkeys.size(), keyed + 1);
    EXPECT_EQ(extra->hotkeys.at("pen"), "Alt+P");
    EXPECT_EQ(extra->hotkeys.at("spotlight"), "Ctrl+L");
    EXPECT_EQ(extra->hotkeys.at("undo"), "Ctrl+Shift+Z");

    EXPECT_EQ(Settings::decode(R"({"hotkeys":{}})")->hotkeys, Settings::defaultHotkeys());
}

TEST(SettingsDecode, NullKeepsTheDefaultAndUnknownOrMiscasedKeysAreIgnored) {
    const auto s =
        Settings::decode(R"({"size":null,"dockSide":"Top","Color":"#123456","extra":[1,2]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 8.0);
    EXPECT_EQ(s->dockSide, "Top");
    EXPECT_EQ(s->color, "#FF3B30");
}

TEST(SettingsDecode, AcceptsEveryFieldOfItsType) {
    const auto s =
        Settings::decode(R"({"palette":["#000001"],"color":"#ABCDEF","size":11,"dockSide":"Float",
        "collapsed":true,"floatX":-12.5,"floatY":3e2,"hotkeys":{"pen":"Ctrl+\u0050"},
        "desktopBindingsOffered":true})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->palette, std::vector<std::string>{"#000001"});
    EXPECT_EQ(s->color, "#ABCDEF");
    EXPECT_EQ(s->size, 11.0);
    EXPECT_EQ(s->dockSide, "Float");
    EXPECT_TRUE(s->collapsed);
    EXPECT_EQ(s->floatX, -12.5);
    EXPECT_EQ(s->floatY, 300.0);
    EXPECT_EQ(s->hotkeys.at("pen"), "Ctrl+P");
    EXPECT_TRUE(s->desktopBindingsOffered);
}

// One unusable member must not cost the user every other setting: it keeps its default, the
// rest of the file is taken, and the problem names the member.
TEST(SettingsDecode, UnusableMemberKeepsItsDefaultAndTheRestIsTaken) {
    const struct {
        const char* member;
        const char* json;
    } cases[] = {
        {"size", R"("size":"eleven")"},
        {"palette", R"("palette":"#FF0000")"},
        {"color", R"("color":1)"},
        {"collapsed", R"("collapsed":0)"},
        {"floatX", R"("floatX":true)"},
        {"floatY", R"("floatY":"200")"},
        {"hotkeys", R"("hotkeys":["pen"])"},
        {"desktopBindingsOffered", R"("desktopBindingsOffered":"yes")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        const auto s = Settings::decode(
            QByteArray(R"({"dockSide":"Top","hotkeys":{"undo":"Alt+U"},)") + c.json + "}",
            &problems);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->dockSide, "Top");
        if (std::string(c.member) != "hotkeys") {
            EXPECT_EQ(s->hotkeys.at("undo"), "Alt+U");
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find('"' + std::string(c.member) + '"'), std::string::npos)
            << problems[0];
        Settings expected;
        expected.dockSide = s->dockSide;
        expected.hotkeys = s->hotkeys;
        EXPECT_EQ(*s, expected);
    }

    // Inside a list or a map only the unusable entry goes.
    std::vector<std::string> problems;
    const auto s = Settings::decode(
        R"({"palette":["#FF0000",1,null,"#00FF00"],"hotkeys":{"pen":1,"undo":"Alt+U"}})",
        &problems);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->palette, (std::vector<std::string>{"#FF0000", "#00FF00"}));
    EXPECT_EQ(s->hotkeys.at("pen"), "Ctrl+Shift+1");
    EXPECT_EQ(s->hotkeys.at("undo"), "Alt+U");
    EXPECT_EQ(problems.size(), 2u);
}

TEST(SettingsDecode, OnlyAnObjectDecodes) {
    for (const char* text : {"[]", R"("text")", "42", "null", "", "{", "{\"size\":5,"}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(Settings::decode(text, &problems)) << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }
}

TEST(SettingsDecode, SizeComesToTheNearestOfferedStep) {
    const struct {
        const char* json;
        double size;
        bool reported;
    } cases[] = {
        {"-5", 3, true},      {"0", 3, true},     {"1e6", 24, true},   {"10", 11, true},
        {"9.5", 8, true},     {"8", 8, false},    {"24.0", 24, false}, {"null", 8, false},
        {"\"big\"", 8, true}, {"1000", 24, true}, {"1e308", 24, true}, {"-1e308", 3, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const auto s = Settings::decode(QByteArray(R"({"size":)") + c.json + "}", &problems);
        ASSERT_TRUE(s) << c.json;
        EXPECT_EQ(s->size, c.size) << c.json;
        EXPECT_EQ(!problems.empty(), c.reported) << c.json;
    }
}

TEST(SettingsDecode, LaserFadeDelayComesToTheNearestBound) {
    const struct {
        const char* json;
        double seconds;
        const char* says;  // in the problem line; none for no problem
    } cases[] = {
        {"1.5", 1.5, nullptr},
        {"0.2", 0.2, nullptr},
        {"10", 10, nullptr},
        {"3.25", 3.25, nullptr},
        {"null", 1.5, nullptr},
        {"0", 0.2, "\"laserFadeSeconds\" 0 is not between 0.2 and 10; using 0.2"},
        {"-4", 0.2, "using 0.2"},
        {"0.19", 0.2, "using 0.2"},
        {"10.5", 10, "using 10"},
        {"1e308", 10, "using 10"},
        {"\"slow\"", 1.5, "laserFadeSeconds"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const auto s =
            Settings::decode(QByteArray(R"({"laserFadeSeconds":)") + c.json + "}", &problems);
        ASSERT_TRUE(s) << c.json;
        EXPECT_EQ(s->laserFadeSeconds, c.seconds) << c.json;
        if (!c.says) {
            EXPECT_TRUE(problems.empty()) << c.json;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.json;
            EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        }
    }
}

// Values of the right type that the program cannot use: each is reported, naming the member,
// and gives what the toolbar can work with.
TEST(SettingsDecode, UnusableValuesOfTheRightTypeAreReportedAndReplaced) {
    const Settings defaults;
    const struct {
        const char* json;
        const char* member;
        std::function<bool(const Settings&)> holds;
    } cases[] = {
        {R"({"palette":[]})", "palette",
         [&](const Settings& s) { return s.palette == defaults.palette; }},
        {R"({"palette":["red","blue"]})", "palette",
         [&](const Settings& s) { return s.palette == defaults.palette; }},
        {R"({"palette":["red","#00FF00"]})", "palette",
         [](const Settings& s) { return s.palette == std::vector<std::string>{"#00FF00"}; }},
        {R"({"color":"red"})", "color",
         [&](const Settings& s) { return s.color == defaults.color; }},
        {R"({"color":"#12345"})", "color",
         [&](const Settings& s) { return s.color == defaults.color; }},
        {R"({"color":""})", "color", [&](const Settings& s) { return s.color == defaults.color; }},
        {R"({"dockSide":"Middle"})", "dockSide",
         [](const Settings& s) { return s.dockSide == "Left"; }},
        {R"({"dockSide":"left"})", "dockSide",
         [](const Settings& s) { return s.dockSide == "Left"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        const auto s = Settings::decode(c.json, &problems);
        ASSERT_TRUE(s);
        EXPECT_TRUE(c.holds(*s));
        ASSERT_FALSE(problems.empty());
        for (const std::string& p : problems)
            EXPECT_NE(p.find('"' + std::string(c.member) + '"'), std::string::npos) << p;
    }
    // What the program writes itself is taken without a word.
    for (const char* json : {R"({"color":"#0a84ff","palette":["#FFFFFF","000000"]})",
                             R"({"dockSide":"Float"})", R"({"dockSide":"Bottom"})"}) {
        std::vector<std::string> problems;
        EXPECT_TRUE(Settings::decode(json, &problems)) << json;
        EXPECT_TRUE(problems.empty()) << json << ": " << problems.front();
    }
}

// "left out 1 entries" reads wrong: a count takes its noun's singular or plural.
TEST(SettingsDecode, CountsTakeTheSingularOrThePlural) {
    const struct {
        QByteArray json;
        const char* says;
    } cases[] = {
        {R"({"palette":["#FF0000",1]})", "left out 1 entry that is not a text"},
        {R"({"palette":["#FF0000",1,2]})", "left out 2 entries that are not texts"},
        {R"({"palette":["#FF0000","red"]})", "left out 1 entry that is not a colour"},
        {R"({"palette":["#FF0000","red","blue"]})", "left out 2 entries that are not colours"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        ASSERT_TRUE(Settings::decode(c.json, &problems));
        ASSERT_EQ(problems.size(), 1u) << c.json.toStdString();
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
}

// A save over a file someone else changed keeps both: the members the program changed since it
// last read or wrote the file, and everything else as the file has it now.
TEST(SettingsMerge, TheProgramsChangesOverTheFilesOwn) {
    Settings base;
    Settings ours = base;
    ours.size = 11;
    ours.hotkeys["undo"] = "Alt+U";
    ours.desktopBindingsOffered = true;
    ours.laserFadeSeconds = 4;
    Settings theirs = base;
    theirs.color = "#00FF00";
    theirs.palette = {"#000001"};
    theirs.hotkeys["pen"] = "Alt+P";
    theirs.hotkeys["undo"] = "Alt+Z";  // both changed it: the program's is the later change

    const Settings merged = Settings::merged(base, ours, theirs);
    EXPECT_EQ(merged.size, 11);
    EXPECT_EQ(merged.color, "#00FF00");
    EXPECT_EQ(merged.palette, std::vector<std::string>{"#000001"});
    EXPECT_EQ(merged.hotkeys.at("pen"), "Alt+P");
    EXPECT_EQ(merged.hotkeys.at("undo"), "Alt+U");
    EXPECT_TRUE(merged.desktopBindingsOffered);
    EXPECT_EQ(merged.laserFadeSeconds, 4);
    EXPECT_EQ(Settings::merged(base, base, theirs), theirs);
}

// A file far larger than any the program writes must not turn into a toolbar of thousands of
// swatches or texts of megabytes: what fits is taken, and the rest is reported.
TEST(SettingsDecode, TakesWhatFitsTheBounds) {
    QByteArray palette = "[";
    for (int i = 0; i < 100000; ++i)
        palette += "\"#" + QByteArray::number(i % 0x1000000, 16).rightJustified(6, '0') + "\",";
    palette += "\"#000000\"]";
    const QByteArray longText = "\"" + QByteArray(int(Settings::maxTextLength) + 1, 'A') + "\"";
    QByteArray hotkeys = "{\"pen\":" + longText;
    for (int i = 0; i < 1000; ++i)
        hotkeys += ",\"id" + QByteArray::number(i) + "\":\"Alt+A\"";
    hotkeys += ",\"undo\":\"Alt+U\"}";

    std::vector<std::string> problems;
    const auto s = Settings::decode(
        "{\"palette\":" + palette + ",\"color\":" + longText + ",\"hotkeys\":" + hotkeys + "}",
        &problems);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->palette.size(), Settings::maxPaletteEntries);
    EXPECT_EQ(s->palette[1], "#000001");
    EXPECT_EQ(s->color, Settings().color);
    EXPECT_EQ(s->hotkeys.at("pen"), "Ctrl+Shift+1");
    EXPECT_EQ(s->hotkeys.at("undo"), "Alt+U");  // a known action after the unknown ones
    EXPECT_EQ(s->hotkeys.size(), keyed + Settings::maxUnknownHotkeys);
    const std::string all = [&] {
        std::string joined;
        for (const auto& p : problems)
            joined += p + '\n';
        return joined;
    }();
    EXPECT_EQ(problems.size(), 4u) << all;
    for (const char* member : {"\"palette\"", "\"color\"", "\"hotkeys\""})
        EXPECT_NE(all.find(member), std::string::npos) << member << "\n" << all;

    // What the bounds leave is stable: saving and reading again changes nothing.
    const auto again = Settings::decode(*s->encode(), &problems);
    EXPECT_EQ(again, s);
}

TEST(SettingsEncode, SortedPrettyAndRoundTrips) {
    Settings s;
    s.color = "#0A84FF";
    s.size = 16;
    s.collapsed = true;
    s.hotkeys["undo"] = "";
    s.desktopBindingsOffered = true;
    s.laserFadeSeconds = 2.75;
    const auto bytes = s.encode();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("\n    \"collapsed\": true"));
    const QJsonObject o = QJsonDocument::fromJson(*bytes).object();
    EXPECT_EQ(o.keys(),
              (QStringList{"collapsed", "color", "desktopBindingsOffered", "dockSide", "floatX",
                           "floatY", "hotkeys", "laserFadeSeconds", "palette", "size"}));
    // Keys appear in the bytes in sorted order, hotkeys too.
    EXPECT_LT(bytes->indexOf("\"arrow\""), bytes->indexOf("\"box\""));
    EXPECT_LT(bytes->indexOf("\"sizeUp\""), bytes->indexOf("\"toggleDraw\""));
    EXPECT_EQ(Settings::decode(*bytes), s);

    s.size = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(s.encode());
    s.size = 16;
    s.laserFadeSeconds = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(s.encode());
}

// A U+FEFF (zero-width no-break space) at the start of a string must not come and go between
// saves. Qt's UTF-8 conversion skips it as a byte-order mark when writing, and Qt's JSON reader
// skips it when reading a string without escapes but keeps it in one with escapes.
// Found by fuzz/settings_fuzz.
TEST(SettingsEncode, TextStartingWithZeroWidthNoBreakSpaceRoundTrips) {
    const struct {
        const char* where;
        QByteArray json;
    } cases[] = {
        {"colour", R"({"color":"\uFEFF#00FF00"})"},
        {"palette entry", R"({"palette":["\uFEFF#000001","#000002"]})"},
        {"dock side", R"({"dockSide":"\uFEFF\uFEFFLeft"})"},
        {"shortcut text", R"({"hotkeys":{"pen":"\uFEFFCtrl+P"}})"},
        {"shortcut identifier", R"({"hotkeys":{"\uFEFF\uFEFFo":""}})"},
        {"raw mark before an escape", "{\"hotkeys\":{\"\xEF\xBB\xBF\\`\":\"\"}}"},
        {"raw mark in a value with an escape", "{\"color\":\"\xEF\xBB\xBF#00FF00\\t\"}"},
        // Two identifiers told apart only by the mark: a save must not hand pen the other's text.
        {"identifiers told apart by the mark",
         R"({"hotkeys":{"\uFEFFpen":"Ctrl+X","pen":"Ctrl+Y"}})"},
    };
    for (const auto& c : cases) {
        const auto decoded = Settings::decode(c.json);
        ASSERT_TRUE(decoded) << c.where;
        const auto encoded = decoded->encode();
        ASSERT_TRUE(encoded) << c.where;
        EXPECT_EQ(Settings::decode(*encoded), decoded) << c.where << "\n" << encoded->toStdString();
    }
}

class SettingsFileTest : public testing::Test {
protected:
    test::TempConfig config;
};

TEST_F(SettingsFileTest, MissingFileIsWrittenWithTheDefaults) {
    SettingsFile file;
    EXPECT_EQ(file.path(), config.settingsPath());
    EXPECT_EQ(file.load(), Settings{});
    const QJsonObject o = QJsonDocument::fromJson(config.read(config.settingsPath())).object();
    EXPECT_EQ(o.size(), 10);
    EXPECT_EQ(o.value("laserFadeSeconds"), QJsonValue(1.5));
    EXPECT_EQ(o.value("hotkeys").toObject().size(), qsizetype(keyed));
    EXPECT_EQ(o.value("dockSide").toString(), "Left");
    EXPECT_EQ(o.value("desktopBindingsOffered"), QJsonValue(false));
}

TEST_F(SettingsFileTest, DecodedFileIsNotRewrittenUntilTheFirstSave) {
    const QByteArray text = R"({"color":"#00FF00"})";
    config.write(config.settingsPath(), text);
    SettingsFile file;
    Settings s = file.load();
    EXPECT_EQ(s.color, "#00FF00");
    EXPECT_EQ(config.read(config.settingsPath()), text);

    s.size = 11;
    ASSERT_TRUE(file.save(s));
    const auto reread = Settings::decode(config.read(config.settingsPath()));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->size, 11);
    EXPECT_EQ(reread->hotkeys.size(), keyed);  // merged defaults reach the file with the save
    EXPECT_FALSE(QFileInfo::exists(config.settingsPath() + ".bad"));
}

TEST_F(SettingsFileTest, BadFileIsKeptBesideTheFirstSave) {
    const struct {
        const char* what;
        QByteArray text;
        Settings loaded;
    } cases[] = {
        {"invalid JSON", R"({"hotkeys":{"pen":"Ctrl+Alt+P"},)", Settings{}},
        {"a member of the wrong type", R"({"hotkeys":{"pen":"Ctrl+Alt+P"},"size":"big"})",
         [] {
             Settings s;
             s.hotkeys["pen"] = "Ctrl+Alt+P";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        config.write(config.settingsPath(), c.text);
        config.write(config.settingsPath() + ".bad", "older bad copy");
        SettingsFile file;
        testing::internal::CaptureStderr();
        Settings s = file.load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s, c.loaded);
        EXPECT_EQ(config.read(config.settingsPath()), c.text);  // untouched at start-up
        // One line, naming the file.
        ASSERT_EQ(file.problems().size(), 1u);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(config.settingsPath().toStdString()), std::string::npos) << err;

        s.color = "#000000";
        ASSERT_TRUE(file.save(s));
        EXPECT_EQ(config.read(config.settingsPath() + ".bad"), c.text);
        EXPECT_EQ(Settings::decode(config.read(config.settingsPath()))->color, "#000000");

        // Only the first save keeps a copy: later saves leave the .bad file alone.
        s.color = "#FFFFFF";
        ASSERT_TRUE(file.save(s));
        EXPECT_EQ(config.read(config.settingsPath() + ".bad"), c.text);
    }
}

// Each way the file can be unusable is one line on standard error that names it.
TEST_F(SettingsFileTest, EveryUnusableFileIsReported) {
    const QString p = config.settingsPath();
    const struct {
        const char* what;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"a directory", [&] { config.write(p + "/inside", "x"); }, "directory"},
        {"too large", [&] { config.write(p, QByteArray(SettingsFile::maxFileSize + 1, ' ')); },
         "bytes"},
        {"random bytes", [&] { config.write(p, QByteArray("\x93\x01{\xff", 4)); }, "JSON"},
        {"a link to nothing", [&] { QFile::link(p + ".gone", p); }, "link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QFileInfo(p).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(p).absolutePath());
        c.make();
        SettingsFile file;
        testing::internal::CaptureStderr();
        EXPECT_EQ(file.load(), Settings{});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find(p.toStdString()), std::string::npos) << err;
    }
}

// Only a change by someone else counts: the program's own load and saves do not.
TEST_F(SettingsFileTest, TellsOthersChangesFromItsOwn) {
    const QString p = config.settingsPath();
    SettingsFile file;
    Settings s = file.load();  // writes the missing file
    EXPECT_FALSE(file.changedByOthers());
    s.size = 16;
    ASSERT_TRUE(file.save(s));
    EXPECT_FALSE(file.changedByOthers());

    config.write(p, R"({"size":5})");
    EXPECT_TRUE(file.changedByOthers());
    EXPECT_EQ(file.load().size, 5);
    EXPECT_TRUE(file.loadedUsable());
    EXPECT_FALSE(file.changedByOthers());

    QFile::remove(p);
    EXPECT_TRUE(file.changedByOthers());
    config.write(p, "{");
    EXPECT_TRUE(file.changedByOthers());
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.load(), Settings{});
    EXPECT_FALSE(file.loadedUsable());
    // The broken text is not replaced without a word: the save says where it is kept.
    ASSERT_TRUE(file.save(s));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kept as " + p.toStdString() + ".bad"), std::string::npos) << err;
    EXPECT_EQ(config.read(p + ".bad"), "{");
}

TEST_F(SettingsFileTest, UnwritableDirectoryKeepsTheOldFileAndReportsFailure) {
    // As root permissions do not stop writes, so put a regular file where a directory must be.
    config.write(config.home() + "/blocker", "not a directory");
    SettingsFile file(config.home() + "/blocker/Sketchveil/settings.json");
    testing::internal::CaptureStderr();
    EXPECT_EQ(file.load(), Settings{});  // the defaults, with no crash
    EXPECT_FALSE(file.save(Settings{}));
    // Every change would be lost at the next start: said once, not at every save.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.save(Settings{}));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");

    // A failed write leaves the previous file whole.
    config.write(config.settingsPath(), R"({"size":5})");
    SettingsFile good;
    Settings s = good.load();
    QFile::setPermissions(config.home() + "/Sketchveil",
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    s.size = 24;
    good.save(s);  // may succeed as root; either way the file is complete JSON
    QFile::setPermissions(config.home() + "/Sketchveil",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto after = Settings::decode(config.read(config.settingsPath()));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->size == 5 || after->size == 24);
}

// Wherever the configuration directory cannot be made or written, loading gives the defaults and
// every save fails without crashing or touching what is in the way; the caller keeps its values
// in memory, and once the way is clear the next save writes them.
TEST_F(SettingsFileTest, UnusablePlacesLeaveTheValuesInMemoryUntilTheWayIsClear) {
    const QString home = config.home();
    const struct {
        const char* what;
        QString configHome;  // XDG_CONFIG_HOME for the case
        QString inTheWay;    // what blocks the settings file
        bool inTheWayIsDirectory;
    } cases[] = {
        {"configuration home is a file", home + "/xdg-file", home + "/xdg-file", false},
        {"Sketchveil is a file", home, home + "/Sketchveil", false},
        {"settings.json is a directory", home, home + "/Sketchveil/settings.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("XDG_CONFIG_HOME", c.configHome.toLocal8Bit());
        if (c.inTheWayIsDirectory) {
            config.write(c.inTheWay + "/keep", "so that nothing can rename over it");
        } else {
            config.write(c.inTheWay, "not a directory");
        }

        SettingsFile file;
        Settings s = file.load();
        EXPECT_EQ(s, Settings{});
        for (const char* color : {"#000001", "#000002"}) {
            s.color = color;
            EXPECT_FALSE(file.save(s));
        }
        EXPECT_EQ(QFileInfo(c.inTheWay).isDir(), c.inTheWayIsDirectory);
        if (!c.inTheWayIsDirectory) {
            EXPECT_EQ(config.read(c.inTheWay), "not a directory");
        }

        ASSERT_TRUE(c.inTheWayIsDirectory ? QDir(c.inTheWay).removeRecursively()
                                          : QFile::remove(c.inTheWay));
        ASSERT_TRUE(file.save(s));
        const auto saved = Settings::decode(config.read(file.path()));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->color, "#000002");
        QDir(c.configHome + "/Sketchveil").removeRecursively();
    }
}

TEST_F(SettingsFileTest, LoadRemovesOnlyItsOwnStaleTemporaries) {
    config.write(config.settingsPath(), R"({"size":5})");
    const QString dir = QFileInfo(config.settingsPath()).absolutePath() + "/";
    const QString ours = dir + ".settings.json.sketchveil-save-";
    struct Case {
        QString file;
        bool old;
        bool kept;
    } cases[] = {
        {ours + "AbC123", true, false},              // left by a killed save
        {ours + "XyZ789", false, true},              // may belong to a save in progress
        {dir + "settings.json.backup", true, true},  // the user's own copies
        {dir + "settings.json.AbC123", true, true},
        {dir + "settings.json.bad", true, true},
        {ours + "AbC123.txt", true, true},
    };
    for (const Case& c : cases) {
        config.write(c.file, "{");
        if (!c.old) continue;
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    SettingsFile file;
    EXPECT_EQ(file.load().size, 5);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.file), c.kept) << c.file.toStdString();
}

TEST_F(SettingsFileTest, SaveLeavesNoTemporaryAndKeepsALinkALink) {
    const QString dir = QFileInfo(config.settingsPath()).absolutePath();
    QDir().mkpath(dir);
    const QString real = dir + "/real.json";
    config.write(real, R"({"size":5})");
    ASSERT_TRUE(QFile::link(real, config.settingsPath()));
    SettingsFile file;
    Settings s = file.load();
    s.size = 16;
    ASSERT_TRUE(file.save(s));
    EXPECT_TRUE(QFileInfo(config.settingsPath()).isSymLink());
    EXPECT_EQ(Settings::decode(config.read(real))->size, 16);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
}

// A settings file kept elsewhere (a dotfiles folder) through a link: the unusable text must
// survive as a file of its own, not as a second link to the target the save then replaces.
TEST_F(SettingsFileTest, UnusableLinkedFileIsKeptAsARealCopy) {
    const QString dir = QFileInfo(config.settingsPath()).absolutePath();
    QDir().mkpath(config.home() + "/dotfiles");
    QDir().mkpath(dir);
    const QString target = config.home() + "/dotfiles/sketchveil.json";
    for (const QByteArray& broken : {QByteArray(R"({"size":5,)"), QByteArray("not json")}) {
        SCOPED_TRACE(broken.toStdString());
        QFile::remove(config.settingsPath() + ".bad");
        QFile::remove(config.settingsPath());
        config.write(target, broken);
        ASSERT_TRUE(QFile::link(target, config.settingsPath()));

        SettingsFile file;
        Settings s = file.load();
        s.color = "#000000";
        ASSERT_TRUE(file.save(s));
        const QFileInfo bad(config.settingsPath() + ".bad");
        EXPECT_FALSE(bad.isSymLink());
        EXPECT_EQ(config.read(bad.filePath()), broken);
        EXPECT_TRUE(QFileInfo(config.settingsPath()).isSymLink());
        EXPECT_EQ(Settings::decode(config.read(target))->color, "#000000");
    }
}

}  // namespace
}  // namespace sv
