#include "tests/support/platform/BmpWriter.h"

namespace test_support {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> WriteBmp(const BmpImage& image) {
    std::vector<std::uint8_t> out;
    const std::uint32_t width =
        static_cast<std::uint32_t>(image.widthOverride >= 0 ? image.widthOverride : image.width);
    std::int64_t height = image.heightOverride >= 0 ? image.heightOverride : image.height;
    if (image.topDown)
        height = -height;
    const std::uint32_t rowBytes =
        ((image.bitCount * static_cast<std::uint32_t>(image.width) + 31) >> 5) * 4;
    const std::uint32_t coloursUsed =
        image.coloursUsedOverride >= 0 ? static_cast<std::uint32_t>(image.coloursUsedOverride)
        : image.writeColoursUsed       ? static_cast<std::uint32_t>(image.palette.size())
                                       : 0;
    Put32(out, image.headerSize);
    Put32(out, width);
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, image.planes);
    Put16(out, image.bitCount);
    Put32(out, image.compression);
    Put32(out, rowBytes * static_cast<std::uint32_t>(image.height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, coloursUsed);
    Put32(out, 0);
    // A larger header carries zeros after the 40 bytes of the info header.
    while (out.size() < image.headerSize)
        out.push_back(0);
    for (std::uint32_t c : image.palette) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(0);
    }
    // Rows bottom-up unless top-down.
    for (std::int32_t r = 0; r < image.height; ++r) {
        const std::int32_t y = image.topDown ? r : image.height - 1 - r;
        std::vector<std::uint8_t> row;
        std::uint32_t bits = 0, count = 0;
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[std::size_t(y) * image.width + x];
            if (image.bitCount == 16) {
                row.push_back(static_cast<std::uint8_t>(p));
                row.push_back(static_cast<std::uint8_t>(p >> 8));
                continue;
            }
            if (image.bitCount == 24 || image.bitCount == 32) {
                row.push_back(static_cast<std::uint8_t>(p));
                row.push_back(static_cast<std::uint8_t>(p >> 8));
                row.push_back(static_cast<std::uint8_t>(p >> 16));
                if (image.bitCount == 32)
                    row.push_back(static_cast<std::uint8_t>(p >> 24));
                continue;
            }
            bits = (bits << image.bitCount) | (p & ((1u << image.bitCount) - 1));
            count += image.bitCount;
            if (count == 8) {
                row.push_back(static_cast<std::uint8_t>(bits));
                bits = 0;
                count = 0;
            }
        }
        if (count != 0)
            row.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
        row.resize(rowBytes, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> WriteBmpFile(const BmpImage& image) {
    const std::vector<std::uint8_t> dib = WriteBmp(image);
    const std::uint32_t table =
        image.bitCount <= 8 ? static_cast<std::uint32_t>(image.palette.size()) * 4 : 0;
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, 14 + image.headerSize + table);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace test_support
