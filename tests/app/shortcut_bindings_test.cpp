#include "app/shortcut_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/fake_hotkey_service.h"

namespace sv {
namespace {

// The result of parse is dereferenced unchecked, so pass only combinations that parse, never one
// like "Ctrl+Nope".
Hotkey key(const char* text) {
    return *Hotkey::parse(text);
}

// A table whose order differs from the alphabetical order of the settings map, with every
// kind of shortcut: accepted, cleared, missing, unparsable and refused by the system.
class Bindings : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before registerAll, which is when the service accepts or refuses. Set later,
        // Box would have taken number 2 and moved redo to 3.
        hotkeys.refuse = {key("Ctrl+Shift+B")};
        bindings.registerAll(actions, shortcuts);
    }

    auto unregistrations() const { return std::count(log.begin(), log.end(), "unregister"); }

    // The order matters: numbers and the lists of labels follow it.
    const std::vector<Action> actions{
        {"pen", "Pen", {}},   {"undo", "Undo", {}}, {"clear", "Clear all", {}}, {"box", "Box", {}},
        {"redo", "Redo", {}}, {"line", "Line", {}}, {"arrow", "Arrow", {}},
    };
    // Undo is cleared and line has no entry, and neither counts as a failure. Clear does not parse
    // and box is refused, and both do.
    const Settings::HotkeyMap shortcuts{
        {"pen", "Ctrl+Shift+1"},  {"undo", ""},
        {"clear", "Ctrl+Nope"},   {"box", "Ctrl+Shift+B"},
        {"redo", "Ctrl+Shift+R"}, {"arrow", "Ctrl+Shift+A"},
    };
    // Declared before the service, and the service before the bindings. Members are destroyed in
    // reverse, so the bindings can still release their handles into a living service and log.
    std::vector<std::string> log;
    test::FakeHotkeyService hotkeys{&log};
    ShortcutBindings bindings{hotkeys};
};

TEST_F(Bindings, NumbersFollowTheTableAndSkipEmptyMissingAndRefusedShortcuts) {
    // Only accepted shortcuts use up a number: pen takes 1, undo, clear and box take none, redo
    // takes 2, line none, arrow 3. In the map's order arrow would have been 1.
    EXPECT_EQ(bindings.idToAction(),
              (std::map<std::uint32_t, std::string>{{1, "pen"}, {2, "redo"}, {3, "arrow"}}));
    // The service is told each shortcut's action, as desktops that own the keys list them.
    struct Want {
        const char* combination;
        std::uint32_t number;
        const char* id;
        const char* label;
    };
    const Want wanted[] = {{"Ctrl+Shift+1", 1, "pen", "Pen"},
                           {"Ctrl+Shift+R", 2, "redo", "Redo"},
                           {"Ctrl+Shift+A", 3, "arrow", "Arrow"}};
    // Stops the test on a mismatch, because the loop indexes registered by the position in wanted.
    ASSERT_EQ(hotkeys.registered.size(), std::size(wanted));
    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        SCOPED_TRACE(wanted[i].id);
        const auto& r = hotkeys.registered[i];
        EXPECT_EQ(r.hotkey, key(wanted[i].combination));
        EXPECT_EQ(r.number, wanted[i].number);
        EXPECT_EQ(r.purpose.id, wanted[i].id);
        EXPECT_EQ(r.purpose.description, wanted[i].label);
    }
    // Failures are listed by label, not by id.
    EXPECT_EQ(bindings.failed(), (std::vector<std::string>{"Clear all", "Box"}));

    // 0 and 4 lie just outside the numbers given out, 1 to 3.
    for (const auto& [number, id] :
         std::vector<std::pair<std::uint32_t, std::optional<std::string>>>{
             {1, "pen"}, {3, "arrow"}, {0, std::nullopt}, {4, std::nullopt}}) {
        const std::string* found = bindings.actionFor(number);
        EXPECT_EQ(found ? std::optional(*found) : std::nullopt, id) << number;
    }
}

TEST_F(Bindings, UnavailableAreTheRefusedAndTheKeylessInTableOrder) {
    EXPECT_EQ(bindings.unavailable(), (std::vector<std::string>{"Clear all", "Box"}));
    // Changed after registration and without registering again, so unavailable() has to reflect
    // the service's present state. The keys are given in reverse, yet Pen comes before Arrow in
    // the result.
    hotkeys.setKeyless({key("Ctrl+Shift+A"), key("Ctrl+Shift+1")});
    EXPECT_EQ(bindings.unavailable(),
              (std::vector<std::string>{"Pen", "Clear all", "Box", "Arrow"}));
}

TEST_F(Bindings, UnregisterReleasesEveryHandleOnceAndKeepsTheRefusalsListed) {
    // Makes Pen unavailable while it is registered, so that its absence from the list after
    // unregisterAll means something.
    hotkeys.setKeyless({key("Ctrl+Shift+1")});
    bindings.unregisterAll();
    EXPECT_TRUE(hotkeys.active.empty());
    EXPECT_EQ(unregistrations(), 3);  // the refused ones have no handle
    EXPECT_TRUE(bindings.idToAction().empty());
    EXPECT_EQ(bindings.actionFor(1), nullptr);
    // While nothing is registered (the settings window is open) only refusals are unavailable.
    EXPECT_EQ(bindings.failed(), (std::vector<std::string>{"Clear all", "Box"}));
    EXPECT_EQ(bindings.unavailable(), (std::vector<std::string>{"Clear all", "Box"}));
    // The handles are already gone, so a repeated call releases nothing and the count stays at 3.
    bindings.unregisterAll();
    EXPECT_EQ(unregistrations(), 3);

    // Registering again starts over: numbers from 1, refusals as they are now.
    hotkeys.refuse.clear();
    bindings.registerAll(actions, shortcuts);
    // Called twice on purpose: four active handles instead of eight show that registering first
    // gives up the earlier ones.
    bindings.registerAll(actions, shortcuts);
    EXPECT_EQ(hotkeys.active.size(), 4u);
    EXPECT_EQ(bindings.failed(), std::vector<std::string>{"Clear all"});
    // Box is now accepted and takes 2, which moves redo to 3 and arrow to 4. A number is valid
    // only until the next registration.
    EXPECT_EQ(bindings.idToAction(), (std::map<std::uint32_t, std::string>{
                                         {1, "pen"}, {2, "box"}, {3, "redo"}, {4, "arrow"}}));
}

TEST_F(Bindings, ASecondActionOnOneCombinationIsRefusedWithoutAsking) {
    ShortcutBindings other(hotkeys);
    // The two spellings differ in case and spaces but parse to the same hotkey, so duplicates are
    // found by hotkey and not by text. The earlier action in the table keeps it.
    other.registerAll({{"pen", "Pen", {}}, {"highlighter", "Highlighter", {}}},
                      {{"pen", "Ctrl+Shift+P"}, {"highlighter", "ctrl + shift + p"}});
    EXPECT_EQ(other.failed(), std::vector<std::string>{"Highlighter"});
    EXPECT_EQ(other.unavailableIds(), std::set<std::string>{"highlighter"});
    EXPECT_EQ(other.idToAction(), (std::map<std::uint32_t, std::string>{{1, "pen"}}));
    ASSERT_EQ(other.problems().size(), 1u);
    EXPECT_NE(other.problems()[0].find("already the shortcut of Pen"), std::string::npos);
}

TEST_F(Bindings, GoingAwayReleasesEveryHandle) {
    {
        ShortcutBindings other(hotkeys);
        other.registerAll({{"line", "Line", {}}}, {{"line", "Ctrl+Shift+L"}});
        // Three from the fixture plus this one. The block ends without unregisterAll, so the
        // destructor has to release it, and only its own.
        EXPECT_EQ(hotkeys.active.size(), 4u);
    }
    EXPECT_EQ(hotkeys.active.size(), 3u);
}

// While the user does not draw, only the keys that bring drawing back stay taken; the others go
// back to the applications and return with their numbers. A key that stays is never released on
// the way (it may be the one held down to switch).
TEST(BindingsWhileNotDrawing, OnlyTheAlwaysLiveKeysStayTaken) {
    std::vector<std::string> log;
    test::FakeHotkeyService hotkeys{&log};
    ShortcutBindings bindings{hotkeys};
    hotkeys.refuse = {key("Ctrl+Shift+B")};
    const std::vector<Action> actions{
        {"pen", "Pen", {}, true},           {"undo", "Undo", {}, false}, {"box", "Box", {}, false},
        {"toggleDraw", "Switch", {}, true}, {"redo", "Redo", {}, false},
    };
    const Settings::HotkeyMap shortcuts{{"pen", "Ctrl+Shift+1"},
                                        {"undo", "Ctrl+Shift+Z"},
                                        {"box", "Ctrl+Shift+B"},
                                        {"toggleDraw", "Ctrl+Shift+Space"},
                                        {"redo", "Ctrl+Shift+Y"}};
    const auto registeredIds = [&] {
        std::set<std::string> ids;
        for (const auto& [handle, r] : hotkeys.active)
            ids.insert(r.purpose.id);
        return ids;
    };
    const std::map<std::uint32_t, std::string> drawing{
        {1, "pen"}, {2, "undo"}, {3, "toggleDraw"}, {4, "redo"}};

    bindings.registerAll(actions, shortcuts);
    EXPECT_EQ(bindings.idToAction(), drawing);
    EXPECT_EQ(bindings.failed(), std::vector<std::string>{"Box"});

    log.clear();
    bindings.setDrawing(false);
    EXPECT_EQ(registeredIds(), (std::set<std::string>{"pen", "toggleDraw"}));
    EXPECT_EQ(bindings.idToAction(),
              (std::map<std::uint32_t, std::string>{{1, "pen"}, {3, "toggleDraw"}}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "unregister"), 2);  // undo and redo only
    // Known refusals stay listed; a released key is not unavailable.
    EXPECT_EQ(bindings.failed(), std::vector<std::string>{"Box"});
    EXPECT_EQ(bindings.unavailable(), std::vector<std::string>{"Box"});

    log.clear();
    bindings.setDrawing(true);
    EXPECT_EQ(bindings.idToAction(), drawing);
    EXPECT_EQ(log, (std::vector<std::string>{"register 2", "register 4"}));

    // Registered anew while not drawing: the others wait with their numbers kept.
    bindings.setDrawing(false);
    bindings.registerAll(actions, shortcuts);
    EXPECT_EQ(registeredIds(), (std::set<std::string>{"pen", "toggleDraw"}));
    bindings.setDrawing(true);
    EXPECT_EQ(registeredIds(), (std::set<std::string>{"pen", "undo", "toggleDraw", "redo"}));
    EXPECT_EQ(bindings.actionFor(2) ? *bindings.actionFor(2) : "", "undo");
}

}  // namespace
}  // namespace sv
