// colorFromHex on arbitrary bytes: it never fails, every component lies in [0, 1] and alpha is 1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz_check.h"
#include "ink/color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sv::Rgb c = sv::colorFromHex(text);
    for (double v : {c.red, c.green, c.blue})
        FUZZ_CHECK(v >= 0.0 && v <= 1.0);
    FUZZ_CHECK(c.alpha == 1.0);
    // Components are whole bytes over 255, so the colour survives a trip through hex text.
    auto byte = [](double v) { return static_cast<unsigned>(v * 255.0 + 0.5); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", byte(c.red), byte(c.green), byte(c.blue));
    FUZZ_CHECK(sv::colorFromHex(hex) == c);
    return 0;
}
