#include "extcomp/egml/comps/eimg/code/eimg.h"

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"
#include "tests/support/platform/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;
using test_support::BmpImage;
using test_support::WriteBmp;

struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

// A small picture: colour (x, y) = red 40 x, green 50 y, blue 200 - 30 x.
std::uint32_t Colour(int x, int y) {
    return (std::uint32_t(40 * x) << 16) | (std::uint32_t(50 * y) << 8) |
           std::uint32_t(200 - 30 * x);
}

BmpImage TrueColour(int width, int height, bool topDown = false) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.topDown = topDown;
    image.bitCount = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(Colour(x, y));
    return image;
}

BmpImage Indexed(int width, int height, std::uint16_t bits, int paletteSize) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = bits;
    for (int i = 0; i < paletteSize; ++i)
        image.palette.push_back(Colour(i % 6, i / 6));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(static_cast<std::uint32_t>((x + 3 * y) % paletteSize));
    return image;
}

// Decodes the image through Dither_Img into an RGB565 bitmap of its size.
std::vector<std::uint16_t> DecodeTo565(Screen565& s, const std::vector<std::uint8_t>& bytes,
                                       std::uint32_t width, std::uint32_t height, bool* ok) {
    eimg_MemoryStream stream(bytes.data(), bytes.size());
    eimg_BmpDecoder decoder;
    *ok = false;
    if (!decoder.ReadHeader(stream))
        return {};
    std::vector<std::uint16_t> pixels(std::size_t{width} * height, 0x1111);
    BitmapPtr target(s.screen->CreateBitmap(eGML_FormatRGB565, width, height, true, pixels.data()));
    *ok = Dither_Img(stream, *s.screen, target.get(), nullptr, 0, &decoder);
    return pixels;
}

TEST(EimgBmpDecoderTest, DecodesEachAcceptedDepthIntoRgb565) {
    struct Case {
        const char* name;
        BmpImage image;
        std::uint64_t dataOffset;
    };
    BmpImage unusedColours = Indexed(4, 2, 8, 16);
    unusedColours.writeColoursUsed = false; // 0: a full table of 256 entries follows
    unusedColours.palette.resize(256, 0);
    const Case cases[] = {
        {"24 bits, 3 wide (3 padding bytes a row)", TrueColour(3, 2), 40},
        {"24 bits, 4 wide (no padding)", TrueColour(4, 3), 40},
        {"24 bits, top-down", TrueColour(3, 3, true), 40},
        {"8 bits, 16 colours used", Indexed(5, 3, 8, 16), 104},
        {"8 bits, colours used 0", unusedColours, 1064},
        {"4 bits, 5 wide (3 bytes and one of padding)", Indexed(5, 2, 4, 16), 104},
        {"4 bits, 6 colours used", Indexed(6, 2, 4, 6), 64},
    };
    for (const Case& c : cases) {
        Screen565 s(2, 2);
        const std::vector<std::uint8_t> bytes = WriteBmp(c.image);
        eimg_MemoryStream stream(bytes.data(), bytes.size());
        eimg_BmpDecoder decoder;
        ASSERT_TRUE(decoder.ReadHeader(stream)) << c.name;
        EXPECT_EQ(decoder.DataOffset(), c.dataOffset) << c.name;
        EXPECT_EQ(decoder.GetWidth(), static_cast<std::uint32_t>(c.image.width));
        EXPECT_EQ(decoder.GetHeight(), static_cast<std::uint32_t>(c.image.height));
        bool ok = false;
        auto pixels = DecodeTo565(s, bytes, c.image.width, c.image.height, &ok);
        ASSERT_TRUE(ok) << c.name;
        for (int y = 0; y < c.image.height; ++y)
            for (int x = 0; x < c.image.width; ++x) {
                const std::uint32_t p = c.image.pixels[std::size_t(y) * c.image.width + x];
                const std::uint32_t rgb = c.image.bitCount == 24 ? p : c.image.palette[p];
                EXPECT_EQ(pixels[std::size_t(y) * c.image.width + x], eGML_RGB32To565(rgb))
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(EimgBmpDecoderTest, RefusesOtherFormatsAndMalformedHeaders) {
    auto with = [](BmpImage image, auto&& change) {
        change(image);
        return WriteBmp(image);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    BmpImage mono = Indexed(8, 2, 1, 2);
    BmpImage rgba = TrueColour(3, 2);
    rgba.bitCount = 32;
    std::vector<std::uint8_t> truncated = WriteBmp(TrueColour(5, 4));
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> headerOnly = WriteBmp(TrueColour(5, 4));
    headerOnly.resize(20);
    const Case cases[] = {
        {"1 bit", WriteBmp(mono)},
        {"32 bits", WriteBmp(rgba)},
        {"empty stream", {}},
        {"compressed", with(TrueColour(2, 2), [](BmpImage& i) { i.compression = 1; })},
        {"two planes", with(TrueColour(2, 2), [](BmpImage& i) { i.planes = 2; })},
        {"width 0", with(TrueColour(2, 2), [](BmpImage& i) { i.widthOverride = 0; })},
        {"negative width",
         with(TrueColour(2, 2), [](BmpImage& i) { i.widthOverride = 0xFFFFFFFE; })},
        {"height beyond the stream",
         with(TrueColour(2, 2), [](BmpImage& i) { i.heightOverride = 100000; })},
        {"width beyond the stream",
         with(TrueColour(2, 2), [](BmpImage& i) { i.widthOverride = 0x7FFFFFFF; })},
        {"height 0", with(TrueColour(2, 2), [](BmpImage& i) { i.heightOverride = 0; })},
        {"core header of 12 bytes", with(TrueColour(2, 2), [](BmpImage& i) { i.headerSize = 12; })},
        {"header larger than the stream", with(TrueColour(2, 2),
                                               [](BmpImage& i) {
                                                   i.headerSize = 5000;
                                                   i.pixels.clear();
                                                   i.height = 0;
                                                   i.heightOverride = 2;
                                               })},
        {"palette beyond the stream",
         with(Indexed(4, 2, 8, 4), [](BmpImage& i) { i.coloursUsedOverride = 0x40000000; })},
        {"rows cut short", truncated},
        {"header cut short", headerOnly},
    };
    for (const Case& c : cases) {
        eimg_MemoryStream stream(c.bytes.data(), c.bytes.size());
        eimg_BmpDecoder decoder;
        EXPECT_FALSE(decoder.ReadHeader(stream)) << c.name;
        Screen565 s(2, 2);
        std::vector<std::uint16_t> pixels(4, 0x1111);
        BitmapPtr target(s.screen->CreateBitmap(eGML_FormatRGB565, 2, 2, true, pixels.data()));
        EXPECT_FALSE(Dither_Img(stream, *s.screen, target.get(), nullptr, 0, &decoder)) << c.name;
        // Without a decoder of its own Dither_Img finds none in the library's table.
        EXPECT_FALSE(Dither_Img(stream, *s.screen, target.get(), nullptr, 0, nullptr)) << c.name;
        for (std::uint16_t p : pixels)
            EXPECT_EQ(p, 0x1111) << c.name;
    }
}

TEST(EimgBmpDecoderTest, PaletteIndexesBeyondTheColoursUsedReadZeroEntries) {
    BmpImage image = Indexed(4, 1, 8, 2);
    image.pixels = {0, 1, 200, 255};
    Screen565 s(2, 2);
    bool ok = false;
    auto pixels = DecodeTo565(s, WriteBmp(image), 4, 1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(pixels[0], eGML_RGB32To565(image.palette[0]));
    EXPECT_EQ(pixels[1], eGML_RGB32To565(image.palette[1]));
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 0);

    // More colours announced than 4 bits can index: the table reads 16, the rows start
    // after all the announced entries.
    BmpImage many = Indexed(2, 1, 4, 16);
    many.palette.resize(20, 0x00FFFFFF);
    many.coloursUsedOverride = 20;
    auto decoded = DecodeTo565(s, WriteBmp(many), 2, 1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(decoded[1], eGML_RGB32To565(many.palette[1]));

    // A larger header is honoured: the palette follows it.
    BmpImage v4 = Indexed(3, 2, 8, 4);
    v4.headerSize = 108;
    auto larger = DecodeTo565(s, WriteBmp(v4), 3, 2, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(larger[1], eGML_RGB32To565(v4.palette[v4.pixels[1]]));
}

TEST(EimgBmpDecoderTest, DitherRoundsEachChannelToEightSteps) {
    Screen565 s(2, 2);
    BitmapPtr image(s.screen->CreateBitmap(eGML_FormatRGB32, 2, 2, false, nullptr));
    const std::uint32_t in[4] = {0xFE0000, 0x030000, 0x000000, 0x10FF10};
    std::memcpy(image->pixels, in, sizeof(in));
    eimg_DitherRGB32(*image);
    std::uint32_t out[4];
    std::memcpy(out, image->pixels, sizeof(out));
    EXPECT_EQ(out[0], 0xFF0000u | 0x000000u); // 254 + 4 -> 256 -> 255; 0 + 4 -> 0
    EXPECT_EQ(out[1], 0x000000u);             // 3 - 1 -> 2 -> 0
    EXPECT_EQ(out[2], 0x000000u);             // 0 - 4 -> 0
    EXPECT_EQ(out[3], 0x10FF10u);             // + 1: 17 -> 16, 256 -> 256 -> 255
    ReportCapture capture;
    BitmapPtr a8(s.screen->CreateBitmap(eGML_FormatA8, 2, 2, false, nullptr));
    eimg_DitherRGB32(*a8);
    EXPECT_TRUE(capture.Contains("eimg("));
    EXPECT_TRUE(capture.Contains("Dither_Img does not support bitmap formats other than RGB32"));
}

TEST(EimgBmpDecoderTest, DitherImgStretchesToOtherSizesAndRefusesAlphaOfBmp) {
    Screen565 s(2, 2);
    BmpImage image = TrueColour(4, 2);
    const std::vector<std::uint8_t> bytes = WriteBmp(image);
    eimg_MemoryStream stream(bytes.data(), bytes.size());
    eimg_BmpDecoder decoder;
    ASSERT_TRUE(decoder.ReadHeader(stream));
    std::vector<std::uint16_t> half(2, 0);
    BitmapPtr target(s.screen->CreateBitmap(eGML_FormatRGB565, 2, 1, true, half.data()));
    ASSERT_TRUE(Dither_Img(stream, *s.screen, target.get(), nullptr, 0, &decoder));
    // 4 x 2 to 2 x 1 without filtering: columns 0 and 2 of row 0.
    EXPECT_EQ(half[0], eGML_RGB32To565(Colour(0, 0)));
    EXPECT_EQ(half[1], eGML_RGB32To565(Colour(2, 0)));

    std::vector<std::uint8_t> alphaPixels(8, 7);
    BitmapPtr alpha(s.screen->CreateBitmap(eGML_FormatA8, 4, 2, true, alphaPixels.data()));
    EXPECT_FALSE(Dither_Img(stream, *s.screen, target.get(), alpha.get(), 0, &decoder));
    for (std::uint8_t a : alphaPixels)
        EXPECT_EQ(a, 7);
}

} // namespace
