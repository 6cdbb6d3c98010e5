#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sv::remote {

// What travels over the instance socket, one line each way. A later start asks "show"; a
// command from outside asks "action ID" with an id of the action table, or "show" or "quit".
// The running program answers "shown" to the first, "done" once an action ran, or
// "error REASON" to anything it does not take.

// Longer than any request: the reader gives up on a line once it has this many bytes.
constexpr std::size_t maxMessage = 64;

// Whether `id` may follow "action ": an id of the action table or of the commands from outside.
bool isCommand(std::string_view id);

enum class Kind { show, action };
// `busy`: the program serves as many connections as it takes; the client may try again soon.
enum class Error { tooLong, malformed, unknownAction, incomplete, busy };

struct Reading {
    enum class State { incomplete, request, error };
    State state = State::incomplete;
    Kind kind = Kind::show;
    std::string id;  // the action's id, for Kind::action
    Error error = Error::malformed;
};

// Reads the one request at the start of `buffered` (everything received so far): incomplete
// until a line end arrives, an error for a line longer than maxMessage, for bytes outside
// printable ASCII and for a line that is not a request, else the request.
Reading read(std::string_view buffered);

// The request lines, with their line ends.
std::string showRequest();
std::string actionRequest(std::string_view id);

// The answers, with their line ends.
inline constexpr std::string_view shownAnswer = "shown\n";
inline constexpr std::string_view doneAnswer = "done\n";
std::string errorAnswer(Error error);
// "unknown-action" and so on: the word an error answer carries.
std::string_view errorWord(Error error);

}  // namespace sv::remote
