/*
 * Parses and builds the single-line messages of the instance socket. read() keeps nothing between
 * calls and scans the buffer from its start each time, so a caller appends what arrives and calls
 * again while the state is incomplete. isCommand() serves both ends: runAction() asks it before
 * sending, read() on receipt.
 */
#include "app/remote_command.h"

#include <algorithm>

#include "shortcuts/action_table.h"

namespace sv::remote {

bool isCommand(std::string_view id) {
    const auto outside = outsideCommands();
    return findAction(id) != nullptr ||
           std::any_of(outside.begin(), outside.end(),
                       [id](const ActionSpec& a) { return a.id == id; });
}

Reading read(std::string_view buffered) {
    Reading r;
    // Bytes after the first line end are ignored. Without one, `end` is npos and `line` is the
    // whole buffer.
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
    // Both cases set one limit, however the bytes arrive: 63 characters and the line end pass,
    // while 64 bytes without a line end can no longer become a line that fits.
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
        // Copied, because `id` only points into the caller's buffer.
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

// Does not check `id`: an unknown one is refused by read() at the other end.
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
        case Error::busy:
            return "busy";
    }
    return "malformed";
}

std::string errorAnswer(Error error) {
    return "error " + std::string(errorWord(error)) + '\n';
}

}  // namespace sv::remote
