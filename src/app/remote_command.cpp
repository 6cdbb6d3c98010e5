#include "app/remote_command.h"

#include <algorithm>

namespace sv::remote {

const std::vector<ActionName>& actionTable() {
    static const std::vector<ActionName> table = {
        {"cursor", "Cursor (click through)"},
        {"pen", "Pen"},
        {"highlighter", "Highlighter"},
        {"eraser", "Eraser (whole stroke)"},
        {"rubout", "Rub out (part of stroke)"},
        {"line", "Line"},
        {"box", "Box"},
        {"oval", "Oval"},
        {"arrow", "Arrow"},
        {"undo", "Undo"},
        {"redo", "Redo"},
        {"clear", "Clear all"},
        {"sizeUp", "Bigger pen size"},
        {"sizeDown", "Smaller pen size"},
        {"toggleDraw", "Switch between draw and cursor"},
        {"toggleOverlay", "Show / hide ink"},
        {"collapse", "Tuck / expand toolbar"},
    };
    return table;
}

bool isCommand(std::string_view id) {
    if (id == "show" || id == "quit") return true;
    const auto& table = actionTable();
    return std::any_of(table.begin(), table.end(),
                       [id](const ActionName& a) { return a.id == id; });
}

Reading read(std::string_view buffered) {
    Reading r;
    const std::size_t end = buffered.find('\n');
    const std::string_view line = buffered.substr(0, end);
    // Checked before the line is whole, so that garbage is answered at once.
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) {
            r.state = Reading::State::error;
            r.error = Error::malformed;
            return r;
        }
    }
    if (end == std::string_view::npos ? buffered.size() >= maxMessage : end >= maxMessage) {
        r.state = Reading::State::error;
        r.error = Error::tooLong;
        return r;
    }
    if (end == std::string_view::npos) return r;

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
    return "malformed";
}

std::string errorAnswer(Error error) {
    return "error " + std::string(errorWord(error)) + '\n';
}

}  // namespace sv::remote
