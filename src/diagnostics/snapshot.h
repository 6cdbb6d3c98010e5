#pragma once

#include <iosfwd>
#include <string>

namespace sv::Snapshot {

// Renders the toolbar in three states and a canvas with sample ink to PNG files in `dir`
// (created with its parents), printing one line per file: "wrote <name>", or "FAIL write
// <name>" / "FAIL render <name>". Returns 0 when every file was written, 1 otherwise. Needs an
// application object (the offscreen platform is enough).
int run(const std::string& dir, std::ostream& out);

}  // namespace sv::Snapshot
