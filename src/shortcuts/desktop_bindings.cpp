/*
 * Turns actions and their shortcut texts into what each desktop reads: bindsym lines for sway,
 * launcher lines for weston, entries for GNOME's custom shortcuts. A shortcut is parsed to a
 * Hotkey, its key position gives the keysym, and the modifiers are spelled in the desktop's
 * notation; a binding that fails on the way is left out. For GNOME there is also the list of
 * paths, which is parsed, stripped of our entries, extended and formatted again. The functions
 * keep no state and start no programs.
 */
#include "shortcuts/desktop_bindings.h"

#include <algorithm>
#include <utility>

#include "shortcuts/key_positions.h"

namespace sv::desktop {

namespace {

// The keysym a key position has on a US layout without Shift: the name desktops bind by.
std::optional<std::string> keysymOf(const Hotkey& hotkey) {
    const KeyPosition* key = keyPositionOf(hotkey.keyCode);
    if (!key) return std::nullopt;
    return std::string(key->usKeysym);
}

// Changes only ASCII letters, so the result does not depend on the locale.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<Desktop> namedDesktop(std::string_view name) {
    const std::string n = lowered(name);
    if (n == "gnome" || n == "gnome-shell") return Desktop::gnome;
    if (n == "sway") return Desktop::sway;
    if (n == "weston") return Desktop::weston;
    return std::nullopt;
}

}  // namespace

// The order of the checks is their priority, and the first known name wins. For "ubuntu:GNOME" the
// loop cuts off "ubuntu", which is unknown, then tries "GNOME" and returns before looking at the
// other hints.
Desktop desktopOf(const DesktopHints& hints) {
    // "ubuntu:GNOME": any of the names counts.
    std::string_view names = hints.currentDesktop;
    while (!names.empty()) {
        const auto colon = names.find(':');
        if (const auto d = namedDesktop(names.substr(0, colon))) return *d;
        // The last name has no colon after it; the empty view then ends the loop.
        names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
    }
    if (const auto d = namedDesktop(hints.sessionDesktop)) return *d;
    if (hints.swaySocket) return Desktop::sway;
    // Started from a console, sway and weston set none of the variables.
    return namedDesktop(hints.compositor).value_or(Desktop::other);
}

std::string shellWord(std::string_view program) {
    // An empty program counts as unsafe and becomes '' in quotes, so it still takes its place as a
    // word.
    const bool safe = !program.empty() && std::all_of(program.begin(), program.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    });
    if (safe) return std::string(program);
    std::string out = "'";
    for (const char c : program) {
        if (c == '\'') {
            // A single quote cannot be escaped inside single quotes: this closes the quoted part,
            // adds an escaped quote and opens a new part. it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// The member pointer picks which spelling of each modifier is used; apart from that this is the
// same as gnomeAccelerator().
std::optional<std::string> swayKeys(const Hotkey& hotkey) {
    const auto key = keysymOf(hotkey);
    if (!key) return std::nullopt;
    return modifierPrefix(hotkey.mods, &ModifierKey::sway) + *key;
}

std::optional<std::string> gnomeAccelerator(const Hotkey& hotkey) {
    const auto key = keysymOf(hotkey);
    if (!key) return std::nullopt;
    return modifierPrefix(hotkey.mods, &ModifierKey::gnome) + *key;
}

std::vector<std::string> swayLines(const std::vector<Binding>& bindings, std::string_view program) {
    std::vector<std::string> out;
    for (const Binding& b : bindings) {
        const auto hotkey = Hotkey::parse(b.shortcut);
        const auto keys = hotkey ? swayKeys(*hotkey) : std::nullopt;
        if (!keys) continue;
        // The id is added without quotes, so it has to be a plain word for the shell.
        out.push_back("bindsym " + *keys + " exec " + shellWord(program) + " --action " + b.id);
    }
    return out;
}

std::vector<std::string> westonLauncherLines(std::string_view program, std::string_view icon) {
    return {"[launcher]", "icon=" + std::string(icon),
            "path=" + std::string(program) + " --action toggleOverlay"};
}

std::string gnomePathOf(std::string_view id) {
    return std::string(gnomeListPath) + "sketchveil-" + std::string(id) + "/";
}

// Decides what withoutOurs() drops from the user's list, so it has to match gnomePathOf() exactly.
// A path ending in "sketchveil-pen/" passes: the part between prefix and last slash is "pen".
// "sketchveil-/" has no id and "sketchveil-a/b/" has a slash inside, so both count as foreign and
// are kept.
bool isOurs(std::string_view path) {
    const std::string prefix = std::string(gnomeListPath) + "sketchveil-";
    return path.starts_with(prefix) && path.size() > prefix.size() + 1 && path.ends_with('/') &&
           path.substr(prefix.size(), path.size() - prefix.size() - 1).find('/') ==
               std::string_view::npos;
}

// Skips the same kind of bindings as swayLines(), so there can be fewer entries than bindings.
std::vector<GnomeEntry> gnomeEntries(const std::vector<Binding>& bindings,
                                     std::string_view program) {
    std::vector<GnomeEntry> out;
    for (const Binding& b : bindings) {
        const auto hotkey = Hotkey::parse(b.shortcut);
        const auto accelerator = hotkey ? gnomeAccelerator(*hotkey) : std::nullopt;
        if (!accelerator) continue;
        out.push_back({gnomePathOf(b.id), "Sketchveil: " + b.label,
                       shellWord(program) + " --action " + b.id, *accelerator});
    }
    return out;
}

std::vector<std::string> withoutOurs(const std::vector<std::string>& current) {
    std::vector<std::string> out;
    for (const std::string& path : current) {
        if (!isOurs(path)) out.push_back(path);
    }
    return out;
}

std::vector<std::string> withOurs(const std::vector<std::string>& current,
                                  const std::vector<GnomeEntry>& ours) {
    // Taking ours out first makes repeated adding harmless: [x, pen, y] with ours [pen, undo]
    // gives [x, y, pen, undo]. An old entry whose action has no usable shortcut any more
    // disappears this way too.
    std::vector<std::string> out = withoutOurs(current);
    for (const GnomeEntry& e : ours)
        out.push_back(e.path);
    return out;
}

// Accepts the whole text or nothing, so a half-read list is never taken for the user's list and
// written back shorter.
std::optional<std::vector<std::string>> parseStringList(std::string_view text) {
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t'))
            ++i;
    };
    skipSpace();
    // The type prefix is how GVariant prints an empty array, "@as []"; it is accepted before a
    // filled one as well.
    if (text.substr(i).starts_with("@as")) i += 3;
    skipSpace();
    if (i >= text.size() || text[i] != '[') return std::nullopt;
    ++i;
    std::vector<std::string> out;
    skipSpace();
    if (i < text.size() && text[i] == ']') {
        ++i;
    } else {
        while (true) {
            skipSpace();
            if (i >= text.size() || (text[i] != '\'' && text[i] != '"')) return std::nullopt;
            const char quote = text[i++];
            std::string item;
            while (i < text.size() && text[i] != quote) {
                // A backslash is dropped and the character after it taken as it is, so \' does not
                // end the item. This undoes what quoted() does.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                item += text[i++];
            }
            // The text ended before the closing quote.
            if (i >= text.size()) return std::nullopt;
            ++i;
            out.push_back(std::move(item));
            skipSpace();
            if (i < text.size() && text[i] == ',') {
                ++i;
                // Another item has to follow a comma, so "['a',]" is refused at the next quote
                // check.
                continue;
            }
            if (i < text.size() && text[i] == ']') {
                ++i;
                break;
            }
            return std::nullopt;
        }
    }
    skipSpace();
    if (i != text.size()) return std::nullopt;
    return out;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string formatStringList(const std::vector<std::string>& items) {
    // A bare [] would not say what type its elements have, so the empty list carries it.
    if (items.empty()) return "@as []";
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + quoted(items[i]);
    return out + "]";
}

}  // namespace sv::desktop
