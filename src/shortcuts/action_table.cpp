/*
 * Keeps the program's commands in two constant arrays, built at compile time, and hands them out
 * as views or single rows. Listing goes through the two spans, while lookups by id or by tool walk
 * the main array from the top. Nothing is allocated or changed at run time, so the spans, pointers
 * and references returned here stay valid for the whole run. A compile-time check ties the main
 * array to the list of tools, and the lookup by tool depends on it.
 */
#include "shortcuts/action_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// Marks the labels for the translation tools without needing Qt here: the core stays plain C++,
// and the labels are translated where they are shown.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace sv {

namespace {

// clang-format off
constexpr auto actions = std::to_array<ActionSpec>({
    {"cursor", QT_TRANSLATE_NOOP("sv::Actions", "Cursor (click through)"), "Ctrl+Shift+0", {}, {}, false},
    {"pen", QT_TRANSLATE_NOOP("sv::Actions", "Pen"), "Ctrl+Shift+1", Tool::pen, "pencil", true},
    {"highlighter", QT_TRANSLATE_NOOP("sv::Actions", "Highlighter"), "Ctrl+Shift+2", Tool::highlighter, "highlighter", true},
    {"eraser", QT_TRANSLATE_NOOP("sv::Actions", "Eraser (whole stroke)"), "Ctrl+Shift+3", Tool::eraser, "eraser", true},
    {"rubout", QT_TRANSLATE_NOOP("sv::Actions", "Rub out (part of stroke)"), "Ctrl+Shift+4", Tool::rubout, "circle.dashed", true},
    {"line", QT_TRANSLATE_NOOP("sv::Actions", "Line"), "Ctrl+Shift+5", Tool::line, "line.diagonal", true},
    {"box", QT_TRANSLATE_NOOP("sv::Actions", "Box"), "Ctrl+Shift+6", Tool::box, "rectangle", true},
    {"oval", QT_TRANSLATE_NOOP("sv::Actions", "Oval"), "Ctrl+Shift+7", Tool::oval, "oval", true},
    {"arrow", QT_TRANSLATE_NOOP("sv::Actions", "Arrow"), "Ctrl+Shift+8", Tool::arrow, "arrow.up.right", true},
    {"laser", QT_TRANSLATE_NOOP("sv::Actions", "Laser pointer (fades)"), "Ctrl+Shift+9", Tool::laser, "laser", true},
    {"undo", QT_TRANSLATE_NOOP("sv::Actions", "Undo"), "Ctrl+Shift+Z", {}, {}, false},
    {"redo", QT_TRANSLATE_NOOP("sv::Actions", "Redo"), "Ctrl+Shift+Y", {}, {}, false},
    {"clear", QT_TRANSLATE_NOOP("sv::Actions", "Clear all"), "Ctrl+Shift+C", {}, {}, false},
    {"sizeUp", QT_TRANSLATE_NOOP("sv::Actions", "Bigger pen size"), "Ctrl+Shift+Up", {}, {}, false},
    {"sizeDown", QT_TRANSLATE_NOOP("sv::Actions", "Smaller pen size"), "Ctrl+Shift+Down", {}, {}, false},
    {"toggleDraw", QT_TRANSLATE_NOOP("sv::Actions", "Switch between draw and cursor"), "Ctrl+Shift+Space", {}, {}, true},
    {"toggleOverlay", QT_TRANSLATE_NOOP("sv::Actions", "Show / hide ink"), "Ctrl+Shift+D", {}, {}, true},
    {"collapse", QT_TRANSLATE_NOOP("sv::Actions", "Tuck / expand toolbar"), "Ctrl+Shift+T", {}, {}, false},
});

// These rows are in a separate array, so a loop over actionTable() never meets them and
// findAction("quit") gives null. Code that accepts outside commands has to search both arrays.
constexpr auto outside = std::to_array<ActionSpec>({
    {"show", QT_TRANSLATE_NOOP("sv::Actions", "Show toolbar and ink"), "", {}, {}, false},
    {"quit", QT_TRANSLATE_NOOP("sv::Actions", "Quit Sketchveil"), "", {}, {}, false},
});
// clang-format on

// Every tool has exactly one row, with its icon: the toolbar's tool buttons and the tool keys
// rely on it.
constexpr bool eachToolOnce() {
    // Runs in the compiler. A tool added to allTools without a row here stops the build at the
    // static_assert below.
    for (const Tool t : allTools) {
        int rows = 0;
        for (const ActionSpec& a : actions)
            rows += a.tool == t && !a.icon.empty() ? 1 : 0;
        // A row counts when it has both the tool and an icon: a tool row with an empty icon gives
        // 0, a row pasted twice gives 2, and either one fails the check.
        if (rows != 1) return false;
    }
    return true;
}
static_assert(eachToolOnce());

}  // namespace

std::span<const ActionSpec> actionTable() {
    return actions;
}

std::span<const ActionSpec> outsideCommands() {
    return outside;
}

// Compares ids exactly, including case: "sizeUp" is found, "sizeup" is not. The pointer leads into
// the constant array, so the caller must not free it and may keep it.
const ActionSpec* findAction(std::string_view id) {
    const auto it = std::find_if(actions.begin(), actions.end(),
                                 [id](const ActionSpec& a) { return a.id == id; });
    return it == actions.end() ? nullptr : &*it;
}

// Returns a reference, so there is no "not found" result; the compile-time check is what allows
// that.
const ActionSpec& toolAction(Tool tool) {
    for (const ActionSpec& a : actions) {
        if (a.tool == tool) return a;
    }
    std::abort();  // unreachable: eachToolOnce()
}

}  // namespace sv
