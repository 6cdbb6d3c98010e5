#include "platform/x11/pointer_trail.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace sv {
namespace {

// What the server reported before the press, in order.
struct Moved {
    QPoint at;
    std::uint32_t time;
};
struct Left {
    std::uint32_t time;
};
struct Entered {
    std::uint32_t time;
};
using Report = std::variant<Moved, Left, Entered>;

struct Case {
    std::string name;
    std::vector<Report> before;
    QPoint pressed;
    std::uint32_t time;
    std::optional<QPoint> happened;  // where the press happened, when not where it was reported
};

// Rows print as their names.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::optional<QPoint> place(const Case& c) {
    PointerTrail trail;
    for (const Report& r : c.before) {
        if (const auto* m = std::get_if<Moved>(&r)) trail.moved(m->at, m->time);
        if (const auto* l = std::get_if<Left>(&r)) trail.left(l->time);
        if (const auto* e = std::get_if<Entered>(&r)) trail.entered(e->time);
    }
    return trail.pressedAt(c.pressed, c.time);
}

class PressPlace : public ::testing::TestWithParam<Case> {};

TEST_P(PressPlace, IsWhereThePointerWas) {
    const Case& c = GetParam();
    EXPECT_EQ(place(c), c.happened);
}

const QPoint toolbar{92, 240}, corner{0, 0}, drawn{600, 600}, elsewhere{1108, 960};

INSTANTIATE_TEST_SUITE_P(
    PointerTrail, PressPlace,
    ::testing::Values(
        // Presses where the last motion was, or with nothing known yet, stay.
        Case{"at_the_last_motion", {Moved{drawn, 90}}, drawn, 100, std::nullopt},
        Case{"before_any_motion", {}, elsewhere, 100, std::nullopt},
        Case{"before_any_motion_after_an_enter", {Entered{90}}, elsewhere, 100, std::nullopt},
        // XWayland under sway: a leave and an enter at the window's corner come with the
        // press, at its very time, and the press is reported at that corner.
        Case{"crossing_made_up_at_the_press",
             {Moved{toolbar, 480}, Left{500}, Entered{500}},
             corner,
             500,
             toolbar},
        // On a busy machine XWayland stamps the press some milliseconds after that crossing.
        Case{"crossing_made_up_just_before_the_press",
             {Moved{toolbar, 480}, Left{500}, Entered{500}},
             corner,
             501,
             toolbar},
        Case{"crossing_made_up_well_before_the_press",
             {Moved{toolbar, 480}, Left{500}, Entered{500}},
             corner,
             560,
             toolbar},
        // A crossing after the press did not come with it.
        Case{"crossing_after_the_press",
             {Moved{toolbar, 480}, Left{500}, Entered{500}},
             corner,
             499,
             std::nullopt},
        // ... or the press comes somewhere the pointer never went, with no crossing at all.
        Case{"moved_without_a_motion", {Moved{drawn, 600}}, elsewhere, 700, drawn},
        Case{
            "later_motion_counts", {Moved{toolbar, 500}, Moved{drawn, 600}}, elsewhere, 700, drawn},
        // Reports from two connections: one older than the latest comes late and is left out.
        Case{"late_report_of_an_older_motion",
             {Moved{drawn, 600}, Moved{toolbar, 500}},
             elsewhere,
             700,
             drawn},
        Case{
            "late_report_of_an_older_leave", {Moved{drawn, 600}, Left{500}}, elsewhere, 700, drawn},
        // The pointer left our windows and came back elsewhere: there it is.
        Case{"left_and_came_back_later",
             {Moved{toolbar, 400}, Left{500}, Entered{900}},
             elsewhere,
             1200,
             std::nullopt},
        Case{"left_and_came_back_just_before_the_press",
             {Moved{toolbar, 400}, Left{500}, Entered{1200}},
             elsewhere,
             1200,
             std::nullopt},
        Case{"entered_at_the_press_after_leaving_earlier",
             {Moved{toolbar, 300}, Left{400}, Entered{500}},
             elsewhere,
             500,
             std::nullopt},
        Case{"left_without_coming_back",
             {Moved{toolbar, 400}, Left{500}},
             elsewhere,
             500,
             std::nullopt},
        // A motion after a crossing is where the pointer is.
        Case{"motion_after_the_crossing",
             {Moved{toolbar, 400}, Left{500}, Entered{500}, Moved{drawn, 500}},
             elsewhere,
             500,
             drawn}),
    [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

// Xorg reports every press where the pointer is: a press there stays, whatever the trail says.
TEST(PointerTrail, APressStaysWhereAServerThatNeverMisplacesOneSays) {
    PointerTrail trail;
    trail.setPressesMayBeMisplaced(false);
    trail.moved(toolbar, 480);
    trail.left(500);
    trail.entered(500);
    EXPECT_EQ(trail.pressedAt(corner, 500), std::nullopt);
    trail.moved(drawn, 600);
    EXPECT_EQ(trail.pressedAt(elsewhere, 700), std::nullopt);
}

}  // namespace
}  // namespace sv
