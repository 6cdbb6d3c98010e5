#include "shortcuts/settings.h"

#include <unistd.h>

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

// Each reader returns false when the member has the wrong type; absent and null keep `out`.
bool readString(const QJsonObject& o, const char* key, std::string& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) return false;
    out = v.toString().toStdString();
    return true;
}

bool readNumber(const QJsonObject& o, const char* key, double& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isDouble()) return false;
    // A number too large for a double would be saved back as something no reader accepts.
    if (!std::isfinite(v.toDouble())) return false;
    out = v.toDouble();
    return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isBool()) return false;
    out = v.toBool();
    return true;
}

bool readStringList(const QJsonObject& o, const char* key, std::vector<std::string>& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isArray()) return false;
    std::vector<std::string> list;
    for (const QJsonValue e : v.toArray()) {
        if (!e.isString()) return false;
        list.push_back(e.toString().toStdString());
    }
    out = std::move(list);
    return true;
}

bool readStringMap(const QJsonObject& o, const char* key, Settings::HotkeyMap& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isObject()) return false;
    Settings::HotkeyMap map;
    const QJsonObject obj = v.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it.value().isString()) return false;
        map[it.key().toStdString()] = it.value().toString().toStdString();
    }
    out = std::move(map);
    return true;
}

}  // namespace

std::optional<Settings> Settings::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();

    Settings s;
    const bool ok = readStringList(o, "palette", s.palette) && readString(o, "color", s.color) &&
                    readNumber(o, "size", s.size) && readString(o, "dockSide", s.dockSide) &&
                    readBool(o, "collapsed", s.collapsed) && readNumber(o, "floatX", s.floatX) &&
                    readNumber(o, "floatY", s.floatY) && readStringMap(o, "hotkeys", s.hotkeys);
    if (!ok) return std::nullopt;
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

Settings SettingsFile::load() {
    const QString p = path();
    const QFileInfo info(p);
    if (!info.exists() && !info.isSymLink()) {
        Settings defaults;
        save(defaults);
        return defaults;
    }
    // Only a regular file of a sane size is read: a pipe would block the start, a device or a
    // huge file would never end. Anything else counts as unreadable.
    removeStaleTemporaries();
    QFile file(p);
    if (info.isFile() && info.size() <= maxFileSize && file.open(QIODevice::ReadOnly)) {
        if (auto decoded = Settings::decode(file.readAll())) return *decoded;
    }
    badFileOnDisk_ = true;
    return Settings{};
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
// which no settings file exists; a plain copy is the fallback.
bool SettingsFile::keepBadCopy() {
    namespace fs = std::filesystem;
    const fs::path current = path().toStdString();
    const fs::path bad = current.string() + ".bad";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(current, ec)))
        return true;  // gone meanwhile: nothing to keep
    fs::remove(bad, ec);
    fs::create_hard_link(current, bad, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(current, bad, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool SettingsFile::save(const Settings& settings) {
    const auto bytes = settings.encode();
    if (!bytes) return false;
    const QString p = path();
    QDir().mkpath(QFileInfo(p).absolutePath());
    if (badFileOnDisk_) {
        // Never replace the user's unreadable file without keeping it.
        if (!keepBadCopy()) return false;
    }
    if (!writeAtomically(p, *bytes)) return false;
    badFileOnDisk_ = false;
    return true;
}

}  // namespace sv
