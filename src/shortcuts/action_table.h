#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ink/tool.h"

namespace sv {

// One command of the program, as every part of it knows it: the global shortcuts, the instance
// socket (`sketchveil --action ID`), --list-actions, the settings' default keys and window, the
// toolbar's tips and the tray all read this table, so adding a command is one row here plus its
// handler in the controller.
struct ActionSpec {
    std::string_view id;
    // English, null-terminated; translated in the context "sv::Actions" wherever it shows.
    const char* label;
    // The shortcut a new settings file gets, in the notation of Hotkey; empty for none.
    std::string_view defaultKeys;
    // The tool it chooses, for the tools' actions; their handler is the controller's own.
    std::optional<Tool> tool;
    // A tool's button symbol on the toolbar: an icon of resources/icons/.
    std::string_view icon;
    // Whether its key stays taken while the user does not draw (cursor mode, ink hidden). Every
    // other key is taken only while the user draws, so that the applications keep their own
    // Ctrl+Shift shortcuts (copy in a terminal, redo, a new tab) the rest of the time. Only the
    // keys that bring drawing back need to be there: the tools', the draw/cursor switch and
    // showing the ink.
    bool alwaysLive = false;
};

// Every action in table order: the order of the settings window, the tray's problem list and
// --list-actions.
std::span<const ActionSpec> actionTable();

// Commands that only come from outside (`--action show`, `--action quit`): they have no
// shortcut and are not in the settings window.
std::span<const ActionSpec> outsideCommands();

// The row of `id` in actionTable(), or null.
const ActionSpec* findAction(std::string_view id);
// The action that chooses `tool`; every tool has one, with an icon.
const ActionSpec& toolAction(Tool tool);

}  // namespace sv
