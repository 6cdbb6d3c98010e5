// The one table of actions that the keys, the socket, the settings and the toolbar read.
#include "shortcuts/action_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shortcuts/hotkey.h"

namespace sv {
namespace {

TEST(ActionTable, IdsAreUniqueAndDefaultKeysParseAndDiffer) {
    std::set<std::string_view> ids;
    std::set<std::pair<std::uint32_t, std::uint32_t>> combinations;
    for (const ActionSpec& a : actionTable()) {
        SCOPED_TRACE(std::string(a.id));
        EXPECT_TRUE(ids.insert(a.id).second);
        EXPECT_NE(std::string(a.label), "");
        if (a.defaultKeys.empty()) continue;
        const auto key = Hotkey::parse(a.defaultKeys);
        ASSERT_TRUE(key.has_value());
        // Two actions on one combination: the later would never run.
        EXPECT_TRUE(combinations.insert({key->mods, key->keyCode}).second);
    }
    for (const ActionSpec& a : outsideCommands()) {
        EXPECT_FALSE(ids.contains(a.id)) << a.id;
        EXPECT_TRUE(a.defaultKeys.empty()) << a.id;
        EXPECT_EQ(findAction(a.id), nullptr) << a.id;
    }
}

// A tool's action id is the tool's text name, which the settings and the toolbar use too.
TEST(ActionTable, EachToolHasTheActionNamedAfterIt) {
    for (const Tool t : allTools) {
        const ActionSpec& a = toolAction(t);
        EXPECT_EQ(a.id, rawValue(t));
        EXPECT_EQ(findAction(a.id), &a);
    }
    EXPECT_EQ(findAction("nope"), nullptr);
    EXPECT_FALSE(findAction("undo")->tool.has_value());
}

}  // namespace
}  // namespace sv
