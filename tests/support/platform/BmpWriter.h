#pragma once
// Writes device-independent bitmaps without file header, as the style files carry them:
// a BITMAPINFOHEADER, the colour table and the pixel rows padded to 4 bytes. The fields
// can be set to anything, so that tests can also write malformed images.

#include <cstdint>
#include <vector>

namespace test_support {

struct BmpImage {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows, counted from the top
    bool topDown = false;    // negative height in the header
    std::uint16_t bitCount = 24;
    // 0x00RRGGBB per pixel for 24 and 32 bits, the 16-bit value itself (RGB555 unless the
    // header gives masks) for 16 bits; palette indexes otherwise.
    std::vector<std::uint32_t> pixels;
    // 0x00RRGGBB entries written as the colour table.
    std::vector<std::uint32_t> palette;

    // Header fields; the defaults describe the image above.
    std::uint32_t headerSize = 40;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
    bool writeColoursUsed = true; // colours used = palette size, else 0
    std::int64_t coloursUsedOverride = -1;
    std::int64_t widthOverride = -1;
    std::int64_t heightOverride = -1;
};

// The bytes of the image.
std::vector<std::uint8_t> WriteBmp(const BmpImage& image);
// The bytes of a BMP file: the 14-byte file header ("BM", file size, pixel offset) and
// the image.
std::vector<std::uint8_t> WriteBmpFile(const BmpImage& image);

} // namespace test_support
