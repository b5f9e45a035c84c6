#pragma once
// Failures of the block cache, reported as module 11 (the map dataset's module, which owns
// the map data the cache serves) in the thread's error record.

#include <cstdint>

namespace CacheError {
// A block could not be loaded, even after the blocks nobody held were evicted; text: the
// data file's name, number: the block index. The reader sees a missing page.
constexpr std::uint32_t kBlockNotLoaded = 9000;
constexpr std::uint32_t kSeverityError = 2;
} // namespace CacheError
