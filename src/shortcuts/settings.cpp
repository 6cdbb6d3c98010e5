#include "shortcuts/settings.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sv {

const Settings::HotkeyMap& Settings::defaultHotkeys() {
    static const HotkeyMap map{
        {"toggleOverlay", "Ctrl+Shift+D"}, {"toggleDraw", "Ctrl+Shift+Space"},
        {"undo", "Ctrl+Shift+Z"},          {"redo", "Ctrl+Shift+Y"},
        {"clear", "Ctrl+Shift+C"},         {"cursor", "Ctrl+Shift+0"},
        {"pen", "Ctrl+Shift+1"},           {"highlighter", "Ctrl+Shift+2"},
        {"eraser", "Ctrl+Shift+3"},        {"rubout", "Ctrl+Shift+4"},
        {"line", "Ctrl+Shift+5"},          {"box", "Ctrl+Shift+6"},
        {"oval", "Ctrl+Shift+7"},          {"arrow", "Ctrl+Shift+8"},
        {"collapse", "Ctrl+Shift+T"},      {"sizeUp", "Ctrl+Shift+Up"},
        {"sizeDown", "Ctrl+Shift+Down"},
    };
    return map;
}

const std::vector<std::string>& Settings::defaultPalette() {
    static const std::vector<std::string> palette{"#FF3B30", "#FF9500", "#FFD60A", "#34C759",
                                                  "#0A84FF", "#AF52DE", "#FFFFFF", "#000000"};
    return palette;
}

std::size_t Settings::nearestSizeStep(double size) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        if (std::abs(sizes[i] - size) < std::abs(sizes[best] - size)) best = i;
    }
    return best;
}

namespace {

// UTF-8 to QString keeping a leading U+FEFF as the character it is (fromUtf8 would drop it).
QString text(const std::string& utf8) {
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

// The problems with the file are read by the user: in the session's language. The words for
// the kinds of value fill "%1 is %2, not %3" and the like.
QString translated(const char* english) {
    return QCoreApplication::translate("sv::SettingsFile", english);
}

const char* typeName(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool:
            //: A kind of value in the settings file (JSON true or false).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "true or false");
        case QJsonValue::Double:
            //: A kind of value in the settings file.
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a number");
        case QJsonValue::String:
            //: A kind of value in the settings file (a JSON string).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a text");
        case QJsonValue::Array:
            //: A kind of value in the settings file (a JSON array).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "a list");
        case QJsonValue::Object:
            //: A kind of value in the settings file (a JSON object).
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "an object");
        default:
            //: The JSON value null: keep it as it is.
            return QT_TRANSLATE_NOOP("sv::SettingsFile", "null");
    }
}

QString quoted(const QString& s) {
    // Long or odd keys are shortened so that one problem stays one line.
    QString shown = s.left(40);
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (shown.size() < s.size()) shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Reads the members one by one; what cannot be used keeps its default and leaves a line.
class Reader {
public:
    Reader(const QJsonObject& o, std::vector<std::string>* problems) : o_(o), problems_(problems) {}

    void text(const char* key, std::string& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isString()) return wrongType(key, v, typeName(QJsonValue(QString())));
        if (tooLong(v.toString())) {
            //: %1 is a setting's name in quotes, %2 a number.
            return note(
                translated(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                             "%1 is longer than %2 characters; using the default"))
                    .arg(quoted(key))
                    .arg(Settings::maxTextLength));
        }
        out = v.toString().toStdString();
    }

    void number(const char* key, double& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isDouble()) return wrongType(key, v, typeName(QJsonValue(0.0)));
        // A number too large for a double would be saved back as something no reader accepts.
        if (!std::isfinite(v.toDouble())) {
            //: %1 is a setting's name in quotes.
            return note(translated(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                                     "%1 is too large a number; using the default"))
                            .arg(quoted(key)));
        }
        out = v.toDouble();
    }

    void boolean(const char* key, bool& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        if (!v.isBool()) return wrongType(key, v, typeName(QJsonValue(false)));
        out = v.toBool();
    }

    void textList(const char* key, std::vector<std::string>& out, std::size_t maxEntries) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        //: A kind of value in the settings file (a JSON array of strings).
        if (!v.isArray())
            return wrongType(key, v, QT_TRANSLATE_NOOP("sv::SettingsFile", "a list of texts"));
        const QJsonArray array = v.toArray();
        std::vector<std::string> list;
        std::size_t leftOut = 0;
        for (const QJsonValue e : array) {
            if (!e.isString() || tooLong(e.toString())) {
                ++leftOut;
                continue;
            }
            if (list.size() == maxEntries) break;
            list.push_back(e.toString().toStdString());
        }
        if (leftOut > 0) {
            //: %1 is a setting's name in quotes, %2 and %3 numbers.
            note(translated(
                     QT_TRANSLATE_NOOP(
                         "sv::SettingsFile",
                         "%1: left out %2 entries that are not texts of at most %3 characters"))
                     .arg(quoted(key))
                     .arg(leftOut)
                     .arg(Settings::maxTextLength));
        }
        if (list.size() == maxEntries && std::size_t(array.size()) - leftOut > maxEntries) {
            //: %1 is a setting's name in quotes, %2 and %3 numbers.
            note(translated(
                     QT_TRANSLATE_NOOP("sv::SettingsFile", "%1 has %2 entries; using the first %3"))
                     .arg(quoted(key))
                     .arg(array.size())
                     .arg(maxEntries));
        }
        out = std::move(list);
    }

    void shortcuts(const char* key, Settings::HotkeyMap& out) {
        const QJsonValue v = value(key);
        if (v.isUndefined()) return;
        //: A kind of value in the settings file (a JSON object of strings).
        if (!v.isObject())
            return wrongType(key, v, QT_TRANSLATE_NOOP("sv::SettingsFile", "an object of texts"));
        Settings::HotkeyMap map;
        std::size_t unknown = 0;
        std::size_t unknownLeftOut = 0;
        const QJsonObject obj = v.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string id = it.key().toStdString();
            if (!it.value().isString() || tooLong(it.value().toString())) {
                //: %1 is a setting's name in quotes, %2 an entry's name in quotes, %3 a kind
                //: of value ("a text").
                const char* line =
                    it.value().isString()
                        ? QT_TRANSLATE_NOOP("sv::SettingsFile",
                                            "%1: %2 is %3 that is too long; using the default")
                        : QT_TRANSLATE_NOOP("sv::SettingsFile",
                                            "%1: %2 is %3, not a text; using the default");
                note(translated(line).arg(quoted(key), quoted(it.key()),
                                          translated(typeName(it.value()))));
                continue;
            }
            if (!Settings::defaultHotkeys().contains(id)) {
                if (tooLong(it.key()) || unknown == Settings::maxUnknownHotkeys) {
                    ++unknownLeftOut;
                    continue;
                }
                ++unknown;
            }
            map[id] = it.value().toString().toStdString();
        }
        if (unknownLeftOut > 0) {
            //: %1 is a setting's name in quotes, %2 a number.
            note(translated(
                     QT_TRANSLATE_NOOP("sv::SettingsFile",
                                       "%1: left out %2 entries for no action of this version"))
                     .arg(quoted(key))
                     .arg(unknownLeftOut));
        }
        out = std::move(map);
    }

private:
    // Absent and null both keep the default.
    QJsonValue value(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
    }

    static bool tooLong(const QString& s) {
        return std::size_t(s.size()) > Settings::maxTextLength;
    }

    void wrongType(const char* key, const QJsonValue& v, const char* wanted) {
        //: %1 is a setting's name in quotes, %2 and %3 kinds of value ("a number", "a text").
        note(
            translated(QT_TRANSLATE_NOOP("sv::SettingsFile", "%1 is %2, not %3; using the default"))
                .arg(quoted(key), translated(typeName(v)), translated(wanted)));
    }

    void note(const QString& line) {
        if (problems_) problems_->push_back(line.toStdString());
    }

    QJsonObject o_;
    std::vector<std::string>* problems_;
};

std::string shortNumber(double v) {
    return QString::number(v, 'g', 6).toStdString();
}

}  // namespace

std::optional<Settings> Settings::decode(const QByteArray& json,
                                         std::vector<std::string>* problems) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        if (problems) {
            //: %1 is a position in the file, %2 the JSON reader's own message.
            problems->push_back(
                translated(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                             "not valid JSON at byte %1 (%2); using the defaults"))
                    .arg(error.offset)
                    .arg(error.errorString())
                    .toStdString());
        }
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (problems)
            problems->push_back(
                translated(
                    QT_TRANSLATE_NOOP("sv::SettingsFile", "not a JSON object; using the defaults"))
                    .toStdString());
        return std::nullopt;
    }

    Settings s;
    Reader read(doc.object(), problems);
    read.textList("palette", s.palette, maxPaletteEntries);
    read.text("color", s.color);
    read.number("size", s.size);
    read.text("dockSide", s.dockSide);
    read.boolean("collapsed", s.collapsed);
    read.number("floatX", s.floatX);
    read.number("floatY", s.floatY);
    read.shortcuts("hotkeys", s.hotkeys);
    // The pen only draws with the offered sizes: anything else draws nothing or floods the
    // screen.
    const double offered = sizes[nearestSizeStep(s.size)];
    if (s.size != offered) {
        if (problems) {
            //: "size" is the setting's name: keep it. %1 and %2 are pen sizes.
            problems->push_back(
                translated(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                             "\"size\" %1 is not an offered pen size; using %2"))
                    .arg(QString::fromStdString(shortNumber(s.size)),
                         QString::fromStdString(shortNumber(offered)))
                    .toStdString());
        }
        s.size = offered;
    }
    // Identifiers from a newer default set join an older file; present entries are kept as
    // they are, so a cleared shortcut stays cleared.
    for (const auto& [id, text] : defaultHotkeys())
        s.hotkeys.try_emplace(id, text);
    return s;
}

std::optional<QByteArray> Settings::encode() const {
    if (!std::isfinite(size) || !std::isfinite(floatX) || !std::isfinite(floatY))
        return std::nullopt;
    QJsonArray paletteArray;
    for (const auto& c : palette)
        paletteArray.append(text(c));
    QJsonObject keys;
    for (const auto& [id, shortcut] : hotkeys)
        keys.insert(text(id), text(shortcut));
    // QJsonObject keeps its keys sorted, which is the order the file is written in.
    QJsonObject o;
    o.insert("palette", paletteArray);
    o.insert("color", text(color));
    o.insert("size", size);
    o.insert("dockSide", text(dockSide));
    o.insert("collapsed", collapsed);
    o.insert("floatX", floatX);
    o.insert("floatY", floatY);
    o.insert("hotkeys", keys);
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    // Qt's reader drops a raw U+FEFF even inside a string; written as an escape it survives.
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    return json;
}

QString SettingsFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Sketchveil/settings.json");
}

QString SettingsFile::path() const {
    return fixedPath_.isEmpty() ? defaultPath() : fixedPath_;
}

void SettingsFile::report(const QString& line) {
    //: Standard error: %1 is the settings file's path, %2 its problem.
    const QString message =
        QCoreApplication::translate("sv::SettingsFile", "settings file %1: %2").arg(path(), line);
    std::fprintf(stderr, "sketchveil: %s\n", message.toLocal8Bit().constData());
    problems_.push_back(line.toStdString());
}

Settings SettingsFile::load() {
    problems_.clear();
    const QString p = path();
    const QFileInfo info(p);
    if (!info.exists() && !info.isSymLink()) {
        Settings defaults;
        save(defaults);
        return defaults;
    }
    removeStaleTemporaries();
    // Whatever is not used as it is stays on disk: the first save keeps it as the .bad copy.
    badFileOnDisk_ = true;
    // Only a regular file of a sane size is read: a pipe would block the start, a device or a
    // huge file would never end. Anything else counts as unreadable.
    if (info.isDir()) {
        //: A problem with the settings file; the line starts with the file's name.
        report(translated(
            QT_TRANSLATE_NOOP("sv::SettingsFile", "is a directory; using the defaults")));
        return Settings{};
    }
    if (!info.isFile()) {
        //: A problem with the settings file; the line starts with the file's name.
        report(translated(
            info.isSymLink() && !info.exists()
                ? QT_TRANSLATE_NOOP("sv::SettingsFile", "is a link to nothing; using the defaults")
                : QT_TRANSLATE_NOOP("sv::SettingsFile",
                                    "is not a regular file; using the defaults")));
        return Settings{};
    }
    if (info.size() > maxFileSize) {
        //: A problem with the settings file; the line starts with the file's name. %1 and %2
        //: are numbers of bytes.
        report(translated(QT_TRANSLATE_NOOP("sv::SettingsFile",
                                            "is %1 bytes, more than the %2 a settings file may "
                                            "have; using the defaults"))
                   .arg(info.size())
                   .arg(maxFileSize));
        return Settings{};
    }
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly)) {
        //: A problem with the settings file; the line starts with the file's name. %1 is the
        //: system's reason.
        report(translated(
                   QT_TRANSLATE_NOOP("sv::SettingsFile", "cannot be read (%1); using the defaults"))
                   .arg(file.errorString()));
        return Settings{};
    }
    std::vector<std::string> problems;
    auto decoded = Settings::decode(file.readAll(), &problems);
    for (const std::string& line : problems)
        report(QString::fromStdString(line));
    badFileOnDisk_ = !problems.empty();
    return decoded.value_or(Settings{});
}

namespace {

// Saves write a temporary file beside the settings file and rename it over the file. The name
// marks it as ours, so that clearing the leftovers of a killed save can never touch a file of
// the user's (such as a "settings.json.backup" kept by hand).
QString temporaryPrefix(const QFileInfo& target) {
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".sketchveil-save-");
}

// Writes `bytes` to `target` so that the file always holds either the old or the new text: the
// data reaches the disk before the rename replaces the file. A symbolic link is followed, so
// the file it points to is replaced and the link stays.
bool writeAtomically(const QString& target, const QByteArray& bytes) {
    QFileInfo info(target);
    if (info.isSymLink()) info = QFileInfo(info.symLinkTarget());
    QTemporaryFile temporary(info.dir().filePath(temporaryPrefix(info) + QStringLiteral("XXXXXX")));
    if (!temporary.open()) return false;
    const auto permissions = info.exists() ? QFile(info.filePath()).permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther;
    temporary.setPermissions(permissions);
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() ||
        ::fsync(temporary.handle()) != 0) {
        return false;
    }
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(info.filePath()).constData()) != 0) {
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace

// A save killed between creating its temporary file and the rename leaves the temporary behind.
// Those older than a minute belong to no running save.
void SettingsFile::removeStaleTemporaries() const {
    const QFileInfo settingsFile(path());
    const QString prefix = temporaryPrefix(settingsFile);
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-60);
    static const QRegularExpression temporary(QStringLiteral("^[A-Za-z0-9]{6}$"));
    for (const QFileInfo& entry : settingsFile.dir().entryInfoList(
             {prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!temporary.match(entry.fileName().mid(prefix.size())).hasMatch()) continue;
        if (entry.lastModified().toUTC() < staleBefore) QFile::remove(entry.absoluteFilePath());
    }
}

// Keeps the file that could not be used at start-up as "settings.json.bad", replacing an older
// copy. A hard link keeps it without reading it (it may be unreadable) and without a moment in
// which no settings file exists; a plain copy is the fallback. A symbolic link is copied by
// its target's bytes: a second link would point at the file the save is about to replace.
bool SettingsFile::keepBadCopy() {
    namespace fs = std::filesystem;
    const fs::path current = path().toStdString();
    const fs::path bad = current.string() + ".bad";
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(current, ec);
    if (!fs::exists(status)) return true;  // gone meanwhile: nothing to keep
    fs::remove(bad, ec);
    if (!fs::is_symlink(status)) {
        fs::create_hard_link(current, bad, ec);
        if (!ec) return true;
    }
    ec.clear();
    if (!fs::is_regular_file(fs::status(current, ec))) return true;  // nothing to copy
    fs::copy_file(current, bad, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool SettingsFile::save(const Settings& settings) {
    const auto bytes = settings.encode();
    if (!bytes) return false;
    const QString p = path();
    QDir().mkpath(QFileInfo(p).absolutePath());
    // Never replace the user's unusable file without keeping it.
    if ((badFileOnDisk_ && !keepBadCopy()) || !writeAtomically(p, *bytes)) {
        if (!saveFailureReported_) {
            saveFailureReported_ = true;
            //: Standard error: %1 is the settings file's path.
            const QString message =
                QCoreApplication::translate("sv::SettingsFile",
                                            "settings file %1: cannot be written; changes last "
                                            "only until the program ends")
                    .arg(p);
            std::fprintf(stderr, "sketchveil: %s\n", message.toLocal8Bit().constData());
        }
        return false;
    }
    badFileOnDisk_ = false;
    saveFailureReported_ = false;
    return true;
}

}  // namespace sv
