#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ink/color.h"
#include "ink/tool.h"

namespace sv {

// Everything that outlives the process. Ink is never saved.
struct Settings {
    using HotkeyMap = std::map<std::string, std::string>;

    std::vector<std::string> palette = defaultPalette();
    std::string color{defaultColorHex};
    double size = defaultPenSize;
    std::string dockSide = "Left";
    bool collapsed = false;
    double floatX = 200.0;
    double floatY = 200.0;
    HotkeyMap hotkeys = defaultHotkeys();

    static const HotkeyMap& defaultHotkeys();
    static const std::vector<std::string>& defaultPalette();
    static constexpr std::array<double, 6> sizes{3, 5, 8, 11, 16, 24};
    // Index of the size step nearest to `size`; a tie goes to the earlier, smaller step.
    static std::size_t nearestSizeStep(double size);

    // Strict decoding: the top level must be an object; a member of the wrong type anywhere
    // fails the whole decode; null keeps the default; unknown keys are ignored; missing shortcut
    // identifiers gain their defaults while present ones (even empty) stay as they are.
    static std::optional<Settings> decode(const QByteArray& json);

    // Pretty-printed JSON with every object's keys sorted. None for a non-finite number.
    std::optional<QByteArray> encode() const;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings file on disk: "Sketchveil/settings.json" under the user's configuration
// directory ($XDG_CONFIG_HOME, by default ~/.config), looked up again at every load and save.
class SettingsFile {
public:
    SettingsFile() = default;
    explicit SettingsFile(QString fixedPath) : fixedPath_(std::move(fixedPath)) {}

    QString path() const;
    static QString defaultPath();

    // A missing file gives the defaults and writes them at once; a file that cannot be read or
    // decoded gives the defaults and stays untouched until the first save, which keeps it
    // beside the new one as "settings.json.bad".
    Settings load();

    // Replaces the file atomically. Returns false when nothing was written; the old file then
    // stays as it was.
    bool save(const Settings& settings);

    // Larger files are not read: a settings file is a few kilobytes.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

private:
    bool keepBadCopy();
    void removeStaleTemporaries() const;

    QString fixedPath_;
    bool badFileOnDisk_ = false;
};

}  // namespace sv
