#pragma once
// Writes a PCM WAV image (RIFF header, "fmt " and "data" chunks), as PlaySoundW reads it.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The fields of the "fmt " chunk; the average byte rate is written as rate * block align.
struct WavFormat {
    std::uint16_t tag = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
};

// 16-bit mono samples at the rate.
std::string WavImage(const std::vector<std::int16_t>& samples, std::uint32_t rate = 8000);
// The data chunk's bytes under the format as given, also one no player takes.
std::string WavImage(const WavFormat& format, const std::string& data);

} // namespace test_support
