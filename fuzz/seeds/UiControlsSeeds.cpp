// Seeds of the packed bitmaps of the skinned controls: header-less bitmaps of 1, 4, 8, 24
// and 32 bits from the bitmap writer (which writes no 16-bit rows), one with colour masks,
// and cut short; the same as whole BMP files for the skins' file loader.

#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/platform/BmpWriter.h"

#include <string>

namespace fuzzseeds {

void AddPackedDibSeeds(Corpus& corpus) {
    const std::string target = "FuzzPackedDib";
    for (std::uint16_t bits : {std::uint16_t{1}, std::uint16_t{4}, std::uint16_t{8},
                               std::uint16_t{24}, std::uint16_t{32}}) {
        test_support::BmpImage image;
        image.width = 7;
        image.height = 5;
        image.bitCount = bits;
        image.pixels.assign(35, 1);
        if (bits <= 8)
            for (std::uint32_t c = 0; c < (1u << bits); ++c)
                image.palette.push_back(c * 0x010101u);
        const Bytes bytes = test_support::WriteBmp(image);
        const std::string name = "packed" + std::to_string(bits);
        corpus.Add(target, name, bytes);
        corpus.Add(target, name + ".cut", Cut(bytes));
        const Bytes file = test_support::WriteBmpFile(image);
        corpus.Add("FuzzDibFile", "file" + std::to_string(bits), file);
        corpus.Add("FuzzDibFile", "file" + std::to_string(bits) + ".cut", Cut(file));
    }
    test_support::BmpImage masked;
    masked.width = 4;
    masked.height = 3;
    masked.bitCount = 32;
    masked.compression = 3; // BI_BITFIELDS: the three masks follow the header
    masked.pixels.assign(12, 0);
    Bytes bytes = test_support::WriteBmp(masked);
    const Bytes masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    bytes.insert(bytes.begin() + 40, masks.begin(), masks.end());
    corpus.Add(target, "packed32.masks", bytes);
}

} // namespace fuzzseeds
