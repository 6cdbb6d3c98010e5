/*
 * Pins down how shortcut text, modifier masks and key codes convert into one another, and checks
 * the tables behind that conversion. Parsing is tested against fixed cases, formatting against
 * fixed text, and then the two are chained so that what one writes the other must read back. The
 * last two tests check the key and modifier tables themselves: lookups need unique keys, and
 * prefixes need modifier bits that do not overlap.
 */
#include "shortcuts/hotkey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "shortcuts/key_positions.h"

namespace sv {
namespace {

constexpr std::uint32_t ctrl = Hotkey::controlKey, alt = Hotkey::optionKey,
                        shift = Hotkey::shiftKey, cmd = Hotkey::cmdKey;

struct ParseCase {
    std::string text;
    // Holds nullopt when the text must be refused.
    std::optional<Hotkey> expected;
};

TEST(HotkeyParse, Cases) {
    // A shortcut needs at least one modifier and exactly one key, in any order and case; a
    // repeated modifier counts once. Empty pieces between plus signs are skipped, but a blank
    // piece is not: "Ctrl++D" gives {ctrl, 2}, while "Ctrl+ +D" is refused.
    const ParseCase cases[] = {
        {"Ctrl+Shift+D", Hotkey{ctrl | shift, 2}},
        {"Ctrl+Shift+Up", Hotkey{ctrl | shift, 126}},
        {"CTRL+PAGEDOWN", Hotkey{ctrl, 121}},
        {"D", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl+D+E", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"++", std::nullopt},
        {"Ctrl+Foo", std::nullopt},
        {"Ctrl+ +D", std::nullopt},
        {"Ctrl++D", Hotkey{ctrl, 2}},
        {"+Ctrl+D+", Hotkey{ctrl, 2}},
        {"Shift+Ctrl+D", Hotkey{ctrl | shift, 2}},
        {"D+Ctrl", Hotkey{ctrl, 2}},
        {"Ctrl+Ctrl+D", Hotkey{ctrl, 2}},
        {"Cmd+A", Hotkey{cmd, 0}},
        {"Command+A", Hotkey{cmd, 0}},
        {"Win+A", Hotkey{cmd, 0}},
        {"opt+pagedown", Hotkey{alt, 121}},
        {"Option+F9", Hotkey{alt, 101}},
        {"control+`", Hotkey{ctrl, 50}},
        {"Ctrl+\\", Hotkey{ctrl, 42}},
        {" ctrl + shift + d ", Hotkey{ctrl | shift, 2}},
        {"\tCtrl+D\t", Hotkey{ctrl, 2}},
        {"\xC2\xA0"
         "Ctrl+D\xE2\x80\x83",
         Hotkey{ctrl, 2}},             // no-break space, em space
        {"Ctrl+D\n", std::nullopt},    // a line break is not trimmed
        {"Ctrl+Shift", std::nullopt},  // modifiers only
        {"Ctrl+Plus", std::nullopt},
        {"Ctrl+F13", std::nullopt},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Hotkey::parse(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Hotkey::parse(std::nullopt), std::nullopt);
}

TEST(HotkeyFormat, Cases) {
    EXPECT_EQ(Hotkey::format(ctrl | alt | shift | cmd, 49), "Ctrl+Alt+Shift+Cmd+Space");
    // Formatting accepts a key without modifiers, although parsing refuses "D", so this text does
    // not round-trip.
    EXPECT_EQ(Hotkey::format(0, 2), "D");
    EXPECT_EQ(Hotkey::format(ctrl | 0x1, 2), "Ctrl+D");  // other bits are ignored
    // A code without a named key gives no text at all, rather than a bare "Ctrl+".
    for (std::uint32_t code : {200u, 10u}) {
        EXPECT_EQ(Hotkey::format(ctrl, code), std::nullopt);
        EXPECT_EQ(Hotkey::format(0, code), std::nullopt);
    }
}

TEST(HotkeyFormat, CanonicalFormsSurviveARoundTrip) {
    for (const char* text : {"Ctrl+Shift+D", "Ctrl+Alt+F9", "Ctrl+Shift+Up", "Alt+1",
                             "Ctrl+Shift+PageDown", "Ctrl+Shift+Space"}) {
        const auto h = Hotkey::parse(text);
        ASSERT_TRUE(h) << text;
        EXPECT_EQ(Hotkey::format(h->mods, h->keyCode), text);
    }
    // Accepted spellings that formatting replaces with the canonical name and modifier order.
    const std::pair<const char*, const char*> lenient[] = {
        {"shift+control+d", "Ctrl+Shift+D"}, {"Win+A", "Cmd+A"}, {"opt+pagedown", "Alt+PageDown"}};
    for (auto [in, canonical] : lenient) {
        const auto h = Hotkey::parse(in);
        ASSERT_TRUE(h) << in;
        EXPECT_EQ(Hotkey::format(h->mods, h->keyCode), canonical);
    }
}

TEST(HotkeyFormat, EveryMaskAndCodeRoundTrips) {
    // Starts at 1 because parsing refuses a shortcut without modifiers. The mask bits are local to
    // this loop: mask 5 (binary 0101) selects ctrl and shift.
    for (std::uint32_t mask = 1; mask < 16; ++mask) {
        const std::uint32_t mods = ((mask & 1) ? ctrl : 0) | ((mask & 2) ? alt : 0) |
                                   ((mask & 4) ? shift : 0) | ((mask & 8) ? cmd : 0);
        for (const auto& k : Hotkey::named) {
            const auto text = Hotkey::format(mods, k.code);
            ASSERT_TRUE(text);
            EXPECT_EQ(Hotkey::parse(*text), (Hotkey{mods, k.code})) << *text;
        }
    }
}

// Every way of naming a key finds one position: the shortcut text (in any case), the key code,
// the XKB name and the US keysym.
TEST(KeyPositions, EveryColumnIsUnique) {
    std::set<std::string> names, xkbNames, keysyms, shifted;
    std::set<std::uint32_t> codes;
    for (const KeyPosition& k : keyPositions) {
        // Lowercased so that two names differing only in case collide in the set, since parsing
        // ignores case.
        std::string lower(k.name);
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        names.insert(lower);
        codes.insert(k.code);
        xkbNames.insert(std::string(k.xkbName));
        keysyms.insert(std::string(k.usKeysym));
        // The shifted keysym may be empty, so duplicates are caught on insertion instead of by the
        // set's final size.
        if (!k.usShifted.empty()) {
            EXPECT_TRUE(shifted.insert(std::string(k.usShifted)).second) << k.usShifted;
        }
        // Compares addresses: the lookup must return this very table element, so a duplicate found
        // earlier would fail.
        EXPECT_EQ(keyPositionOf(k.code), &k);
        EXPECT_EQ(keyPositionWithXkbName(k.xkbName), &k);
    }
    EXPECT_EQ(&Hotkey::named, &keyPositions);
    // Adding or removing a key means updating this count here and below. Sets drop duplicates, so
    // a column of 73 distinct values repeats none.
    EXPECT_EQ(keyPositions.size(), 73u);
    for (const auto* column : {&names, &xkbNames, &keysyms})
        EXPECT_EQ(column->size(), 73u);
    EXPECT_EQ(codes.size(), 73u);
}

TEST(ModifierKeys, EachNotationWritesThemInOneOrder) {
    std::uint32_t bits = 0;
    for (const ModifierKey& m : modifierKeys) {
        // Checked before the bit is merged in; with the comparison after the loop, it shows that
        // the modifiers cover the full mask without sharing a bit.
        EXPECT_EQ(bits & m.bit, 0u);
        bits |= m.bit;
    }
    EXPECT_EQ(bits, Hotkey::allModifiers);
    const std::uint32_t all = Hotkey::allModifiers;
    // The member pointer selects the notation. Each prefix ends ready for a key name to be
    // appended.
    EXPECT_EQ(modifierPrefix(all, &ModifierKey::shortcut), "Ctrl+Alt+Shift+Cmd+");
    EXPECT_EQ(modifierPrefix(all, &ModifierKey::sway), "ctrl+mod1+shift+mod4+");
    EXPECT_EQ(modifierPrefix(all, &ModifierKey::gnome), "<Control><Alt><Shift><Super>");
    EXPECT_EQ(modifierPrefix(all, &ModifierKey::xdg), "CTRL+ALT+SHIFT+LOGO+");
    EXPECT_EQ(modifierPrefix(shift | cmd, &ModifierKey::gnome), "<Shift><Super>");
    EXPECT_EQ(modifierPrefix(0, &ModifierKey::shortcut), "");
}

}  // namespace
}  // namespace sv
