#include "shortcuts/settings_file.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>

#include "diagnostics/report.h"
#include "shortcuts/settings.h"
#include "shortcuts/settings_codec.h"

namespace sv {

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
    sv::report(message.toLocal8Bit().toStdString());
    problems_.push_back(line.toStdString());
}

namespace {
// A look at the file: a leading character tells its bytes from the other cases.
QByteArray contentLook(const QByteArray& bytes) {
    return '=' + bytes;
}
}  // namespace

QByteArray SettingsFile::look() const {
    const QFileInfo info(path());
    if (!info.exists()) return info.isSymLink() ? "!link to nothing" : "!missing";
    if (!info.isFile()) return "!not a file";
    // Not read, as load does not read it; a change of size or time is a change.
    if (info.size() > maxFileSize)
        return "!large " + QByteArray::number(info.size()) + ' ' +
               QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return "!unreadable";
    return contentLook(file.readAll());
}

bool SettingsFile::changedByOthers() const {
    return look() != seen_;
}

Settings SettingsFile::load() {
    problems_.clear();
    loadedUsable_ = false;
    const QString p = path();
    const QFileInfo info(p);
    if (!info.exists() && !info.isSymLink()) {
        loadedUsable_ = true;
        Settings defaults;
        badFileOnDisk_ = false;
        seen_ = look();
        save(defaults);
        return defaults;
    }
    seen_ = look();
    removeStaleTemporaries();
    // Whatever is not used as it is stays on disk: the first save keeps it as the .bad copy.
    badFileOnDisk_ = true;
    // Only a regular file of a sane size is read: a pipe would block the start, a device or a
    // huge file would never end. Anything else counts as unreadable.
    if (info.isDir()) {
        //: A problem with the settings file; the line starts with the file's name.
        report(translatedProblem(
            QT_TRANSLATE_NOOP("sv::SettingsFile", "is a directory; using the defaults")));
        return Settings{};
    }
    if (!info.isFile()) {
        //: A problem with the settings file; the line starts with the file's name.
        report(translatedProblem(
            info.isSymLink() && !info.exists()
                ? QT_TRANSLATE_NOOP("sv::SettingsFile", "is a link to nothing; using the defaults")
                : QT_TRANSLATE_NOOP("sv::SettingsFile",
                                    "is not a regular file; using the defaults")));
        return Settings{};
    }
    if (info.size() > maxFileSize) {
        //: A problem with the settings file; the line starts with the file's name. %n and %1
        //: are numbers of bytes.
        report(translatedProblem(QT_TRANSLATE_N_NOOP("sv::SettingsFile",
                                                     "is %n bytes, more than the %1 a settings "
                                                     "file may have; using the defaults"),
                                 "is %n byte, more than the %1 a settings file may have; using "
                                 "the defaults",
                                 info.size())
                   .arg(maxFileSize));
        return Settings{};
    }
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly)) {
        //: A problem with the settings file; the line starts with the file's name. %1 is the
        //: system's reason.
        report(translatedProblem(
                   QT_TRANSLATE_NOOP("sv::SettingsFile", "cannot be read (%1); using the defaults"))
                   .arg(file.errorString()));
        return Settings{};
    }
    const QByteArray bytes = file.readAll();
    // What was read is what the program knows of the file, even if it changed since the look.
    seen_ = contentLook(bytes);
    std::vector<std::string> problems;
    auto decoded = Settings::decode(bytes, &problems);
    for (const std::string& line : problems)
        report(QString::fromStdString(line));
    badFileOnDisk_ = !problems.empty();
    loadedUsable_ = decoded.has_value();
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
    // The user's text is replaced by the program's: say where it went.
    const auto kept = [&] {
        //: Standard error: %1 is the settings file's path, %2 the path of the copy.
        const QString message =
            QCoreApplication::translate("sv::SettingsFile",
                                        "settings file %1: the unusable file is kept as %2")
                .arg(path(), QString::fromStdString(bad.string()));
        sv::report(message.toLocal8Bit().toStdString());
        return true;
    };
    fs::remove(bad, ec);
    if (!fs::is_symlink(status)) {
        fs::create_hard_link(current, bad, ec);
        if (!ec) return kept();
    }
    ec.clear();
    if (!fs::is_regular_file(fs::status(current, ec))) return true;  // nothing to copy
    fs::copy_file(current, bad, fs::copy_options::overwrite_existing, ec);
    return !ec && kept();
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
            sv::report(message.toLocal8Bit().toStdString());
        }
        return false;
    }
    badFileOnDisk_ = false;
    saveFailureReported_ = false;
    seen_ = contentLook(*bytes);
    return true;
}

}  // namespace sv
