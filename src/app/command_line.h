#pragma once

#include <string>
#include <vector>

namespace sv {

// The switches that only print something: they need no display and touch no settings file.
enum class InfoRequest { none, help, version };

// The first of "--help" and "--version" in `args` (the full argument vector, program path
// first). The word after the first "--snapshot" is that mode's directory, whatever it says.
InfoRequest infoRequest(const std::vector<std::string>& args);

std::string usage();
// "sketchveil 0.1.0" and a line end.
std::string versionLine();

}  // namespace sv
