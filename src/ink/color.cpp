#include "ink/color.h"

#include <cstdint>

namespace sv {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isScannerSpace(std::string_view s, std::size_t i, std::size_t* len) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        *len = 1;
        return true;
    }
    // U+0085 next line and U+00A0 no-break space, both two bytes in UTF-8.
    if (c == 0xC2 && i + 1 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 1]);
        if (d == 0x85 || d == 0xA0) {
            *len = 2;
            return true;
        }
    }
    // U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    if (i + 2 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 1]);
        const auto e = static_cast<unsigned char>(s[i + 2]);
        const bool hit =
            (c == 0xE1 && d == 0x9A && e == 0x80) ||
            (c == 0xE2 && d == 0x80 && (e <= 0x8A || e == 0xA8 || e == 0xA9 || e == 0xAF)) ||
            (c == 0xE2 && d == 0x81 && e == 0x9F) || (c == 0xE3 && d == 0x80 && e == 0x80);
        if (hit) {
            *len = 3;
            return true;
        }
    }
    return false;
}

// Reads an unsigned 64-bit number the way a hexadecimal scanner does: leading white space, an
// optional 0x, then the longest run of hex digits; no digits give 0, overflow gives all ones.
std::uint64_t scanHex(std::string_view s) {
    std::size_t i = 0, len = 0;
    while (i < s.size() && isScannerSpace(s, i, &len))
        i += len;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        i + 2 < s.size() && hexDigit(s[i + 2]) >= 0) {
        i += 2;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) break;
        if (value > (UINT64_MAX >> 4)) overflow = true;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return overflow ? UINT64_MAX : value;
}

}  // namespace

Rgb colorFromHex(std::string_view hex) {
    std::size_t first = hex.find_first_not_of('#');
    if (first == std::string_view::npos) return {0, 0, 0, 1};
    std::size_t last = hex.find_last_not_of('#');
    const std::uint64_t v = scanHex(hex.substr(first, last - first + 1));
    return {static_cast<double>((v >> 16) & 0xFF) / 255.0,
            static_cast<double>((v >> 8) & 0xFF) / 255.0, static_cast<double>(v & 0xFF) / 255.0,
            1.0};
}

}  // namespace sv
