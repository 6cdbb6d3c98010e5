#pragma once

#include <string_view>

namespace sv {

// An sRGB colour with components from 0 to 1.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Parses colour hex text ("#FF3B30", "FF3B30"). Never fails: text without hex digits is black,
// only the low 24 bits of the number count, and alpha is always 1.
Rgb colorFromHex(std::string_view hex);

// The ink colour everyone starts with, as the settings keep it.
inline constexpr std::string_view defaultColorHex = "#FF3B30";

}  // namespace sv
