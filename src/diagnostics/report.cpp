/*
 * Builds the whole line, prefix and newline included, before one fwrite and a flush.
 */
#include "diagnostics/report.h"

#include <cstdio>
#include <string>

namespace sv {

void report(std::string_view line) {
    std::string out = "sketchveil: ";
    out.append(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

}  // namespace sv
