#pragma once
// Sign bitmap files as the overlay data folder holds them: a BMP file header followed by the
// device-independent bitmap that the image writer makes.

#include "tests/support/platform/BmpWriter.h"

#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint8_t> WriteSignFile(const BmpImage& image) {
    const std::vector<std::uint8_t> dib = WriteBmp(image);
    // "BM", the file size, two reserved words and the offset of the rows (not read).
    const std::uint32_t size = static_cast<std::uint32_t>(14 + dib.size());
    std::vector<std::uint8_t> file{'B', 'M'};
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    file.resize(14, 0);
    for (std::uint8_t b : dib)
        file.push_back(b);
    return file;
}

} // namespace test_support
