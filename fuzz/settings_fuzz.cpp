// Settings::decode on arbitrary bytes. Whatever decodes must encode (decoding refuses
// non-finite numbers), and the encoded text must decode to an equal value and encode to the same
// bytes again, so a save never changes what the next start-up reads.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "shortcuts/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto decoded = sv::Settings::decode(bytes);
    if (!decoded) return 0;
    for (const auto& [id, text] : sv::Settings::defaultHotkeys())
        FUZZ_CHECK(decoded->hotkeys.count(id) == 1);
    // A toolbar always has colours to offer, and the size is one it offers.
    FUZZ_CHECK(!decoded->palette.empty());
    FUZZ_CHECK(decoded->size == sv::Settings::sizes[sv::Settings::nearestSizeStep(decoded->size)]);

    const auto encoded = decoded->encode();
    FUZZ_CHECK(encoded);
    const auto again = sv::Settings::decode(*encoded);
    FUZZ_CHECK(again);
    FUZZ_CHECK(*again == *decoded);
    FUZZ_CHECK(again->encode() == encoded);
    return 0;
}
