#include "platform/xkb_key_names.h"

namespace sv {

std::optional<std::string_view> xkbNameForKeyCode(std::uint32_t) { return std::nullopt; }
std::optional<std::uint32_t> keyCodeForXkbName(std::string_view) { return std::nullopt; }

}  // namespace sv
