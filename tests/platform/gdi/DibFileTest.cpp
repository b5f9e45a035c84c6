/*
 * Checks that BMP data becomes a bitmap with the right size, depth and colours, and that damaged
 * data gives null. Image builds one small picture at a chosen depth, WriteBmpFile turns it into
 * file bytes, and the loader makes a bitmap from them that PixelOf reads back. The refusal test
 * starts from the same picture and spoils one property at a time. The last test goes through a
 * device path instead of memory.
 */
#include "platform/gdi/Imaging.h"
#include "platform/kernel/Kernel.h"

#include "tests/support/platform/BmpWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test_support::BmpImage;

// 3 x 2 pixels: red, green, blue over white, black, grey.
BmpImage Image(std::uint16_t bits) {
    // The meaning of pixels depends on the depth: palette indexes up to 8 bits, packed RGB555 at
    // 16, and 0xRRGGBB values above that.
    BmpImage image;
    image.width = 3;
    image.height = 2;
    image.bitCount = bits;
    const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF,
                                                0xFFFFFF, 0x000000, 0x808080};
    if (bits <= 8) {
        image.palette = colours;
        // With one bit the indexes alternate 0 1 0 over 1 0 1 and the palette is cut to red and
        // green. The top right pixel is therefore red and the bottom left one green, unlike at the
        // other depths.
        for (std::uint32_t i = 0; i < 6; ++i)
            image.pixels.push_back(bits == 1 ? i % 2 : i);
        if (bits == 1)
            image.palette.resize(2);
    } else if (bits == 16) {
        // Each channel keeps its top five bits: 0x808080 gives 16 for all three and packs to
        // 0x4210.
        for (std::uint32_t c : colours) // RGB555
            image.pixels.push_back(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 |
                                   ((c >> 3) & 31));
    } else {
        image.pixels = colours;
    }
    return image;
}

// Selects the bitmap into a temporary DC to read one pixel, then takes it out again so that the
// caller can delete it.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

TEST(DibFileTest, EveryUncompressedDepthLoads) {
    struct Case {
        std::uint16_t bits;
        // The depth of the loaded bitmap, which differs from the file's for palette images: they
        // arrive as 24-bit.
        WORD sectionBits;
        COLORREF topRight;
        COLORREF bottomLeft;
    };
    for (const Case& c : {Case{1, 24, RGB(255, 0, 0), RGB(0, 255, 0)},
                          Case{4, 24, RGB(0, 0, 255), RGB(255, 255, 255)},
                          Case{8, 24, RGB(0, 0, 255), RGB(255, 255, 255)},
                          Case{16, 16, RGB(0, 0, 0xF8), RGB(0xF8, 0xF8, 0xF8)},
                          Case{24, 24, RGB(0, 0, 255), RGB(255, 255, 255)},
                          Case{32, 32, RGB(0, 0, 255), RGB(255, 255, 255)}}) {
        const auto file = test_support::WriteBmpFile(Image(c.bits));
        HBITMAP bitmap = platform::LoadDIBitmapFromMemory(file.data(), file.size());
        ASSERT_NE(bitmap, nullptr) << c.bits;
        BITMAP info{};
        GetObjectW(bitmap, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmBitsPixel, c.sectionBits) << c.bits;
        // Two opposite corners are enough to notice a picture flipped in either direction.
        EXPECT_EQ(PixelOf(bitmap, 2, 0), c.topRight) << c.bits;
        EXPECT_EQ(PixelOf(bitmap, 0, 1), c.bottomLeft) << c.bits;
        DeleteObject(bitmap);
    }
}

TEST(DibFileTest, MalformedFilesAreRefused) {
    const auto good = test_support::WriteBmpFile(Image(24));
    auto cut = good;
    // The file is one byte shorter than its headers promise.
    cut.resize(good.size() - 1);
    auto magic = good;
    magic[0] = 'X';
    BmpImage wide = Image(8);
    // Eight-bit pixels can index 256 colours at most, so a count of 300 is out of range.
    wide.coloursUsedOverride = 300;
    BmpImage rle = Image(8);
    // Compression 1 is BI_RLE8, while the loader takes uncompressed pixels here.
    rle.compression = 1;
    BmpImage planes = Image(24);
    planes.planes = 2;
    BmpImage huge = Image(24);
    // At three bytes a pixel this width overflows a 32-bit row size.
    huge.widthOverride = 0x7FFFFFFF;
    BmpImage empty = Image(24);
    empty.widthOverride = 0;
    // The last entry ends inside the headers: 14 bytes of file header and 6 of the info header.
    const std::vector<std::vector<std::uint8_t>> files = {
        cut,
        magic,
        test_support::WriteBmpFile(wide),
        test_support::WriteBmpFile(rle),
        test_support::WriteBmpFile(planes),
        test_support::WriteBmpFile(huge),
        test_support::WriteBmpFile(empty),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20)};
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(platform::LoadDIBitmapFromMemory(files[i].data(), files[i].size()), nullptr) << i;
}

TEST(DibFileTest, FilesAreReadFromDevicePaths) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Skins\\a.bmp", test_support::WriteBmpFile(Image(24)));
    // The name is written in mixed case and opened in capitals, so the lookup must ignore case.
    HBITMAP bitmap = SHLoadDIBitmap(L"\\SKINS\\A.BMP");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(255, 0, 0));
    DeleteObject(bitmap);
    EXPECT_EQ(SHLoadDIBitmap(L"\\Skins\\missing.bmp"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
