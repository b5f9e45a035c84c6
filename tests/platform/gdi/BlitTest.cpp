/*
 * Checks the blit functions (BitBlt, MaskBlt, StretchBlt, PatBlt, FillRect) pixel by pixel against
 * results computed in the tests. The larger tests share one path: fill source and destination with
 * values from a formula, run the blit, then recompute each pixel from the same formula and the
 * operation's truth table. No copy of the old destination is needed, but it must be refilled
 * before each blit that reads it. Raw pixel values are compared where exact bits matter, colours
 * where conversion matters. Brushes and bitmaps are selected out of their DC before they are
 * deleted.
 */
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using test_support::DibSurface;

// One pixel of pattern, source and destination through each raster operation the
// program uses, compared on the raw 32-bit values.
TEST(BlitTest, RasterOperationsCombinePatternSourceAndDestination) {
    // In each of the three low bytes, 0xF0, 0xCC and 0xAA run through the eight combinations of
    // pattern, source and destination bits, so the result byte equals the operation's code:
    // SRCPAINT gives 0xCC | 0xAA = 0xEE. The top byte is 0 in all three, so an inverting operation
    // has to set it to 0xFF.
    constexpr std::uint32_t p = 0x00F0F0F0, s = 0x00CCCCCC, d = 0x00AAAAAA;
    struct Case {
        DWORD rop;
        std::uint32_t expected;
    };
    // The entry written as a number has no name in the headers; its third byte, 0x22, is 0xAA &
    // ~0xCC, the destination with the source cut out.
    const Case cases[] = {
        {SRCCOPY, s},     {SRCPAINT, s | d},       {SRCAND, s & d},    {0x220326, d & ~s},
        {NOTSRCCOPY, ~s}, {SRCINVERT, s ^ d},      {SRCERASE, s & ~d}, {MERGECOPY, p & s},
        {PATCOPY, p},     {PATINVERT, p ^ d},      {DSTINVERT, ~d},    {BLACKNESS, 0},
        {WHITENESS, ~0u}, {NOTSRCERASE, ~(s | d)},
    };
    DibSurface source(1, 1, DibSurface::Format::Rgb32);
    DibSurface dest(1, 1, DibSurface::Format::Rgb32);
    // A grey with equal channels gives the same raw value whichever way round red and blue are
    // stored.
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ oldBrush = SelectObject(dest.Dc(), brush);
    for (const Case& c : cases) {
        // The destination must be reset for each operation, because the previous blit has
        // overwritten it.
        source.SetRaw(0, 0, s);
        dest.SetRaw(0, 0, d);
        ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, c.rop));
        EXPECT_EQ(dest.Raw(0, 0), c.expected) << std::hex << "rop " << c.rop;
    }
    // The brush leaves the DC before it is deleted.
    SelectObject(dest.Dc(), oldBrush);
    DeleteObject(brush);
}

TEST(BlitTest, ColourToMonochromeMakesTheSourceBackgroundWhite) {
    DibSurface source(3, 1, DibSurface::Format::Rgb565);
    SetPixel(source.Dc(), 0, 0, RGB(0, 0, 248));
    SetPixel(source.Dc(), 1, 0, RGB(248, 0, 0));
    SetPixel(source.Dc(), 2, 0, RGB(0, 0, 248));
    // The background colour of the source DC, not of the monochrome one, decides which pixels
    // become 1. A channel of 248 is 31 << 3, so the 565 format holds this blue exactly.
    SetBkColor(source.Dc(), RGB(0, 0, 248));

    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);

    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDc, 2, 0), RGB(255, 255, 255));

    // The inversion is applied after the conversion.
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 3, 1, source.Dc(), 0, 0, NOTSRCCOPY));
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(0, 0, 0));
    // This pixel shows the order: red does not match the background and becomes 0, then the
    // inversion makes it 1. Inverting the colours first would give cyan, which does not match
    // either and would stay black.
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(255, 255, 255));

    // A background colour that the 16-bit source cannot hold exactly still matches the
    // pixels it rounds to.
    SetBkColor(source.Dc(), RGB(3, 2, 255));
    // In 565 the new background becomes 3 >> 3 = 0, 2 >> 2 = 0 and 255 >> 3 = 31, the same raw
    // 0x001F as the blue pixels.
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));

    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(BlitTest, MonochromeToColourUsesTheDestinationTextAndBackgroundColours) {
    // Bits 1, 0 in the first row (rows of monochrome bitmaps are padded to 2 bytes).
    const unsigned char bits[2] = {0x80, 0x00};
    HDC monoDc = CreateCompatibleDC(nullptr);
    // The leftmost pixel is the highest bit of its byte, so 0x80 puts the 1 in column 0.
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    HGDIOBJ old = SelectObject(monoDc, mono);
    SetTextColor(monoDc, RGB(1, 2, 3)); // the source DC's colours play no part
    SetBkColor(monoDc, RGB(4, 5, 6));

    DibSurface dest(2, 1, DibSurface::Format::Rgb32);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Pixel(0, 0), RGB(255, 255, 255)) << "1 is the default white background";
    EXPECT_EQ(dest.Pixel(1, 0), RGB(0, 0, 0)) << "0 is the default black text";

    // Distinct colours show that the mapping follows the destination DC at the time of the blit: 1
    // bits take its background, 0 bits its text colour.
    SetTextColor(dest.Dc(), RGB(200, 0, 0));
    SetBkColor(dest.Dc(), RGB(0, 0, 200));
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Pixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(dest.Pixel(1, 0), RGB(200, 0, 0));

    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(BlitTest, ColourFormatsConvertThroughTheirColours) {
    DibSurface wide(1, 1, DibSurface::Format::Rgb32);
    DibSurface narrow(1, 1, DibSurface::Format::Rgb565);
    SetPixel(wide.Dc(), 0, 0, RGB(0x12, 0x34, 0x56));
    ASSERT_TRUE(BitBlt(narrow.Dc(), 0, 0, 1, 1, wide.Dc(), 0, 0, SRCCOPY));
    // Low bits are cut off, not rounded: 0x12 gives 2, 0x34 gives 13 and 0x56 gives 10, together
    // 0x11AA.
    EXPECT_EQ(narrow.Raw(0, 0), (0x12u >> 3) << 11 | (0x34u >> 2) << 5 | (0x56u >> 3));
    ASSERT_TRUE(BitBlt(wide.Dc(), 0, 0, 1, 1, narrow.Dc(), 0, 0, SRCCOPY));
    // Widening fills the lost low bits with zeros: 2 << 3 = 0x10, 13 << 2 = 0x34, 10 << 3 = 0x50.
    // Repeating the high bits instead would turn blue into 0x52.
    EXPECT_EQ(wide.Pixel(0, 0), RGB(0x10, 0x34, 0x50));
}

TEST(BlitTest, BlitsAreClippedToBothBitmaps) {
    DibSurface source(2, 2, DibSurface::Format::Rgb32);
    DibSurface dest(3, 3, DibSurface::Format::Rgb32);
    source.Fill(RGB(9, 9, 9));
    dest.Fill(RGB(1, 1, 1));

    // Half of the block lies beyond the destination's right and bottom edges.
    ASSERT_TRUE(BitBlt(dest.Dc(), 2, 2, 2, 2, source.Dc(), 0, 0, SRCCOPY));
    // Only the top-left pixel of the 2 x 2 block lands inside the 3 x 3 destination.
    EXPECT_EQ(dest.Pixel(2, 2), RGB(9, 9, 9));
    EXPECT_EQ(dest.Pixel(1, 2), RGB(1, 1, 1));
    // Source pixels beyond the source's edges leave the destination as it was.
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 3, 1, source.Dc(), 1, 0, SRCCOPY));
    // The source starts at column 1 of 2, so just one column can be read. Destination columns 1
    // and 2 would need source columns 2 and 3, and they keep their old colour.
    EXPECT_EQ(dest.Pixel(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(dest.Pixel(1, 0), RGB(1, 1, 1));
    EXPECT_EQ(dest.Pixel(2, 0), RGB(1, 1, 1));
    // Wholly outside: nothing happens, and it is no error.
    EXPECT_TRUE(BitBlt(dest.Dc(), -5, -5, 2, 2, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.Dc(), 3, 0), CLR_INVALID);
}

TEST(BlitTest, OverlappingBlitWithinOneBitmapReadsTheOriginalPixels) {
    // Right, left, down and up by one, in both colour formats, and through an operation
    // that is no plain copy.
    struct Case {
        // How far the surface is shifted onto itself; positive values move it right and down.
        int dx, dy;
        DWORD rop;
    };
    const Case cases[] = {
        {1, 0, SRCCOPY}, {-1, 0, SRCCOPY}, {0, 1, SRCCOPY}, {0, -1, SRCCOPY}, {1, 1, SRCPAINT}};
    for (DibSurface::Format format : {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " rop " << std::hex << c.rop);
            DibSurface surface(4, 4, format);
            // Gives the 16 pixels the distinct values 1 to 16, so a pixel taken from the wrong
            // place shows up. None is 0, the value an unwritten pixel might hold.
            auto original = [](int x, int y) { return static_cast<std::uint32_t>(1 + x + 4 * y); };
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    surface.SetRaw(x, y, original(x, y));
            // Source and destination are the same bitmap. Shifted right by one, pixel (2, 0) must
            // become 2, the old value of (1, 0); copying in place from left to right would have
            // replaced that with 1 already.
            ASSERT_TRUE(BitBlt(surface.Dc(), c.dx, c.dy, 4, 4, surface.Dc(), 0, 0, c.rop));
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // The source pixel that lands here. Where it lies outside the surface, nothing
                    // was drawn: shifted left by one, column 3 would need column 4 and so keeps
                    // its own value.
                    const int sx = x - c.dx, sy = y - c.dy;
                    std::uint32_t expected = original(x, y);
                    if (sx >= 0 && sx < 4 && sy >= 0 && sy < 4)
                        expected =
                            c.rop == SRCCOPY ? original(sx, sy) : original(sx, sy) | original(x, y);
                    EXPECT_EQ(surface.Raw(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

// Every one of the 256 operations over rows long enough for the blits' blocks of pixels
// and their rest, from a colour source and from a monochrome one at an odd column, onto both
// colour formats, against the operation's truth table pixel by pixel.
TEST(BlitTest, EveryRasterOperationOverWideRowsFollowsItsTruthTable) {
    // 45 is no multiple of 4, 8, 16 or 32, so a blit that works in blocks of such a size has
    // pixels left over. Source and destination start at different columns, which keeps the two
    // rows from lining up.
    constexpr int kWidth = 45, kRows = 2, kSourceX = 3, kDestX = 2;
    const unsigned char monoBits[kRows][8] = {{0xA5, 0x0F, 0xF0, 0x3C, 0x81, 0xFF, 0x00, 0x5A},
                                              {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1}};
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(64, kRows, 1, 1, monoBits);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    // Multiplying by an odd constant modulo 2^32 gives distinct positions distinct values, even
    // after masking to 16 bits. The factor 64 keeps rows apart, as x stays below 64 here.
    auto raw = [](int x, int y) {
        return 0x9E3779B9u * static_cast<std::uint32_t>(1 + x + 64 * y);
    };
    for (DibSurface::Format format : {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32}) {
        // The width of a stored pixel. Inverting operations set bits above it in the 32-bit
        // arithmetic, and those must be cut before comparing.
        const std::uint32_t mask = format == DibSurface::Format::Rgb565 ? 0xFFFFu : 0xFFFFFFFFu;
        // Not the same as the mask for 32-bit pixels: the white that a monochrome 1 bit turns into
        // has a zero top byte.
        const std::uint32_t white = format == DibSurface::Format::Rgb565 ? 0xFFFFu : 0xFFFFFFu;
        DibSurface colour(kSourceX + kWidth, kRows, format);
        DibSurface dest(kDestX + kWidth, kRows, format);
        HGDIOBJ oldBrush = SelectObject(dest.Dc(), brush);
        // Draws one pixel with the brush to learn its raw value in this format, which spares the
        // test a colour conversion of its own. The pixel is overwritten when the destination is
        // filled below.
        ASSERT_TRUE(PatBlt(dest.Dc(), 0, 0, 1, 1, PATCOPY));
        const std::uint32_t p = dest.Raw(0, 0);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kSourceX + kWidth; ++x)
                colour.SetRaw(x, y, raw(x, y) & mask);
        for (bool fromMono : {false, true}) {
            for (std::uint32_t code = 0; code < 256; ++code) {
                SCOPED_TRACE(testing::Message() << "mono " << fromMono << " code " << code);
                // Shifted by 7 columns and 5 rows, so the destination never holds the same value
                // as the source pixel drawn onto it.
                for (int y = 0; y < kRows; ++y)
                    for (int x = 0; x < kDestX + kWidth; ++x)
                        dest.SetRaw(x, y, raw(x + 7, y + 5) & mask);
                // Only the third byte of the operation is given and the low word stays 0, so the
                // blit has to go by that byte alone, also for codes that have no name.
                ASSERT_TRUE(BitBlt(dest.Dc(), kDestX, 0, kWidth, kRows,
                                   fromMono ? monoDc : colour.Dc(), kSourceX, 0, code << 16));
                for (int y = 0; y < kRows; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        const int sx = kSourceX + x;
                        // Monochrome 1 bits are the destination's white background, 0 bits
                        // its black text.
                        const std::uint32_t s =
                            fromMono ? ((monoBits[y][sx / 8] >> (7 - sx % 8)) & 1 ? white : 0)
                                     : raw(sx, y) & mask;
                        // Recomputes what the fill above wrote at this column, since the blit has
                        // replaced it.
                        const std::uint32_t d = raw(kDestX + x + 7, y + 5) & mask;
                        std::uint32_t expected = 0;
                        // Bit i of the code is the result for pattern = bit 2 of i, source = bit 1
                        // and destination = bit 0; the terms of the set bits are joined. For 0xCC
                        // the set bits are 2, 3, 6 and 7, exactly those with a source of 1, so the
                        // result is the source.
                        for (int i = 0; i < 8; ++i) {
                            if ((code >> i) & 1)
                                expected |=
                                    ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
                        }
                        // An ASSERT, so the test ends at the first difference; the loops make 2 x
                        // 2 x 256 x 90 = 92160 comparisons, too many to report one by one.
                        ASSERT_EQ(dest.Raw(kDestX + x, y), expected & mask) << x << "," << y;
                    }
                }
            }
        }
        // The brush serves both formats, so it is taken out of this destination before the surface
        // goes away and deleted only after the loop.
        SelectObject(dest.Dc(), oldBrush);
    }
    DeleteObject(brush);
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

// MaskBlt draws the foreground operation where the mask is 1 and the background one where
// it is 0, over rows wide enough for its blocks, with source and mask at odd columns.
TEST(BlitTest, MaskBltDrawsTheForegroundWhereTheMaskIsSetAndTheBackgroundElsewhere) {
    // Source, mask and destination start at columns 3, 5 and 2, so no two of them share an
    // alignment within a byte or block.
    constexpr int kWidth = 45, kRows = 2, kSourceX = 3, kMaskX = 5, kDestX = 2;
    const unsigned char maskBits[kRows][8] = {{0xA5, 0x0F, 0xF0, 0x3C, 0x81, 0xFF, 0x00, 0x5A},
                                              {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1}};
    HBITMAP mask = CreateBitmap(64, kRows, 1, 1, maskBits);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    auto raw = [](int x, int y) {
        return 0x9E3779B9u * static_cast<std::uint32_t>(1 + x + 64 * y);
    };
    // Foreground code first, background code second. 0xCC/0xAA copies through the mask and leaves
    // the rest alone, 0xAA/0xCC is its reverse, 0xF0/0x55 mixes the brush with an inverted
    // destination, and 0x00/0xFF reads no input at all.
    const std::uint32_t codes[][2] = {{0xCC, 0xAA}, {0xEE, 0x88}, {0xF0, 0x55},
                                      {0x66, 0x33}, {0xAA, 0xCC}, {0x00, 0xFF}};
    for (DibSurface::Format format : {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32}) {
        const std::uint32_t colourMask = format == DibSurface::Format::Rgb565 ? 0xFFFFu : ~0u;
        DibSurface source(kSourceX + kWidth, kRows, format);
        DibSurface dest(kDestX + kWidth, kRows, format);
        HGDIOBJ oldBrush = SelectObject(dest.Dc(), brush);
        ASSERT_TRUE(PatBlt(dest.Dc(), 0, 0, 1, 1, PATCOPY));
        // The brush as this format stores it, read back before the destination is filled.
        const std::uint32_t p = dest.Raw(0, 0);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kSourceX + kWidth; ++x)
                source.SetRaw(x, y, raw(x, y) & colourMask);
        for (const auto& code : codes) {
            SCOPED_TRACE(testing::Message() << std::hex << code[0] << "/" << code[1]);
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kDestX + kWidth; ++x)
                    dest.SetRaw(x, y, raw(x + 7, y + 5) & colourMask);
            // MAKEROP4 keeps the foreground operation in place and moves the background's code
            // into the top byte: 0xCC and 0xAA become 0xAACC0000.
            ASSERT_TRUE(MaskBlt(dest.Dc(), kDestX, 0, kWidth, kRows, source.Dc(), kSourceX, 0, mask,
                                kMaskX, 0, MAKEROP4(code[0] << 16, code[1] << 16)));
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const int mx = kMaskX + x;
                    // The mask has its own column offset, and its highest bit is the leftmost
                    // pixel: for x = 0, mx is 5, which is byte 0 shifted right by 2. The chosen
                    // code then goes through the same truth table for this one pixel.
                    const std::uint32_t c =
                        (maskBits[y][mx / 8] >> (7 - mx % 8)) & 1 ? code[0] : code[1];
                    const std::uint32_t s = raw(kSourceX + x, y) & colourMask;
                    const std::uint32_t d = raw(kDestX + x + 7, y + 5) & colourMask;
                    std::uint32_t expected = 0;
                    for (int i = 0; i < 8; ++i) {
                        if ((c >> i) & 1)
                            expected |=
                                ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
                    }
                    ASSERT_EQ(dest.Raw(kDestX + x, y), expected & colourMask) << x << "," << y;
                }
            }
        }
        SelectObject(dest.Dc(), oldBrush);
    }
    // A colour bitmap is no mask.
    DibSurface notMask(4, 4, DibSurface::Format::Rgb32);
    DibSurface target(4, 4, DibSurface::Format::Rgb32);
    // Only the mask is unsuitable here; using the target as its own source is allowed. The
    // background operation has code 0xAA, which leaves the destination unchanged.
    EXPECT_FALSE(MaskBlt(target.Dc(), 0, 0, 4, 4, target.Dc(), 0, 0, notMask.Bitmap(), 0, 0,
                         MAKEROP4(SRCCOPY, 0x00AA0029)));
    DeleteObject(brush);
    DeleteObject(mask);
}

// Monochrome sources and masks of large blits are expanded a byte at a time: a blit and a
// masked blit of 200 x 90 pixels from an odd column, against the truth table.
TEST(BlitTest, LargeMonochromeBlitsAndMasksFollowTheTruthTable) {
    // A stride of 32 bytes gives 256 columns, so the 200 read from column 3 on stay inside the
    // row. Reading starts at bit 3 of a byte and writing at column 1, so source bytes do not line
    // up with the pixels they are expanded into.
    constexpr int kWidth = 200, kRows = 90, kMonoX = 3, kDestX = 1, kStride = 32;
    std::vector<unsigned char> bits(static_cast<size_t>(kStride) * kRows);
    // i >> 5 is the row, as a row has 32 bytes. Without that term rows would differ by 32 * 37 =
    // 160 modulo 256 and repeat after 8; with it they differ by 171, which is odd, so none of the
    // 90 rows repeats and a wrong row is noticed.
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<unsigned char>(i * 37 + (i >> 5) * 11);
    // Reads a pixel the way the bitmap stores it, leftmost in the highest bit; used for both the
    // source and the mask role.
    auto bit = [&](int x, int y) { return (bits[y * kStride + x / 8] >> (7 - x % 8)) & 1; };
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(8 * kStride, kRows, 1, 1, bits.data());
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    DibSurface colour(kWidth, kRows, DibSurface::Format::Rgb565);
    DibSurface dest(kDestX + kWidth, kRows, DibSurface::Format::Rgb565);
    // Keeps the upper 16 bits of the product, so each value fits a 565 pixel without masking.
    auto raw = [](int x, int y) {
        return (0x9E3779B9u * static_cast<std::uint32_t>(1 + x + 256 * y)) >> 16;
    };
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            colour.SetRaw(x, y, raw(x + 3, y));
    // These codes have equal halves (0xCC, 0x22, 0x88, 0x66), which means the pattern does not
    // matter. No brush is selected, and four truth table entries are enough below.
    for (std::uint32_t code : {0xCCu, 0x22u, 0x88u, 0x66u}) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        // The same bits play both parts: first as the source of a plain blit, then as the mask
        // over a colour source.
        for (int masked = 0; masked < 2; ++masked) {
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kDestX + kWidth; ++x)
                    dest.SetRaw(x, y, raw(x, y));
            if (masked) {
                // The mask is passed as a bitmap handle while it is still selected into monoDc.
                // The background code 0xAA keeps the destination where a mask bit is 0.
                ASSERT_TRUE(MaskBlt(dest.Dc(), kDestX, 0, kWidth, kRows, colour.Dc(), 0, 0, mono,
                                    kMonoX, 0, MAKEROP4(code << 16, 0x00AA0029)));
            } else {
                ASSERT_TRUE(
                    BitBlt(dest.Dc(), kDestX, 0, kWidth, kRows, monoDc, kMonoX, 0, code << 16));
            }
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const std::uint32_t d = raw(kDestX + x, y);
                    // The bit at this position, serving as source value or as mask depending on
                    // the pass.
                    const bool set = bit(kMonoX + x, y) != 0;
                    // Masked: the source colour bitmap where the mask is set, the destination
                    // elsewhere; unmasked: the monochrome source, 1 white and 0 black.
                    const std::uint32_t s = masked ? raw(x + 3, y) : (set ? 0xFFFFu : 0u);
                    std::uint32_t expected = 0;
                    // With the pattern left out, bit 1 of i stands for the source and bit 0 for
                    // the destination: 0x22 has bit 1 set in its low half, which is destination
                    // and not source.
                    for (int i = 0; i < 4; ++i) {
                        if ((code >> i) & 1)
                            expected |= ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
                    }
                    // Outside the mask the code under test must have no effect.
                    if (masked && !set)
                        expected = d;
                    ASSERT_EQ(dest.Raw(kDestX + x, y), expected & 0xFFFFu) << x << "," << y;
                }
            }
        }
    }
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(BlitTest, StretchBltTakesTheNearestSourcePixel) {
    DibSurface source(3, 2, DibSurface::Format::Rgb32);
    // The tens digit is the row and the units digit the column, so a value tells where it came
    // from: 12 is row 1, column 2.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.SetRaw(x, y, static_cast<std::uint32_t>(10 * y + x));

    DibSurface dest(6, 4, DibSurface::Format::Rgb32);

    // Doubling repeats each pixel twice in both directions.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 6, 4, source.Dc(), 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dest.Raw(x, y), static_cast<std::uint32_t>(10 * (y / 2) + x / 2))
                << x << "," << y;

    // Shrinking 3 columns to 1 takes the middle one; a negative width mirrors.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 3, 2, SRCCOPY));
    // The centre of the single pixel falls on column 1 * 3 / 2 = 1 and row 1 * 2 / 2 = 1, which
    // holds 11. Taking the first source pixel would give 0.
    EXPECT_EQ(dest.Raw(0, 0), 11u);
    // With a negative width the rectangle extends left from x = 3 and covers columns 0 to 2, and
    // the last source column comes out first.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 3, 0, -3, 1, source.Dc(), 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dest.Raw(0, 0), 2u);
    EXPECT_EQ(dest.Raw(1, 0), 1u);
    EXPECT_EQ(dest.Raw(2, 0), 0u);
}

// Scaled blits up and down, mirrored, through operations that read the destination, from
// a colour and a monochrome source: each pixel is the operation on the nearest source
// pixel (by the centres) and the destination pixel.
TEST(BlitTest, StretchBltAppliesTheOperationToTheNearestSourcePixel) {
    // Neither size divides the destination sizes used below, so the scale is never a whole number
    // and source pixels repeat or drop out unevenly.
    constexpr int kSourceWidth = 19, kSourceHeight = 5;
    const unsigned char monoBits[kSourceHeight][4] = {{0xA5, 0x0F, 0xF0, 0},
                                                      {0x3C, 0x81, 0xFF, 0},
                                                      {0x00, 0x5A, 0x12, 0},
                                                      {0x34, 0x56, 0x78, 0},
                                                      {0x9A, 0xBC, 0xDE, 0}};
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(kSourceWidth, kSourceHeight, 1, 1, monoBits);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    DibSurface colour(kSourceWidth, kSourceHeight, DibSurface::Format::Rgb565);
    auto raw = [](int x, int y) {
        return (0x9E3779B9u * static_cast<std::uint32_t>(1 + x + 64 * y)) >> 16;
    };
    for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x)
            colour.SetRaw(x, y, raw(x, y));
    struct Case {
        int width, height; // of the destination; negative mirrors
    };
    // Enlarged, shrunk, mirrored left to right, and mirrored top to bottom while the width grows
    // and the height shrinks.
    const Case cases[] = {{45, 12}, {7, 3}, {-45, 12}, {40, -2}};
    for (const Case& c : cases) {
        // Copy, or, destination without source, and exclusive or. None involves the pattern, so
        // the check needs only source and destination.
        for (std::uint32_t code : {0xCCu, 0xEEu, 0x22u, 0x66u}) {
            for (bool fromMono : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " code " << code
                                                << " mono " << fromMono);
                const int w = std::abs(c.width), h = std::abs(c.height);
                // Exactly as large as the drawn rectangle, so each of its pixels is covered by the
                // blit.
                DibSurface dest(w, h, DibSurface::Format::Rgb565);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        dest.SetRaw(x, y, raw(x + 5, y + 3));
                // A mirrored rectangle starts at its far edge: x = 45 with a width of -45 covers
                // columns 0 to 44. Starting at 0 would put it wholly outside the bitmap.
                ASSERT_TRUE(StretchBlt(dest.Dc(), c.width < 0 ? w : 0, c.height < 0 ? h : 0,
                                       c.width, c.height, fromMono ? monoDc : colour.Dc(), 0, 0,
                                       kSourceWidth, kSourceHeight, code << 16));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // Maps the centre of the pixel, (x + 1/2) * 19 / w, in whole numbers by
                        // doubling both sides. For w = 7, column 0 gives 19 / 14 = 1 and column 6
                        // gives 247 / 14 = 17, so the result stays within 0 to 18.
                        int sx = (2 * x + 1) * kSourceWidth / (2 * w);
                        int sy = (2 * y + 1) * kSourceHeight / (2 * h);
                        // Mirroring is applied to the source position after scaling: column 0 of a
                        // 45 wide destination reads source column 18.
                        if (c.width < 0)
                            sx = kSourceWidth - 1 - sx;
                        if (c.height < 0)
                            sy = kSourceHeight - 1 - sy;
                        const std::uint32_t s =
                            fromMono ? ((monoBits[sy][sx / 8] >> (7 - sx % 8)) & 1 ? 0xFFFFu : 0u)
                                     : raw(sx, sy);
                        const std::uint32_t d = raw(x + 5, y + 3);
                        std::uint32_t expected = 0;
                        for (int i = 0; i < 4; ++i) {
                            if ((code >> i) & 1)
                                expected |= ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
                        }
                        ASSERT_EQ(dest.Raw(x, y), expected & 0xFFFFu) << x << "," << y;
                    }
                }
            }
        }
    }
    SelectObject(monoDc, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

// Scaled copies between monochrome bitmaps (masks stretched with their pictures), up, down
// and mirrored, into a destination at an odd column: each bit is the nearest source bit, and
// the bits around the rectangle stay.
TEST(BlitTest, StretchedMonochromeCopiesTakeTheNearestSourceBit) {
    constexpr int kSourceWidth = 19, kSourceHeight = 5;
    const unsigned char bits[kSourceHeight][4] = {{0xA5, 0x0F, 0xF0, 0},
                                                  {0x3C, 0x81, 0xFF, 0},
                                                  {0x00, 0x5A, 0x12, 0},
                                                  {0x34, 0x56, 0x78, 0},
                                                  {0x9A, 0xBC, 0xDE, 0}};
    HDC sourceDc = CreateCompatibleDC(nullptr);
    HBITMAP source = CreateBitmap(kSourceWidth, kSourceHeight, 1, 1, bits);
    HGDIOBJ oldSource = SelectObject(sourceDc, source);
    // The last case has the size of the source, so StretchBlt is also checked where nothing needs
    // scaling.
    const int cases[][2] = {{45, 12}, {7, 3}, {-45, 12}, {40, -2}, {19, 5}};
    for (const auto& [cw, ch] : cases) {
        SCOPED_TRACE(testing::Message() << cw << "x" << ch);
        const int w = std::abs(cw), h = std::abs(ch);
        HDC destDc = CreateCompatibleDC(nullptr);
        // Leaves a margin of 3 columns on either side and 1 row above and below; the copy
        // therefore starts in the middle of a byte.
        HBITMAP dest = CreateBitmap(w + 6, h + 2, 1, 1, nullptr);
        HGDIOBJ oldDest = SelectObject(destDc, dest);
        // Sets the margin to 1, so that a 0 bit written outside the rectangle becomes visible.
        PatBlt(destDc, 0, 0, w + 6, h + 2, WHITENESS);
        // For a width of -45 the origin is 3 + 45 = 48, and the rectangle covers columns 3 to 47,
        // the same ones as unmirrored.
        ASSERT_TRUE(StretchBlt(destDc, 3 + (cw < 0 ? w : 0), 1 + (ch < 0 ? h : 0), cw, ch, sourceDc,
                               0, 0, kSourceWidth, kSourceHeight, SRCCOPY));
        for (int y = 0; y < h + 2; ++y) {
            for (int x = 0; x < w + 6; ++x) {
                COLORREF expected = RGB(255, 255, 255);
                if (x >= 3 && x < 3 + w && y >= 1 && y < 1 + h) {
                    // The margin is subtracted first, because the scaling counts from the edge of
                    // the rectangle.
                    int sx = (2 * (x - 3) + 1) * kSourceWidth / (2 * w);
                    int sy = (2 * (y - 1) + 1) * kSourceHeight / (2 * h);
                    if (cw < 0)
                        sx = kSourceWidth - 1 - sx;
                    if (ch < 0)
                        sy = kSourceHeight - 1 - sy;
                    expected = (bits[sy][sx / 8] >> (7 - sx % 8)) & 1 ? RGB(255, 255, 255) : 0;
                }
                // Goes through colours, where a 1 bit reads as white and a 0 bit as black; the
                // margin keeps the white it was given.
                ASSERT_EQ(GetPixel(destDc, x, y), expected) << x << "," << y;
            }
        }
        // A new destination is made for each case, so its bitmap must be released and deleted
        // here, inside the loop.
        SelectObject(destDc, oldDest);
        DeleteObject(dest);
        DeleteDC(destDc);
    }
    SelectObject(sourceDc, oldSource);
    DeleteObject(source);
    DeleteDC(sourceDc);
}

TEST(BlitTest, PatBltAndFillRectDrawTheBrush) {
    DibSurface dest(3, 2, DibSurface::Format::Rgb565);
    dest.Fill(RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The right and bottom edges do not belong to the rectangle: this one covers column 0 in rows
    // 0 and 1, and column 1 stays black.
    RECT left{0, 0, 1, 2};
    EXPECT_NE(FillRect(dest.Dc(), &left, red), 0);
    EXPECT_EQ(dest.Raw(0, 1), 0xF800u);
    EXPECT_EQ(dest.Raw(1, 1), 0u);
    // Left is 2 and right is 1. The call still reports success although it draws nothing.
    RECT empty{2, 0, 1, 2};
    EXPECT_NE(FillRect(dest.Dc(), &empty, red), 0);
    EXPECT_EQ(dest.Raw(1, 0), 0u) << "an inverted rectangle fills nothing";

    // PatBlt draws the DC's own brush (white by default) and takes no source.
    EXPECT_TRUE(PatBlt(dest.Dc(), 1, 0, 1, 1, PATCOPY));
    EXPECT_EQ(dest.Raw(1, 0), 0xFFFFu);
    // An operation that reads a source is refused, because PatBlt has none to offer.
    EXPECT_FALSE(PatBlt(dest.Dc(), 1, 0, 1, 1, SRCCOPY));
    SelectObject(dest.Dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(dest.Dc(), 2, 0, 1, 1, PATCOPY));
    // The pixel keeps the black from the first fill even though the call succeeded.
    EXPECT_EQ(dest.Raw(2, 0), 0u) << "the hollow brush draws nothing";
    DeleteObject(red);
}

TEST(BlitTest, InvalidDeviceContextsFail) {
    DibSurface dest(1, 1, DibSurface::Format::Rgb32);
    EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    // Must be read before the next GDI call, which could replace the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Here the destination is the bad handle, while the source is a valid DC.
    EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(0x1234), 0, 0, 1, 1, dest.Dc(), 0, 0, SRCCOPY));
    // Operations without a source need no source DC.
    EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

} // namespace

TEST(BlitTest, SourcelessOperationsCoverTheVisiblePartOfTheRectangleOnly) {
    // A solid fill (no source, no destination in the operation) and the operations that
    // combine with the destination, on both pixel formats, with a rectangle that reaches
    // past the right and bottom edges.
    struct Case {
        DWORD rop;
        bool usesDest;
    };
    const Case cases[] = {{PATCOPY, false},
                          {BLACKNESS, false},
                          {WHITENESS, false},
                          {PATINVERT, true},
                          {DSTINVERT, true}};
    for (DibSurface::Format format : {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32}) {
        const bool wide = format == DibSurface::Format::Rgb32;
        // A starting value that differs from the outcome of each operation below, so an operation
        // that does nothing cannot pass for a correct one.
        const std::uint32_t before = wide ? 0x00123456u : 0x1234u;
        const std::uint32_t mask = wide ? 0xFFFFFFFFu : 0xFFFFu;
        for (const Case& c : cases) {
            DibSurface dest(6, 5, format);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x)
                    dest.SetRaw(x, y, before);
            // These channels are the largest a 565 pixel can hold, so the brush is 0xFFFF there,
            // while 32-bit pixels keep it as 0x00F8FCF8.
            HBRUSH brush = CreateSolidBrush(RGB(0xF8, 0xFC, 0xF8));
            HGDIOBJ oldBrush = SelectObject(dest.Dc(), brush);
            // Reaches to column 11 and row 10, so only columns 2 to 5 and rows 1 to 4 are visible:
            // 16 of the 30 pixels change.
            ASSERT_TRUE(PatBlt(dest.Dc(), 2, 1, 10, 10, c.rop));
            SelectObject(dest.Dc(), oldBrush);
            DeleteObject(brush);
            // One covered pixel stands for the rest: the loop shows that the covered pixels equal
            // it and the others are untouched, and only then is its value checked.
            const std::uint32_t inside = dest.Raw(2, 1);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    const bool covered = x >= 2 && y >= 1;
                    EXPECT_EQ(dest.Raw(x, y), covered ? inside : before)
                        << std::hex << "rop " << c.rop << " at " << x << "," << y;
                }
            const std::uint32_t pattern = wide ? 0x00F8FCF8u : 0xFFFFu;
            // WHITENESS sets all 32 bits, the unused top byte included. PATINVERT on 32-bit pixels
            // gives 0xF8FCF8 ^ 0x123456 = 0xEAC8AE, and on 565 ones 0xFFFF ^ 0x1234 = 0xEDCB. The
            // last branch is DSTINVERT.
            const std::uint32_t expected = c.rop == PATCOPY     ? pattern
                                           : c.rop == BLACKNESS ? 0u
                                           : c.rop == WHITENESS ? mask
                                           : c.rop == PATINVERT ? (pattern ^ before) & mask
                                                                : ~before & mask;
            EXPECT_EQ(inside, expected) << std::hex << "rop " << c.rop;
            EXPECT_NE(inside, before) << std::hex << "rop " << c.rop;
        }
    }
}
