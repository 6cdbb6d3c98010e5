#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// The switches that only print something: they need no display and touch no settings file.
enum class InfoRequest { none, help, version, listActions };

// The first of "--help", "--version" and "--list-actions" in `args` (the full argument vector,
// program path first). The word after the first "--snapshot" is that mode's directory, and the
// word after the first "--action" its action id, whatever they say.
InfoRequest infoRequest(const std::vector<std::string>& args);

// The word after the first "--action": the command for the running program; empty when
// "--action" is the last argument, none without "--action".
std::optional<std::string> actionArgument(const std::vector<std::string>& args);

// How "--action" ends; the numbers are documented in usage() and the man page.
enum ActionStatus : int {
    actionDone = 0,
    actionUnknown = 2,     // not an id of the action table, "show" or "quit"
    actionNoInstance = 3,  // nothing runs on this display
    actionNoAnswer = 4,    // the running program did not answer in time
};

// Each action id and its label, one a line: the ids as they are, the labels in the session's
// language.
QString actionList();

// --help, in the session's language.
QString usage();
// "sketchveil 0.1.0" and a line end.
std::string versionLine();

}  // namespace sv
