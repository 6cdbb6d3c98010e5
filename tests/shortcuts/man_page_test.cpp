// The man page lists the default shortcuts by hand; they must be the ones the program starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "shortcuts/settings.h"

namespace sv {
namespace {

// The ".B <shortcut>" heading of every ".TP" entry in the DEFAULT SHORTCUTS section.
std::vector<std::string> manPageShortcuts(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line, previous;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.starts_with(".SH")) inSection = line == ".SH DEFAULT SHORTCUTS";
        if (inSection && previous == ".TP" && line.starts_with(".B "))
            out.push_back(line.substr(3));
        previous = line;
    }
    return out;
}

TEST(ManPage, ListsEachDefaultShortcutOnce) {
    std::vector<std::string> documented = manPageShortcuts(SKETCHVEIL_MAN_PAGE);
    std::vector<std::string> defaults;
    for (const auto& [id, shortcut] : Settings::defaultHotkeys())
        defaults.push_back(shortcut);
    std::sort(documented.begin(), documented.end());
    std::sort(defaults.begin(), defaults.end());
    EXPECT_EQ(documented, defaults);
}

}  // namespace
}  // namespace sv
