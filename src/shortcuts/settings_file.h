#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace sv {

// The record is only named here; settings.h gives it together with this class.
struct Settings;

// The settings file on disk: "Sketchveil/settings.json" under the user's configuration
// directory ($XDG_CONFIG_HOME, by default ~/.config), looked up again at every load and save.
class SettingsFile {
public:
    SettingsFile() = default;
    explicit SettingsFile(QString fixedPath) : fixedPath_(std::move(fixedPath)) {}

    QString path() const;
    static QString defaultPath();

    // A missing file gives the defaults and writes them at once; a file that cannot be read or
    // decoded gives the defaults, and one with unusable members gives the usable ones. Either
    // stays untouched until the first save, which keeps it beside the new one as
    // "settings.json.bad". Every problem is one line on standard error.
    Settings load();

    // Replaces the file atomically. Returns false when nothing was written; the old file then
    // stays as it was. The first failure after a success is one line on standard error.
    bool save(const Settings& settings);

    // What the last load found wrong, one line each, as written to standard error.
    const std::vector<std::string>& problems() const { return problems_; }
    // False when the last load found nothing to use (the file could not be read or decoded at
    // all, and gave the defaults).
    bool loadedUsable() const { return loadedUsable_; }

    // Whether the file is no longer what the last load read or the last save wrote: someone
    // else changed, replaced or removed it. The program's own saves never count.
    bool changedByOthers() const;

    // Larger files are not read: a settings file is a few kilobytes.
    static constexpr qint64 maxFileSize = 1024 * 1024;

private:
    bool keepBadCopy();
    void removeStaleTemporaries() const;
    void report(const QString& line);
    // What the file is now: its bytes, or what it is instead of a readable file.
    QByteArray look() const;

    QString fixedPath_;
    bool badFileOnDisk_ = false;
    bool saveFailureReported_ = false;
    bool loadedUsable_ = true;
    QByteArray seen_;  // look() after the last load or save
    std::vector<std::string> problems_;
};

}  // namespace sv
