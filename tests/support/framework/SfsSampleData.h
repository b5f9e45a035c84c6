#pragma once
// Deterministic sample file contents for container tests and benchmarks: text-like
// data that compresses well, pseudo-random bytes that do not compress, and runs.

#include <cstddef>
#include <cstdint>
#include <vector>

class SfsSampleData {
public:
    static std::vector<std::uint8_t> Text(std::size_t size, std::uint32_t seed);
    static std::vector<std::uint8_t> Random(std::size_t size, std::uint32_t seed);
    // Runs of one byte value with lengths 1 to 300.
    static std::vector<std::uint8_t> Runs(std::size_t size, std::uint32_t seed);
};
