// Seeds of the bitmap decoder: header-less bitmaps of 4, 8 and 24 bits from the bitmap
// writer, with and without colour tables, bottom-up and top-down, and cut short.

#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/platform/BmpWriter.h"

#include <string>

namespace fuzzseeds {

namespace {

test_support::BmpImage Image(std::uint16_t bits, std::int32_t width, std::int32_t height) {
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = bits;
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    for (std::int32_t n = 0; n < width * height; ++n) {
        const auto v = static_cast<std::uint32_t>(n);
        image.pixels.push_back(colours != 0 ? v * 7 % colours : (v * 0x3F1A27u) & 0x00FFFFFFu);
    }
    for (std::uint32_t c = 0; c < colours; ++c) {
        image.palette.push_back((c * 0x112233u) & 0x00FFFFFFu);
    }
    return image;
}

} // namespace

void AddBitmapSeeds(Corpus& corpus) {
    const std::string target = "FuzzBmp";
    for (std::uint16_t bits : {std::uint16_t{4}, std::uint16_t{8}, std::uint16_t{24}}) {
        const std::string name = "bmp" + std::to_string(bits);
        // Odd widths leave row padding in every form.
        const test_support::BmpImage image = Image(bits, 7, 5);
        const Bytes bytes = test_support::WriteBmp(image);
        corpus.Add(target, name, bytes);
        corpus.Add(target, name + ".cut", Cut(bytes));

        test_support::BmpImage topDown = image;
        topDown.topDown = true;
        corpus.Add(target, name + ".topdown", test_support::WriteBmp(topDown));

        // Larger than the small target bitmap in both directions, for the stretching.
        corpus.Add(target, name + ".large", test_support::WriteBmp(Image(bits, 33, 17)));

        if (bits <= 8) {
            // A short colour table that says so, and none with the colour count left 0.
            test_support::BmpImage shortTable = image;
            shortTable.palette.resize(shortTable.palette.size() / 2);
            for (std::uint32_t& pixel : shortTable.pixels) {
                pixel %= static_cast<std::uint32_t>(shortTable.palette.size());
            }
            corpus.Add(target, name + ".shortpalette", test_support::WriteBmp(shortTable));
            test_support::BmpImage noTable = image;
            noTable.palette.clear();
            noTable.writeColoursUsed = false;
            corpus.Add(target, name + ".nopalette", test_support::WriteBmp(noTable));
        } else {
            // A colour table the 24-bit image does not need.
            test_support::BmpImage withTable = image;
            withTable.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
            corpus.Add(target, name + ".palette", test_support::WriteBmp(withTable));
        }
    }
}

} // namespace fuzzseeds
