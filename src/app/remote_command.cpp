/*
 * Defines both directions of the instance socket's text protocol: the request and answer lines are
 * built here, and read parses a request. The action table is the single list of ids behind
 * isCommand, which read uses to reject unknown ids and main uses to check an id before sending it.
 * Nothing is kept between calls, so read must be given the whole buffer again each time more bytes
 * arrive.
 */
#include "app/remote_command.h"

#include <algorithm>

// Marks the labels for the translation tools without needing Qt here: this reader stays plain
// C++ (it is fuzzed on its own), and the labels are translated where they are shown.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace sv::remote {

// Built on the first call and kept until the program ends. The views point at string literals, so
// ids and labels taken from it stay valid.
const std::vector<ActionName>& actionTable() {
    static const std::vector<ActionName> table = {
        {"cursor", QT_TRANSLATE_NOOP("sv::Actions", "Cursor (click through)")},
        {"pen", QT_TRANSLATE_NOOP("sv::Actions", "Pen")},
        {"highlighter", QT_TRANSLATE_NOOP("sv::Actions", "Highlighter")},
        {"eraser", QT_TRANSLATE_NOOP("sv::Actions", "Eraser (whole stroke)")},
        {"rubout", QT_TRANSLATE_NOOP("sv::Actions", "Rub out (part of stroke)")},
        {"line", QT_TRANSLATE_NOOP("sv::Actions", "Line")},
        {"box", QT_TRANSLATE_NOOP("sv::Actions", "Box")},
        {"oval", QT_TRANSLATE_NOOP("sv::Actions", "Oval")},
        {"arrow", QT_TRANSLATE_NOOP("sv::Actions", "Arrow")},
        {"undo", QT_TRANSLATE_NOOP("sv::Actions", "Undo")},
        {"redo", QT_TRANSLATE_NOOP("sv::Actions", "Redo")},
        {"clear", QT_TRANSLATE_NOOP("sv::Actions", "Clear all")},
        {"sizeUp", QT_TRANSLATE_NOOP("sv::Actions", "Bigger pen size")},
        {"sizeDown", QT_TRANSLATE_NOOP("sv::Actions", "Smaller pen size")},
        {"toggleDraw", QT_TRANSLATE_NOOP("sv::Actions", "Switch between draw and cursor")},
        {"toggleOverlay", QT_TRANSLATE_NOOP("sv::Actions", "Show / hide ink")},
        {"collapse", QT_TRANSLATE_NOOP("sv::Actions", "Tuck / expand toolbar")},
    };
    return table;
}

bool isCommand(std::string_view id) {
    // Matched exactly, including case, and kept out of the table because they are commands without
    // an entry there.
    if (id == "show" || id == "quit") return true;
    const auto& table = actionTable();
    return std::any_of(table.begin(), table.end(),
                       [id](const ActionName& a) { return a.id == id; });
}

Reading read(std::string_view buffered) {
    Reading r;
    const std::size_t end = buffered.find('\n');
    // Without a line end `end` is npos, and substr then gives the whole buffer. Bytes after the
    // first line end are ignored.
    const std::string_view line = buffered.substr(0, end);
    // Checked before the line is whole, so that garbage is answered at once.
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes fail too, so "show\r\n" is malformed because of its carriage return, and
        // so is a tab.
        if (byte < 0x20 || byte > 0x7e) {
            r.state = Reading::State::error;
            r.error = Error::malformed;
            return r;
        }
    }
    // Both cases allow 63 bytes before the line end: 63 without one may still become a request, 64
    // cannot. Once the line end is there, its position counts and not the buffer's size, which may
    // include later bytes.
    if (end == std::string_view::npos ? buffered.size() >= maxMessage : end >= maxMessage) {
        r.state = Reading::State::error;
        r.error = Error::tooLong;
        return r;
    }
    if (end == std::string_view::npos) return r;

    // The space is part of the word: "action" alone is malformed, while "action " with nothing
    // after it is an unknown action.
    constexpr std::string_view actionWord = "action ";
    if (line == "show") {
        r.state = Reading::State::request;
        r.kind = Kind::show;
    } else if (line.starts_with(actionWord)) {
        const std::string_view id = line.substr(actionWord.size());
        r.state = Reading::State::request;
        r.kind = Kind::action;
        if (!isCommand(id)) {
            r.state = Reading::State::error;
            r.error = Error::unknownAction;
            return r;
        }
        // Copied, so the result does not depend on the caller's buffer. "action show" arrives here
        // as Kind::action with the id "show", unlike the bare "show" above.
        r.id = std::string(id);
    } else {
        r.state = Reading::State::error;
        r.error = Error::malformed;
    }
    return r;
}

std::string showRequest() {
    return "show\n";
}

// Does not check the id; one that isCommand refuses comes back from read as unknownAction.
std::string actionRequest(std::string_view id) {
    return "action " + std::string(id) + '\n';
}

std::string_view errorWord(Error error) {
    switch (error) {
        case Error::tooLong:
            return "too-long";
        case Error::malformed:
            return "malformed";
        case Error::unknownAction:
            return "unknown-action";
        case Error::incomplete:
            return "incomplete";
    }
    // Reached only by a value outside the enumeration.
    return "malformed";
}

std::string errorAnswer(Error error) {
    return "error " + std::string(errorWord(error)) + '\n';
}

}  // namespace sv::remote
