// When the program restacks its windows again, and when a window manager is fighting it.
#include "platform/x11/restack_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

// The root's children bottom to top, 1 our overlay, 2 our toolbar: another program's window 9
// above them, or it and a new window 5.
const std::vector<std::uint32_t> raised{1, 2, 9}, other{5, 1, 2, 9};
const std::vector<std::uint32_t> inkAndToolbar{1, 2}, toolbarAlone{2};

struct Check {
    std::vector<std::uint32_t> stack, wanted;
    std::int64_t time;
};

struct Case {
    const char* name;
    std::vector<Check> checks;
    std::vector<bool> restacked;
};

TEST(RestackGuard, RestacksUnlessTheWindowManagerUndoesItAtOnce) {
    const Case cases[] = {
        {"a window came above ours", {{raised, inkAndToolbar, 0}}, {true}},
        // sway raises an X window as it loses the focus and as it takes it.
        {"the same window raised again right after our restack",
         {{raised, inkAndToolbar, 0}, {raised, inkAndToolbar, 40}, {raised, inkAndToolbar, 90}},
         {true, true, true}},
        {"a window manager undoing every restack at once",
         {{raised, inkAndToolbar, 0},
          {raised, inkAndToolbar, 5},
          {raised, inkAndToolbar, 10},
          {raised, inkAndToolbar, 15},
          {raised, inkAndToolbar, 20}},
         {true, true, true, false, false}},
        {"a burst counts from the last restack, not from a refusal",
         {{raised, inkAndToolbar, 0},
          {raised, inkAndToolbar, 500},
          {raised, inkAndToolbar, 1000},
          {raised, inkAndToolbar, 1900},
          {raised, inkAndToolbar, 2001}},
         {true, true, true, false, true}},
        {"the same stack after a quiet while",
         {{raised, inkAndToolbar, 0},
          {raised, inkAndToolbar, 5},
          {raised, inkAndToolbar, 10},
          {raised, inkAndToolbar, 15},
          {raised, inkAndToolbar, 1500}},
         {true, true, true, false, true}},
        {"the stack changed in between and came back",
         {{raised, inkAndToolbar, 0},
          {raised, inkAndToolbar, 5},
          {raised, inkAndToolbar, 10},
          {other, inkAndToolbar, 15},
          {raised, inkAndToolbar, 20}},
         {true, true, true, true, true}},
        // A hidden overlay stays among the root's children: only the wanted order tells.
        {"the ink hidden or shown in between",
         {{raised, inkAndToolbar, 0},
          {raised, inkAndToolbar, 5},
          {raised, inkAndToolbar, 10},
          {raised, toolbarAlone, 15},
          {raised, inkAndToolbar, 20}},
         {true, true, true, true, true}},
        {"a clock that went back",
         {{raised, inkAndToolbar, 1000},
          {raised, inkAndToolbar, 1005},
          {raised, inkAndToolbar, 1010},
          {raised, inkAndToolbar, 3}},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestackGuard guard;
        std::vector<bool> restacked;
        for (const Check& check : c.checks)
            restacked.push_back(guard.restack(check.stack, check.wanted, check.time));
        EXPECT_EQ(restacked, c.restacked);
    }
}

}  // namespace
}  // namespace sv
