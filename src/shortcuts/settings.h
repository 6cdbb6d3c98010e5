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
// Includers of the record get the file it is kept in as well.
#include "shortcuts/settings_file.h"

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
    // The desktop's own key bindings were offered at a start (in a Wayland session whose
    // shortcuts are X key grabs): they are not offered again unasked.
    bool desktopBindingsOffered = false;
    // Seconds from the end of the last laser stroke to the start of its fade.
    double laserFadeSeconds = 1.5;

    static const HotkeyMap& defaultHotkeys();
    static const std::vector<std::string>& defaultPalette();
    static constexpr std::array<double, 6> sizes{3, 5, 8, 11, 16, 24};
    // Index of the size step nearest to `size`; a tie goes to the earlier, smaller step, and
    // anything beyond the ends goes to the end it is beyond.
    static std::size_t nearestSizeStep(double size);

    // Bounds on what a file may hold; the toolbar shows every palette entry, and nothing the
    // program stores is longer than a few dozen characters.
    static constexpr std::size_t maxPaletteEntries = 32;
    static constexpr std::size_t maxTextLength = 256;
    // Identifiers that no action has are kept for a later version, up to this many.
    static constexpr std::size_t maxUnknownHotkeys = 64;
    static constexpr double minLaserFadeSeconds = 0.2;
    static constexpr double maxLaserFadeSeconds = 10;

    // The top level must be an object, else none. Each member is taken when it is usable; a
    // member of the wrong type keeps its default, a palette entry or shortcut of the wrong type
    // is left out, texts longer than maxTextLength are left out, the palette keeps its first
    // maxPaletteEntries entries, a size is brought to the nearest offered step and the laser's
    // fade delay to the nearest of its bounds. A colour
    // that is not hex text ("#FF3B30"), a dock side no toolbar has and a palette left with no
    // colour keep their defaults. Each such change adds one line to `problems` naming the
    // member. Null keeps the default; unknown
    // keys are ignored; missing shortcut identifiers gain their defaults while present ones
    // (even empty) stay as they are.
    static std::optional<Settings> decode(const QByteArray& json,
                                          std::vector<std::string>* problems = nullptr);

    // Pretty-printed JSON with every object's keys sorted. None for a non-finite number.
    std::optional<QByteArray> encode() const;

    // `theirs` with every member that `ours` changed from `base` (each shortcut on its own):
    // what to write over a file someone else changed since the program last read or wrote
    // `base`, so that neither change is lost.
    static Settings merged(const Settings& base, const Settings& ours, const Settings& theirs);

    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace sv
