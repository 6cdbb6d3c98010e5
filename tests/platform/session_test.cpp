/*
 * Checks which environment variable, if any, waylandSessionVariable() names as the sign of a
 * Wayland session. The fixture saves both variables, each case sets or unsets the pair, and
 * TearDown restores them for whatever runs next.
 */
#include "platform/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sv {
namespace {

// Sets the two variables for one case and puts back what the process had.
class Session : public testing::Test {
protected:
    static constexpr const char* kNames[] = {"XDG_SESSION_TYPE", "WAYLAND_DISPLAY"};

    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            // Copied into a string, because setenv may invalidate the pointer. An unset variable
            // stays nullopt, so TearDown unsets it again instead of leaving it empty.
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(Session, WaylandIsToldByTheSessionTypeElseByTheWaylandDisplay) {
    struct Case {
        const char* type;
        const char* display;
        std::optional<std::string_view> variable;
    };
    // The type wins when both tell of Wayland, and "x11" does not overrule a display. An empty
    // display counts as none, and "Wayland" with a capital does not match.
    const Case cases[] = {
        {"wayland", nullptr, "XDG_SESSION_TYPE"}, {"wayland", "wayland-0", "XDG_SESSION_TYPE"},
        {"x11", "wayland-0", "WAYLAND_DISPLAY"},  {nullptr, "wayland-1", "WAYLAND_DISPLAY"},
        {"x11", nullptr, std::nullopt},           {"x11", "", std::nullopt},
        {"Wayland", nullptr, std::nullopt},       {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "(unset)") + ", " +
                     (c.display ? c.display : "(unset)"));
        set("XDG_SESSION_TYPE", c.type);
        set("WAYLAND_DISPLAY", c.display);
        EXPECT_EQ(waylandSessionVariable(), c.variable);
    }
}

}  // namespace
}  // namespace sv
