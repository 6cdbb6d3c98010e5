/*
 * One table serves both directions, so a name always converts back to its tool.
 */
#include "ink/tool.h"

namespace sv {

namespace {
// Indexed by enum value: entries must follow Tool's order.
constexpr std::array<std::string_view, 9> names{"pen", "highlighter", "eraser", "rubout", "line",
                                                "box", "oval",        "arrow",  "laser"};
}

std::string_view rawValue(Tool tool) {
    return names[static_cast<std::size_t>(tool)];
}

std::optional<Tool> toolFromText(std::string_view text) {
    for (Tool t : allTools) {
        if (rawValue(t) == text) return t;
    }
    return std::nullopt;
}

}  // namespace sv
