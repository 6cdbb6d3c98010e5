/*
 * Pins the tool names, their order, the shape and eraser groups, and the width rules, so that a
 * reordered or renamed tool fails here.
 */
#include "ink/tool.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(Tool, NamesRoundTripInFixedOrder) {
    const char* expected[] = {"pen", "highlighter", "eraser", "rubout", "line",
                              "box", "oval",        "arrow",  "laser"};
    // The index doubles as the enum value, so the ranges below depend on order: 2 and 3 erase, 4
    // to 7 are shapes, and laser at 8 is neither.
    for (std::size_t i = 0; i < allTools.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(allTools[i]), i);
        EXPECT_EQ(rawValue(allTools[i]), expected[i]);
        EXPECT_EQ(toolFromText(expected[i]), allTools[i]);
        EXPECT_EQ(isShape(allTools[i]), i >= 4 && i <= 7) << expected[i];
        EXPECT_EQ(isErasing(allTools[i]), i == 2 || i == 3) << expected[i];
    }
}

TEST(Tool, FromTextIsExact) {
    EXPECT_EQ(toolFromText("Pen"), std::nullopt);
    EXPECT_EQ(toolFromText(" pen"), std::nullopt);
    EXPECT_EQ(toolFromText(""), std::nullopt);
    EXPECT_EQ(toolFromText("rubout"), Tool::rubout);
}

TEST(Tool, WidthAndEraseRadius) {
    EXPECT_EQ(freehandWidth(Tool::highlighter, 8), 20);
    EXPECT_EQ(freehandWidth(Tool::pen, 8), 8);
    EXPECT_EQ(freehandWidth(Tool::box, 8), 8);
    EXPECT_EQ(freehandWidth(Tool::laser, 8), 8);
    // Widths 8 and 10 give 1.4 times the width; 2 would give only 2.8, yet 6 is expected.
    EXPECT_EQ(eraseRadius(2), 6);
    EXPECT_DOUBLE_EQ(eraseRadius(10), 14);
    EXPECT_DOUBLE_EQ(eraseRadius(8), 11.2);
}

}  // namespace
}  // namespace sv
