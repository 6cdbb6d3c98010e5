#pragma once

#include <string_view>

namespace sv {

// Writes one problem or status line to standard error as "sketchveil: LINE". Logs and scripts
// (and the end-to-end tests) read these lines, so their English wording is part of the
// program's interface; the line goes out in one write, so that lines of other threads or
// processes sharing the stream never interleave with it.
void report(std::string_view line);

}  // namespace sv
