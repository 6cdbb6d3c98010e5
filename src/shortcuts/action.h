#pragma once

#include <functional>
#include <string>

namespace sv {

// One command: what the hot keys, the settings window and the toolbar tips refer to by id.
struct Action {
    std::string id;
    std::string label;
    std::function<void()> run;
    // Its key stays taken while the user does not draw (ActionSpec::alwaysLive).
    bool alwaysLive = false;
};

}  // namespace sv
