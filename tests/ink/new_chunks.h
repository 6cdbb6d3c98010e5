#pragma once

#include <cstddef>
#include <set>

#include "ink/shared_list.h"

namespace sv::test {

// Chunks of `later` that are not the memory of a chunk of `earlier`.
template <class T, std::size_t Fanout>
std::size_t newChunks(const SharedList<T, Fanout>& earlier, const SharedList<T, Fanout>& later) {
    std::set<const T*> old;
    for (const auto& c : earlier.chunks())
        old.insert(c.data());
    std::size_t fresh = 0;
    for (const auto& c : later.chunks())
        fresh += old.count(c.data()) ? 0 : 1;
    return fresh;
}

}  // namespace sv::test
