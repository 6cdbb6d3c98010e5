// The message reader of the instance socket: what it takes, and the answer for everything else.
#include "app/remote_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "shortcuts/action_table.h"

namespace sv::remote {
namespace {

using State = Reading::State;

// The ids come from the table itself, so a new action is covered as soon as it has a row there.
TEST(RemoteCommand, EveryCommandIsReadBackFromItsOwnRequest) {
    std::vector<std::string> ids;
    for (const ActionSpec& a : actionTable())
        ids.emplace_back(a.id);
    // These two are no rows of the table, yet read takes them as action ids too.
    ids.insert(ids.end(), {"show", "quit"});
    ASSERT_EQ(ids.size(), actionTable().size() + 2);
    for (const std::string& id : ids) {
        const Reading r = read(actionRequest(id));
        EXPECT_EQ(r.state, State::request) << id;
        EXPECT_EQ(r.kind, Kind::action) << id;
        EXPECT_EQ(r.id, id);
    }
    // The show request is a message of its own: it reads back as Kind::show, while "show" sent
    // through actionRequest above stays Kind::action.
    const Reading show = read(showRequest());
    EXPECT_EQ(show.state, State::request);
    EXPECT_EQ(show.kind, Kind::show);
}

TEST(RemoteCommand, AnythingElseIsAnErrorOrWaitsForTheLineEnd) {
    // Exactly maxMessage bytes without a line end, which is already too long; the row with one
    // byte fewer still waits for more.
    const std::string longLine(maxMessage, 'a');
    const struct {
        const char* name;
        // A std::string can hold a zero byte, but only when its length is given: 12 in that row is
        // the 10 characters of "action pen", the zero and the line end.
        std::string bytes;
        State state;
        Error error;
    } rows[] = {
        {"empty", "", State::incomplete, {}},
        {"half an action", "action tog", State::incomplete, {}},
        {"the word alone", "action", State::incomplete, {}},
        {"an empty line", "\n", State::error, Error::malformed},
        {"unknown id", "action paint\n", State::error, Error::unknownAction},
        {"no id", "action \n", State::error, Error::unknownAction},
        {"ids match only as written", "action Pen\n", State::error, Error::unknownAction},
        {"a trailing space", "action pen \n", State::error, Error::unknownAction},
        {"two spaces", "action  pen\n", State::error, Error::unknownAction},
        {"a carriage return", "action pen\r\n", State::error, Error::malformed},
        {"an id without the verb", "pen\n", State::error, Error::malformed},
        {"another verb", "run pen\n", State::error, Error::malformed},
        {"show with more", "show now\n", State::error, Error::malformed},
        {"a shell command", "action pen; rm -rf ~\n", State::error, Error::unknownAction},
        {"a zero byte", std::string("action pen\0\n", 12), State::error, Error::malformed},
        // Garbage is answered before any line end comes.
        {"binary, unfinished", "\x01\x02\xff", State::error, Error::malformed},
        {"high bytes", "action p\xc3\xa9n\n", State::error, Error::malformed},
        {"a line of the longest length, unfinished", longLine.substr(1), State::incomplete, {}},
        {"too long, unfinished", longLine, State::error, Error::tooLong},
        {"too long, finished", longLine + "\n", State::error, Error::tooLong},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Reading got = read(r.bytes);
        EXPECT_EQ(got.state, r.state);
        // Rows that wait for more bytes hold only a placeholder error, so it is not compared.
        if (r.state == State::error) {
            EXPECT_EQ(got.error, r.error);
        }
    }
}

// Only the first line counts: a second request on the same connection is never run.
TEST(RemoteCommand, ReadsTheFirstLineOnly) {
    const Reading r = read("action pen\naction quit\n");
    // Bytes after the first line end neither spoil the request nor become part of its id.
    EXPECT_EQ(r.state, State::request);
    EXPECT_EQ(r.id, "pen");
}

TEST(RemoteCommand, AnswersNameTheirReason) {
    EXPECT_EQ(errorAnswer(Error::unknownAction), "error unknown-action\n");
    EXPECT_EQ(errorAnswer(Error::tooLong), "error too-long\n");
    EXPECT_EQ(errorAnswer(Error::malformed), "error malformed\n");
    // In the rows above, unfinished input gives State::incomplete and not this error; the text is
    // for a client that never ends its line.
    EXPECT_EQ(errorAnswer(Error::incomplete), "error incomplete\n");
}

// The man page lists the actions by hand.
TEST(RemoteCommand, TheManPageListsEveryCommand) {
    // If the page cannot be opened the loop never runs, and the empty set fails the comparison at
    // the end.
    std::ifstream in(SKETCHVEIL_MAN_PAGE);
    std::set<std::string> documented, commands{"show", "quit"};
    std::string line, previous;
    bool inSection = false;
    while (std::getline(in, line)) {
        // Each heading decides anew, so the next .SH after ACTIONS ends the section.
        if (line.starts_with(".SH")) inSection = line == ".SH ACTIONS";
        // Only a .B line directly after .TP is an entry's tag, so bold words in running text do
        // not count; ".B pen" gives "pen".
        if (inSection && previous == ".TP" && line.starts_with(".B "))
            documented.insert(line.substr(3));
        previous = line;
    }
    for (const ActionSpec& a : actionTable())
        commands.emplace(a.id);
    // Equality works both ways: an action without an entry fails, and so does an entry whose
    // action is gone.
    EXPECT_EQ(documented, commands);
}

}  // namespace
}  // namespace sv::remote
