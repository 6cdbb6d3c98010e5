#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace sv {

// The order is fixed: the canvas treats positions 2-3 as erasing and 4-7 as shapes; new tools
// come last.
enum class Tool { pen, highlighter, eraser, rubout, line, box, oval, arrow, laser };

inline constexpr std::array<Tool, 9> allTools{Tool::pen,    Tool::highlighter, Tool::eraser,
                                              Tool::rubout, Tool::line,        Tool::box,
                                              Tool::oval,   Tool::arrow,       Tool::laser};

// The tool's text name, which is also its action id and its shortcut's key in the settings.
std::string_view rawValue(Tool tool);

// Exact, case-sensitive match on the text name.
std::optional<Tool> toolFromText(std::string_view text);

inline bool isShape(Tool tool) {
    return static_cast<int>(tool) >= static_cast<int>(Tool::line) &&
           static_cast<int>(tool) <= static_cast<int>(Tool::arrow);
}
inline bool isErasing(Tool tool) {
    return tool == Tool::eraser || tool == Tool::rubout;
}

// The pen size, in points, everyone starts with.
inline constexpr double defaultPenSize = 8;

// Width of a new freehand stroke drawn with `size`: the highlighter is two and a half times wider;
// the laser pen draws as the pen.
inline double freehandWidth(Tool tool, double size) {
    return tool == Tool::highlighter ? size * 2.5 : size;
}

// Radius of the disc that the eraser and rub-out tools clear.
inline double eraseRadius(double size) {
    return size * 1.4 > 6 ? size * 1.4 : 6.0;
}

}  // namespace sv
