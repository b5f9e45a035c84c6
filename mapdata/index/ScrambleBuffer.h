#pragma once
// Scrambling of the pages and the page key table of index files: each 32-bit word is
// XORed with the next state of a linear congruential generator started at a seed.
// Scrambling and descrambling are the same operation.
//
// The constants below are obfuscation, not a secret: every reader and every writer of
// index files uses these same values, and nothing relies on them for integrity.

#include <cstddef>
#include <cstdint>

namespace IndexScramble {

// Generator: state = state * kMultiplier + kIncrement (mod 2^32).
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;

// Seed of the page key table, the same for every file.
constexpr std::uint32_t kPageKeyTableSeed = 0x2F6B1C3Au;

// Seed of data page n (page 1 is the first after the header page).
constexpr std::uint32_t PageSeed(std::uint32_t page) {
    return page - 1u;
}

} // namespace IndexScramble

// Scrambles (equally: descrambles) the whole 32-bit words of the buffer in place; the
// last size mod 4 bytes stay unchanged.
void ScrambleBuffer(void* buffer, std::size_t size, std::uint32_t seed);
