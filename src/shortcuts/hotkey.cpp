/*
 * Turns shortcut text into a modifier mask and a key code, and back, reading the tables
 * modifierKeys and keyPositions in both directions. Parsing trims the text, cuts it at plus signs
 * and sorts the pieces into modifiers and one key; text that breaks the notation yields an empty
 * optional. Showing a shortcut parses and formats it again, so it comes out in canonical order.
 */
#include "shortcuts/hotkey.h"

#include <vector>

namespace sv {

namespace {

// Length of a white-space character (Unicode space separator or tab) starting at s[i], or 0.
// Line breaks are deliberately not white space here.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t') return 1;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
    if (i + 2 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 1]);
        const auto e = static_cast<unsigned char>(s[i + 2]);
        // In UTF-8 these are U+1680, U+2000 to U+200A, U+202F, U+205F and U+3000. The third byte
        // needs no lower bound, since a valid continuation byte is at least 0x80.
        if ((c == 0xE1 && d == 0x9A && e == 0x80) ||
            (c == 0xE2 && d == 0x80 && (e <= 0x8A || e == 0xAF)) ||
            (c == 0xE2 && d == 0x81 && e == 0x9F) || (c == 0xE3 && d == 0x80 && e == 0x80)) {
            return 3;
        }
    }
    return 0;
}

// Length of a white-space character ending just before s[end], or 0.
std::size_t spaceBefore(std::string_view s, std::size_t end) {
    // The match must reach exactly to `end`: for E3 80 80, lengths 1 and 2 start on a bare 0x80
    // and find nothing, and length 3 matches.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (spaceAt(s, end - len) == len) return len;
    }
    return 0;
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size(), n = 0;
    while (b < e && (n = spaceAt(s, b)) != 0)
        b += n;
    while (e > b && (n = spaceBefore(s.substr(0, e), e)) != 0)
        e -= n;
    return s.substr(b, e - b);
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::uint32_t modifierBit(std::string_view piece) {
    for (const ModifierKey& m : modifierKeys) {
        for (std::string_view w : m.words) {
            if (!w.empty() && equalsIgnoringCase(piece, w)) return m.bit;
        }
    }
    return 0;
}

}  // namespace

std::optional<Hotkey> Hotkey::parse(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim(*text);
    if (trimmed.empty()) return std::nullopt;

    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        const std::size_t plus = trimmed.find('+', start);
        const std::size_t end = plus == std::string_view::npos ? trimmed.size() : plus;
        // Doubled or trailing plus signs are skipped, so "Ctrl++D" reads as "Ctrl+D"; a piece of
        // spaces alone is kept as an empty one and makes the text fail below.
        if (end > start) pieces.push_back(trim(trimmed.substr(start, end - start)));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    if (pieces.empty()) return std::nullopt;

    std::uint32_t mask = 0;
    // Optional rather than 0 for none, because 0 is the code of A.
    std::optional<std::uint32_t> key;
    for (std::string_view piece : pieces) {
        if (const std::uint32_t bit = modifierBit(piece)) {
            mask |= bit;
            continue;
        }
        if (key) return std::nullopt;
        for (const NamedKey& k : named) {
            if (equalsIgnoringCase(piece, k.name)) {
                key = k.code;
                break;
            }
        }
        if (!key) return std::nullopt;
    }
    if (mask == 0 || !key) return std::nullopt;
    return Hotkey{mask, *key};
}

std::optional<std::string_view> Hotkey::nameOf(std::uint32_t keyCode) {
    if (const KeyPosition* p = keyPositionOf(keyCode)) return p->name;
    return std::nullopt;
}

std::optional<std::string> Hotkey::format(std::uint32_t mods, std::uint32_t keyCode) {
    const auto name = nameOf(keyCode);
    if (!name) return std::nullopt;
    return modifierPrefix(mods, &ModifierKey::shortcut) + std::string(*name);
}

std::string Hotkey::shown(std::string_view text, const KeyLabel& label) {
    const auto hotkey = parse(text);
    if (!hotkey) return std::string(text);
    // Has a value here: parse takes its codes from the table that format looks in.
    std::string out = *format(hotkey->mods, hotkey->keyCode);
    // The key's name is the tail of the canonical text: "shift+ctrl+z" becomes "Ctrl+Shift+Z", and
    // the label "Y" replaces it from index 11. An empty function or an empty label keeps the name.
    if (const auto key = label ? label(hotkey->keyCode) : std::nullopt; key && !key->empty())
        out.replace(out.size() - nameOf(hotkey->keyCode)->size(), std::string::npos, *key);
    return out;
}

}  // namespace sv
