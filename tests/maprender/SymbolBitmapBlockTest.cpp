/*
 * Checks how symbol pictures are packed into bitmap blocks, stored in a style file and decoded
 * again into an RGB565 image with an 8-bit alpha mask. Some tests send pictures through Save and
 * Load; others compose the file with a separate writer, so that damaged blocks reach the loader.
 * Where no usable mask block is stored, the mask is derived from the picture's colour key. The
 * fixture holds the shared surface whose screen creates the bitmaps and converts the colours.
 */
#include "maprender/SymbolBitmapBlock.h"

#include "maprender/MplDocument.h"
#include "maprender/StyleSurface.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tests/support/platform/BmpWriter.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using test_support::BmpImage;
using test_support::WriteBmp;

// The 16-colour table of 4-bit blocks: pictures of these colours survive any height.
constexpr std::uint32_t PaletteColours[] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The surface is acquired in the constructor and dropped in the destructor, so Screen() is usable
// during the whole test.
class SymbolBitmapBlockTest : public ::testing::Test {
protected:
    SymbolBitmapBlockTest() : surface(StyleSurface::Acquire()) {}
    ~SymbolBitmapBlockTest() override { StyleSurface::Drop(surface); }

    eGML_Screen& Screen() { return *surface->GetScreen(); }

    // An RGB565 bitmap whose pixel (x, y) is colour(x, y) (0x00RRGGBB).
    template <class Fn> StyleBitmapPtr MakeImage(std::uint32_t w, std::uint32_t h, Fn colour) {
        StyleBitmapPtr image(Screen().CreateBitmap(eGML_FormatRGB565, w, h, false, nullptr));
        auto* pixels = static_cast<std::uint8_t*>(image->Lock());
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t c = colour(x, y);
                const auto value = static_cast<std::uint16_t>(Screen().MakeColor(
                    static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c)));
                // Rows are addressed by the pitch, which can be larger than 2 * w. Going through
                // memcpy avoids treating the byte buffer as 16-bit values.
                std::memcpy(pixels + y * image->pitch + 2 * x, &value, 2);
            }
        image->Unlock();
        return image;
    }

    // Collects only the visible pixels, row by row, and leaves out padding at the row ends. Two
    // bitmaps with different pitches thus compare equal when their pictures match.
    static std::vector<std::uint16_t> Pixels(eGML_Bitmap& b) {
        std::vector<std::uint16_t> out;
        auto* pixels = static_cast<std::uint8_t*>(b.Lock());
        for (std::uint32_t y = 0; y < b.height; ++y)
            for (std::uint32_t x = 0; x < b.width; ++x) {
                std::uint16_t v;
                std::memcpy(&v, pixels + y * b.pitch + 2 * x, 2);
                out.push_back(v);
            }
        b.Unlock();
        return out;
    }

    static std::vector<std::uint8_t> MaskBytes(eGML_Bitmap& b) {
        std::vector<std::uint8_t> out;
        auto* pixels = static_cast<std::uint8_t*>(b.Lock());
        for (std::uint32_t y = 0; y < b.height; ++y)
            out.insert(out.end(), pixels + y * b.pitch, pixels + y * b.pitch + b.width);
        b.Unlock();
        return out;
    }

    // Saves a version 7 document with one symbol of this image and loads it again.
    MplDocument RoundTrip(const StyleBitmapPtr& image) {
        MplDocument doc;
        doc.symbols.SetCode(0, 2000);
        doc.symbols.At(0).Image = image;
        // The non-fatal EXPECT is needed here: the ASSERT macros return without a value and do not
        // compile in a function that returns a document.
        EXPECT_TRUE(doc.Save(L"\\s.mpl", nullptr, nullptr, 7));
        // A fresh document ensures that whatever is found in it came from the file and not from
        // the image set above.
        MplDocument back;
        EXPECT_TRUE(back.Load(L"\\s.mpl"));
        return back;
    }

    // Declared before `surface`, so it is constructed before the surface is acquired and destroyed
    // after it.
    TempDeviceRoot root;
    DibSurfacePtr surface;
};

TEST_F(SymbolBitmapBlockTest, HeightDecidesTheDepthAndPicturesRoundTripAtTheirExactSize) {
    struct Case {
        // The expected bits per pixel: 4 for a height of exactly 16, else 24. Widths 5 and 16 both
        // give 4 at that height, so the width plays no part.
        std::uint32_t width, height, bits;
        bool anyColour; // 24-bit blocks keep every RGB565 colour
    };
    for (const Case& c : {Case{5, 16, 4, false}, Case{7, 15, 24, true}, Case{6, 17, 24, true},
                          Case{16, 16, 4, false}, Case{1, 1, 24, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        StyleBitmapPtr image = MakeImage(c.width, c.height, [&](std::uint32_t x, std::uint32_t y) {
            // The mask on the last term is needed: from x + y = 9 on, the product passes 255 (9 *
            // 29 = 261) and would spill into green. The other two terms stay below 256 for the
            // sizes used.
            return c.anyColour ? (x * 37) << 16 | (y * 13) << 8 | ((x + y) * 29 & 0xFF)
                               : PaletteColours[(x + 3 * y) % 16];
        });
        const std::vector<std::uint8_t> packed = SymbolBitmapBlock::Pack(*image);
        ASSERT_GE(packed.size(), 40u);
        // The block starts directly with the 40-byte bitmap info header, whose bit count is at
        // offset 14.
        EXPECT_EQ(packed[14], c.bits);
        // Rows are padded to 4 bytes. For 5 x 16 at 4 bits a row has 20 bits, so 4 bytes, and the
        // block is 40 + 64 + 4 * 16 = 168 bytes; the 64 are 16 palette entries of 4 bytes. For 7 x
        // 15 at 24 bits a row has 168 bits, padded to 24 bytes, which makes 40 + 24 * 15 = 400.
        const std::uint32_t rowBytes = ((c.width * c.bits + 31) / 32) * 4;
        EXPECT_EQ(packed.size(), 40 + (c.bits == 4 ? 64 : 0) + rowBytes * c.height);

        MplDocument back = RoundTrip(image);
        ASSERT_EQ(back.symbols.Count(), 1u);
        const SymbolStyle& symbol = back.symbols.Find(2000);
        ASSERT_FALSE(symbol.Image.IsEmpty());
        EXPECT_EQ(symbol.Image->format, eGML_FormatRGB565);
        EXPECT_EQ(symbol.Image->width, c.width);
        EXPECT_EQ(symbol.Image->height, c.height);
        EXPECT_EQ(Pixels(*symbol.Image), Pixels(*image));
        ASSERT_FALSE(symbol.Mask.IsEmpty()) << "made from the colour key";
        EXPECT_EQ(symbol.Mask->format, eGML_FormatA8);
    }
}

TEST_F(SymbolBitmapBlockTest, ColourKeyPixelsBecomeTransparentWhenTheMaskBlockIsEmpty) {
    // At height 16 the picture is stored with 4 bits per pixel, so both colours have to be in the
    // 16-colour table to come back unchanged. 0x808000 is the colour key.
    StyleBitmapPtr image = MakeImage(5, 16, [](std::uint32_t x, std::uint32_t y) {
        return (x + y) % 3 == 0 ? 0x808000u : 0x0000FFu;
    });
    MplDocument back = RoundTrip(image);
    const SymbolStyle& symbol = back.symbols.Find(2000);
    ASSERT_FALSE(symbol.Mask.IsEmpty());
    const std::vector<std::uint8_t> mask = MaskBytes(*symbol.Mask);
    ASSERT_EQ(mask.size(), 80u);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(mask[y * 5 + x], (x + y) % 3 == 0 ? 0 : 255) << x << "," << y;
}

// The palette maps each index to the grey of the same value, so a pixel's index is also its mask
// value. Sizes must keep x * 60 + y below 256; 4 x 3 peaks at 182.
BmpImage GreyMask(int width, int height) {
    BmpImage mask;
    mask.width = width;
    mask.height = height;
    mask.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        mask.palette.push_back(static_cast<std::uint32_t>(i * 0x010101));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.pixels.push_back(static_cast<std::uint32_t>(x * 60 + y));
    return mask;
}

// Up to 8 bits per pixel the pixels are palette indices that wrap at the palette size; above that
// they are plain red.
BmpImage Picture(int width, int height, std::uint16_t bits = 24) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = bits;
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i)
        image.palette.push_back(static_cast<std::uint32_t>(i * 0x0F0F0F));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(bits <= 8 ? static_cast<std::uint32_t>(x % (1 << bits))
                                             : 0x00FF0000u);
    return image;
}

// Takes raw bytes instead of a bitmap, so a test can store a block that no decoder accepts. An
// empty vector stands for an absent block.
mpl_writer::Symbol SymbolOf(std::uint16_t code, std::vector<std::uint8_t> image,
                            std::vector<std::uint8_t> mask = {}) {
    mpl_writer::Symbol s;
    s.common.code = code;
    s.image = std::move(image);
    s.mask = std::move(mask);
    return s;
}

TEST_F(SymbolBitmapBlockTest, StoredMasksAreDecodedAndBadBlocksLeaveOnlyTheirSymbolEmpty) {
    BmpImage badHeader = Picture(3, 3);
    badHeader.headerSize = 12;
    BmpImage cutRows = Picture(4, 4);
    std::vector<std::uint8_t> cut = WriteBmp(cutRows);
    // A row of 4 pixels at 24 bits takes 12 bytes, so losing 5 leaves the last row incomplete
    // while the header still announces 4 rows.
    cut.resize(cut.size() - 5);
    mpl_writer::File f;
    f.symbols = {
        SymbolOf(10, WriteBmp(Picture(4, 3)), WriteBmp(GreyMask(4, 3))),
        SymbolOf(11, {}),                         // no image: no mask block follows
        SymbolOf(12, WriteBmp(Picture(3, 2, 1))), // 1 bit per pixel is refused
        SymbolOf(13, WriteBmp(Picture(3, 2, 32))),
        SymbolOf(14, WriteBmp(badHeader)),
        SymbolOf(15, cut),
        SymbolOf(16, WriteBmp(Picture(2, 2, 4)), {1, 2, 3}), // a mask that is no bitmap
        SymbolOf(17, WriteBmp(Picture(2, 5, 8))),
    };
    f.background = 0x123456;
    style_test::WriteStyleFile(root, L"\\s.mpl", mpl_writer::WriteFile(f));
    MplDocument doc;
    ASSERT_TRUE(doc.Load(L"\\s.mpl"));
    ASSERT_EQ(doc.symbols.Count(), 8u);
    EXPECT_EQ(doc.Background, 0x123456u) << "every block was skipped by its length";

    const SymbolStyle& masked = doc.symbols.Find(10);
    ASSERT_FALSE(masked.Image.IsEmpty());
    ASSERT_FALSE(masked.Mask.IsEmpty());
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected.push_back(static_cast<std::uint8_t>(x * 60 + y));
    // The stored grey levels become alpha unchanged, starting 0, 60, 120, 180 and then 1, 61 in
    // the next row.
    EXPECT_EQ(MaskBytes(*masked.Mask), expected);
    EXPECT_EQ(Pixels(*masked.Image)[0], Screen().MakeColor(255, 0, 0));

    // A rejected image also leaves the mask empty, but the symbol itself stays in the table and
    // the load succeeds.
    for (std::uint16_t code : {11, 12, 13, 14, 15}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(doc.symbols.Find(code).Image.IsEmpty());
        EXPECT_TRUE(doc.symbols.Find(code).Mask.IsEmpty());
    }
    // Here the images are valid and only the mask is unusable or absent, so the loader falls back
    // to the colour key and produces a mask of the image's width.
    for (std::uint16_t code : {16, 17}) {
        SCOPED_TRACE(code);
        const SymbolStyle& s = doc.symbols.Find(code);
        ASSERT_FALSE(s.Image.IsEmpty());
        ASSERT_FALSE(s.Mask.IsEmpty()) << "made from the colour key";
        EXPECT_EQ(s.Mask->width, s.Image->width);
    }
}

TEST_F(SymbolBitmapBlockTest, ABlockLongerThanTheFileFailsTheLoadCleanly) {
    // The three lengths probe different limits: 0xFFFFFFFF is -1 when read as a signed 32-bit
    // number, 0x7FFFFFF0 is close to the signed maximum, where adding an offset can overflow, and
    // 500 is an ordinary value that is merely too large for this small file. Unlike a bad block of
    // correct length, this fails the whole load.
    for (std::int64_t length :
         {std::int64_t{0xFFFFFFFF}, std::int64_t{0x7FFFFFF0}, std::int64_t{500}}) {
        SCOPED_TRACE(length);
        mpl_writer::File f;
        f.symbols = {SymbolOf(10, WriteBmp(Picture(4, 3)))};
        f.symbols[0].imageLengthOverride = length;
        style_test::WriteStyleFile(root, L"\\s.mpl", mpl_writer::WriteFile(f));
        MplDocument doc;
        // Clears the previous round's error, so that the code checked below must come from this
        // load.
        style_test::ClearError();
        EXPECT_FALSE(doc.Load(L"\\s.mpl"));
        EXPECT_EQ(style_test::LastErrorCode(), 8u);
    }
}

TEST_F(SymbolBitmapBlockTest, MaskFromColourKeyReadsEachRowThroughItsPitch) {
    // Three pixels a row: a pitch wider than width x 2 must not shift later rows.
    StyleBitmapPtr image = MakeImage(
        3, 4, [](std::uint32_t x, std::uint32_t y) { return x == y ? 0x808000u : 0x00FF00u; });
    // The key has to go through the same conversion as the image's pixels, since the comparison is
    // made on the screen's own colour values. (128, 128, 0) is 0x808000.
    const std::uint32_t key = Screen().MakeColor(128, 128, 0);
    StyleBitmapPtr mask = SymbolBitmapBlock::MaskFromColourKey(Screen(), *image, key);
    ASSERT_FALSE(mask.IsEmpty());
    const std::vector<std::uint8_t> bytes = MaskBytes(*mask);
    // The transparent pixels run down the diagonal, so a row read from the wrong offset would move
    // them. The fourth row has no key pixel and must be fully opaque.
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(bytes[y * 3 + x], x == y ? 0 : 255) << x << "," << y;
}

} // namespace
