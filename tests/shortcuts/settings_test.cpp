#include "shortcuts/settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/temp_config.h"

namespace sv {
namespace {

TEST(SettingsDecode, DefaultsAndMerge) {
    const auto s = Settings::decode(R"({"color":"#00FF00"})");
    ASSERT_TRUE(s);
    Settings expected;
    expected.color = "#00FF00";
    EXPECT_EQ(*s, expected);
    EXPECT_EQ(s->hotkeys.size(), 17u);

    const auto cleared = Settings::decode(R"({"hotkeys":{"undo":""}})");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->hotkeys.size(), 17u);
    EXPECT_EQ(cleared->hotkeys.at("undo"), "");

    const auto extra = Settings::decode(R"({"hotkeys":{"pen":"Alt+P","laser":"Ctrl+L"}})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->hotkeys.size(), 18u);
    EXPECT_EQ(extra->hotkeys.at("pen"), "Alt+P");
    EXPECT_EQ(extra->hotkeys.at("laser"), "Ctrl+L");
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
        "collapsed":true,"floatX":-12.5,"floatY":3e2,"hotkeys":{"pen":"Ctrl+\u0050"}})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->palette, std::vector<std::string>{"#000001"});
    EXPECT_EQ(s->color, "#ABCDEF");
    EXPECT_EQ(s->size, 11.0);
    EXPECT_EQ(s->dockSide, "Float");
    EXPECT_TRUE(s->collapsed);
    EXPECT_EQ(s->floatX, -12.5);
    EXPECT_EQ(s->floatY, 300.0);
    EXPECT_EQ(s->hotkeys.at("pen"), "Ctrl+P");
}

TEST(SettingsDecode, WrongTypeAnywhereFailsTheWhole) {
    const char* bad[] = {
        R"({"size":"8"})",
        R"({"palette":["#FF0000",1]})",
        R"({"palette":"#FF0000"})",
        R"({"color":1})",
        R"({"collapsed":0})",
        R"({"floatX":true})",
        R"({"hotkeys":{"pen":1}})",
        R"({"hotkeys":["pen"]})",
        R"({"dockSide":{}})",
        R"({"palette":[null]})",
        R"({"hotkeys":{"pen":null}})",
        R"([])",
        R"("text")",
        R"(42)",
        R"(null)",
        "",
        "{",
        R"({"size":1e400})",
    };
    for (const char* text : bad)
        EXPECT_FALSE(Settings::decode(text)) << text;
}

TEST(SettingsEncode, SortedPrettyAndRoundTrips) {
    Settings s;
    s.color = "#0A84FF";
    s.size = 16;
    s.collapsed = true;
    s.hotkeys["undo"] = "";
    const auto bytes = s.encode();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("\n    \"collapsed\": true"));
    const QJsonObject o = QJsonDocument::fromJson(*bytes).object();
    EXPECT_EQ(o.keys(), (QStringList{"collapsed", "color", "dockSide", "floatX", "floatY",
                                     "hotkeys", "palette", "size"}));
    // Keys appear in the bytes in sorted order, hotkeys too.
    EXPECT_LT(bytes->indexOf("\"arrow\""), bytes->indexOf("\"box\""));
    EXPECT_LT(bytes->indexOf("\"sizeUp\""), bytes->indexOf("\"toggleDraw\""));
    EXPECT_EQ(Settings::decode(*bytes), s);

    s.size = std::numeric_limits<double>::infinity();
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
    EXPECT_EQ(o.size(), 8);
    EXPECT_EQ(o.value("hotkeys").toObject().size(), 17);
    EXPECT_EQ(o.value("dockSide").toString(), "Left");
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
    EXPECT_EQ(reread->hotkeys.size(), 17u);  // merged defaults reach the file with the save
    EXPECT_FALSE(QFileInfo::exists(config.settingsPath() + ".bad"));
}

TEST_F(SettingsFileTest, BadFileIsKeptBesideTheFirstSave) {
    const QByteArray broken = R"({"hotkeys":{"pen":"Ctrl+Alt+P"},"size":"big"})";
    config.write(config.settingsPath(), broken);
    config.write(config.settingsPath() + ".bad", "older bad copy");
    SettingsFile file;
    Settings s = file.load();
    EXPECT_EQ(s, Settings{});
    EXPECT_EQ(config.read(config.settingsPath()), broken);  // untouched at start-up

    s.color = "#000000";
    ASSERT_TRUE(file.save(s));
    EXPECT_EQ(config.read(config.settingsPath() + ".bad"), broken);
    EXPECT_EQ(Settings::decode(config.read(config.settingsPath()))->color, "#000000");

    // Only the first save keeps a copy: later saves leave the .bad file alone.
    s.color = "#FFFFFF";
    ASSERT_TRUE(file.save(s));
    EXPECT_EQ(config.read(config.settingsPath() + ".bad"), broken);
}

TEST_F(SettingsFileTest, UnwritableDirectoryKeepsTheOldFileAndReportsFailure) {
    // As root permissions do not stop writes, so put a regular file where a directory must be.
    config.write(config.home() + "/blocker", "not a directory");
    SettingsFile file(config.home() + "/blocker/Sketchveil/settings.json");
    EXPECT_EQ(file.load(), Settings{});  // the defaults, with no crash
    EXPECT_FALSE(file.save(Settings{}));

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
    s.size = 12;
    ASSERT_TRUE(file.save(s));
    EXPECT_TRUE(QFileInfo(config.settingsPath()).isSymLink());
    EXPECT_EQ(Settings::decode(config.read(real))->size, 12);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
}

}  // namespace
}  // namespace sv
