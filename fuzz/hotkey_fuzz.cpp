// Hotkey::parse on arbitrary text and Hotkey::format on arbitrary numbers.
//  - An accepted text has a canonical form that parses back to the same combination.
//  - format of a valid combination (some of the four modifier bits, a named key) parses back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "shortcuts/hotkey.h"

using sv::Hotkey;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto h = Hotkey::parse(text)) {
        FUZZ_CHECK(h->mods != 0 && (h->mods & ~Hotkey::allModifiers) == 0);
        FUZZ_CHECK(Hotkey::nameOf(h->keyCode));
        const auto canonical = Hotkey::format(h->mods, h->keyCode);
        FUZZ_CHECK(canonical);
        FUZZ_CHECK(Hotkey::parse(*canonical) == h);
    }

    // The first eight bytes, when there are that many, are also a (mods, keyCode) pair.
    if (size >= 8) {
        std::uint32_t mods = 0, keyCode = 0;
        std::memcpy(&mods, data, 4);
        std::memcpy(&keyCode, data + 4, 4);
        // Small key codes are where the table lives; fold some inputs there so both outcomes occur.
        if (keyCode & 0x80000000u) keyCode &= 0x7F;
        const auto formatted = Hotkey::format(mods, keyCode);
        FUZZ_CHECK(formatted.has_value() == Hotkey::nameOf(keyCode).has_value());
        const std::uint32_t known = mods & Hotkey::allModifiers;
        if (formatted) {
            const auto back = Hotkey::parse(*formatted);
            if (known != 0) {
                FUZZ_CHECK(back == (Hotkey{known, keyCode}));
            } else {
                FUZZ_CHECK(!back);  // a key alone is no shortcut
            }
        }
    }
    return 0;
}
