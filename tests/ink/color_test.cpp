/*
 * Runs colorFromHex over a table of strings and compares the returned channels, scaled to 0-1,
 * with the expected bytes. Malformed input is expected to give a colour too, black when no digits
 * can be read, rather than an error.
 */
#include "ink/color.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sv {
namespace {

struct HexCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    std::string text;
    int red, green, blue;  // 0-255
};

// The log names the case by its text, not by its bytes.
void PrintTo(const HexCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" -> " << c.red << ',' << c.green << ',' << c.blue;
}

class ColorFromHex : public testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHex, ParsesLikeTheHexScanner) {
    const HexCase& c = GetParam();
    const Rgb rgb = colorFromHex(c.text);
    EXPECT_DOUBLE_EQ(rgb.red, c.red / 255.0);
    EXPECT_DOUBLE_EQ(rgb.green, c.green / 255.0);
    EXPECT_DOUBLE_EQ(rgb.blue, c.blue / 255.0);
    // Alpha is 1 even for eight digits, whose last pair lands in blue.
    EXPECT_EQ(rgb.alpha, 1.0);
}

// The digits read form one number whose low 24 bits are the colour: "#12" is 0x000012, so blue 18,
// and "#FFF" is 0x000FFF, so 0, 15, 255. Hashes are dropped only at the ends, so a blank before
// one leaves it in place and stops the scan.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFromHex,
    testing::Values(HexCase{"WithHash", "#FF3B30", 255, 59, 48},
                    HexCase{"WithoutHash", "FF3B30", 255, 59, 48},
                    HexCase{"LowerCase", "#ff3b30", 255, 59, 48}, HexCase{"Empty", "", 0, 0, 0},
                    HexCase{"HashAlone", "#", 0, 0, 0}, HexCase{"NotHex", "#G12345", 0, 0, 0},
                    HexCase{"TwoDigits", "#12", 0, 0, 18},
                    HexCase{"NoShortForm", "#FFF", 0, 15, 255},
                    HexCase{"EightDigitsKeepLowSix", "FF3B30AA", 59, 48, 170},
                    HexCase{"ZeroXPrefix", "0xFF3B30", 255, 59, 48},
                    HexCase{"ZeroXUpper", "0XFF3B30", 255, 59, 48},
                    HexCase{"HashThenZeroX", "#0x0A84FF", 10, 132, 255},
                    HexCase{"HashRuns", "###FF3B30##", 255, 59, 48},
                    HexCase{"Overflow", "FFFFFFFFFFFFFFFFF", 255, 255, 255},
                    HexCase{"BlankBeforeHash", " #FF3B30", 0, 0, 0},
                    HexCase{"LeadingSpaceSkipped", "  FF3B30", 255, 59, 48},
                    HexCase{"LeadingNewlineSkipped", "\n\tFF3B30", 255, 59, 48},
                    HexCase{"TrailingTextIgnored", "FF3B30 is red", 255, 59, 48},
                    HexCase{"HashInsideStops", "FF#3B30", 0, 0, 255},
                    HexCase{"ZeroXWithoutDigits", "0xZZ", 0, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sv
