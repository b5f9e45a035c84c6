#pragma once
// Writes a PCM WAV image (RIFF header, "fmt " and "data" chunks), as PlaySoundW reads it.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// 16-bit mono samples at the rate.
std::string WavImage(const std::vector<std::int16_t>& samples, std::uint32_t rate = 8000);

} // namespace test_support
