/*
 * Numbers screens by name in a function-local map that only grows, so a name that comes back gets
 * its earlier number.
 */
#include "platform/screen_registry.h"

#include <QScreen>
#include <QString>
#include <map>

namespace sv {

std::optional<std::uint32_t> displayNumber(const QScreen* screen) {
    static std::map<QString, std::uint32_t> numbers;
    if (!screen || screen->name().isEmpty()) return std::nullopt;
    // The size is read before the insertion: with two names known, a third gets 3.
    const auto [it, inserted] =
        numbers.try_emplace(screen->name(), static_cast<std::uint32_t>(numbers.size() + 1));
    return it->second;
}

}  // namespace sv
