#include "mapdata/index/ScrambleBuffer.h"

#include <cstring>

void ScrambleBuffer(void* buffer, std::size_t size, std::uint32_t seed) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t state = seed;
    for (std::size_t offset = 0; offset + 4 <= size; offset += 4) {
        state = state * IndexScramble::kMultiplier + IndexScramble::kIncrement;
        std::uint32_t word;
        std::memcpy(&word, bytes + offset, 4); // the words are little-endian, as the host
        word ^= state;
        std::memcpy(bytes + offset, &word, 4);
    }
}
