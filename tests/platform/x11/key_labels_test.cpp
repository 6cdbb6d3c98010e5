// Shortcut keys are stored by position; what a person reads is the label their layout puts on
// that position. Keymaps are compiled from the system's XKB data, as the server would.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/xkb_keymap.h"
#include "shortcuts/hotkey.h"

namespace sv {
namespace {

struct Keymap {
    explicit Keymap(const char* layout, const char* variant = "") {
        const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
        keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~Keymap() {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    // The whole shortcut as shown on the layout's group `group`.
    std::string shown(const std::string& text, xkb_layout_index_t group = 0) const {
        return Hotkey::shown(
            text, [&](std::uint32_t code) { return xkb::keyLabelOn(keymap, group, code); });
    }

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_keymap* keymap = nullptr;
};

struct LabelCase {
    const char* layout;
    const char* variant;
    const char* stored;
    const char* shown;
};

TEST(KeyLabels, EachLayoutNamesThePositionAsItsKeyIsLabelled) {
    const std::vector<LabelCase> cases = {
        // The US layout is what the stored names are written for.
        {"us", "", "Ctrl+Shift+Z", "Ctrl+Shift+Z"},
        {"us", "", "Ctrl+Alt+[", "Ctrl+Alt+["},
        // German: Y and Z trade places; umlauts and accents sit on punctuation positions.
        {"de", "", "Ctrl+Shift+Z", "Ctrl+Shift+Y"},
        {"de", "", "Ctrl+Shift+Y", "Ctrl+Shift+Z"},
        {"de", "", "Ctrl+Shift+[", "Ctrl+Shift+Ü"},
        {"de", "", "Ctrl+Shift+;", "Ctrl+Shift+Ö"},
        {"de", "", "Ctrl+Shift+/", "Ctrl+Shift+-"},
        {"de", "", "Ctrl+Shift+=", "Ctrl+Shift+´"},  // a dead key, as its accent
        {"de", "", "Ctrl+Shift+`", "Ctrl+Shift+^"},
        // French: the digits are on the shifted level, letters move.
        {"fr", "", "Ctrl+Shift+1", "Ctrl+Shift+1"},
        {"fr", "", "Ctrl+Shift+0", "Ctrl+Shift+0"},
        {"fr", "", "Ctrl+Shift+A", "Ctrl+Shift+Q"},
        {"fr", "", "Ctrl+Shift+Z", "Ctrl+Shift+W"},
        {"fr", "", "Ctrl+Shift+;", "Ctrl+Shift+M"},
        {"fr", "", "Ctrl+Shift+M", "Ctrl+Shift+,"},
        // Dvorak: letters on punctuation positions and the other way round.
        {"us", "dvorak", "Ctrl+Shift+Z", "Ctrl+Shift+;"},
        {"us", "dvorak", "Ctrl+Shift+S", "Ctrl+Shift+O"},
        {"us", "dvorak", "Ctrl+Shift+-", "Ctrl+Shift+["},
        // Cyrillic: the letter on the key, upper case.
        {"ru", "", "Ctrl+Shift+A", "Ctrl+Shift+Ф"},
        // Keys named for what they do keep their names on every layout.
        {"de", "", "Ctrl+Shift+F5", "Ctrl+Shift+F5"},
        {"fr", "", "Alt+Left", "Alt+Left"},
        {"ru", "", "Ctrl+Space", "Ctrl+Space"},
        {"de", "", "Ctrl+Enter", "Ctrl+Enter"},
        // The canonical form, whatever the spelling stored.
        {"de", "", "shift + ctrl + z", "Ctrl+Shift+Y"},
        // Nothing to name: shown as stored.
        {"de", "", "Ctrl+Shift+", "Ctrl+Shift+"},
        {"de", "", "", ""},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "(" + c.variant + ") " + c.stored);
        const Keymap keymap(c.layout, c.variant);
        ASSERT_NE(keymap.keymap, nullptr);
        EXPECT_EQ(keymap.shown(c.stored), c.shown);
    }
}

TEST(KeyLabels, TheActiveGroupOfATwoLayoutKeyboardDecides) {
    const Keymap keymap("us,de");
    ASSERT_NE(keymap.keymap, nullptr);
    EXPECT_EQ(keymap.shown("Ctrl+Shift+Z", 0), "Ctrl+Shift+Z");
    EXPECT_EQ(keymap.shown("Ctrl+Shift+Z", 1), "Ctrl+Shift+Y");
    // A group the key does not have falls back to its first, as the server does.
    EXPECT_EQ(keymap.shown("Ctrl+Shift+Z", 5), "Ctrl+Shift+Z");
}

TEST(KeyLabels, SymbolsWithoutAPrintableLabelKeepTheName) {
    // Function keys on character positions, control characters and no symbol at all.
    for (const xkb_keysym_t sym : {XKB_KEY_NoSymbol, XKB_KEY_Return, XKB_KEY_BackSpace,
                                   XKB_KEY_space, XKB_KEY_ISO_Level3_Shift}) {
        SCOPED_TRACE(sym);
        EXPECT_EQ(xkb::keyLabel(6, sym, XKB_KEY_NoSymbol), std::nullopt);
    }
    // An unknown key code has no label either.
    EXPECT_EQ(xkb::keyLabel(0xffff, XKB_KEY_a, XKB_KEY_A), std::nullopt);
}

}  // namespace
}  // namespace sv
