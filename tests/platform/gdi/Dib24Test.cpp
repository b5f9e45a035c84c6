// 24-bit DIB sections: their layout, drawing on them and blits to and from other formats.

#include "platform/gdi/Gdi.h"

#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

namespace {

// Makes an uncompressed 24-bit section and stores the address of its pixel memory in bits. The
// memory belongs to the bitmap, so that pointer is good only until DeleteObject, which the caller
// must call.
HBITMAP Section24(int width, int height, void** bits) {
    BITMAPINFO info{};
    // The positive height makes the section bottom-up: memory starts with the lowest row.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Five pixels take 5 * 3 = 15 bytes, rounded up to 16, and two such rows give the 32 bytes of
// biSizeImage.
TEST(Dib24Test, RowsAreBlueGreenRedPaddedToFourBytesBottomUp) {
    void* bits = nullptr;
    HBITMAP bitmap = Section24(5, 2, &bits);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 16); // 15 bytes padded
    EXPECT_EQ(section.dsBmih.biSizeImage, 32u);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetPixel(dc, 1, 0, RGB(10, 20, 30)); // top row: the second row in memory
    const auto* bytes = static_cast<const BYTE*>(bits);
    // Offset 16 skips the bottom row and 3 skips pixel 0. The bytes then run blue 30, green 20,
    // red 10.
    EXPECT_EQ(bytes[16 + 3], 30);
    EXPECT_EQ(bytes[16 + 4], 20);
    EXPECT_EQ(bytes[16 + 5], 10);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);

    // Fills, shapes and text reach the three-byte pixels.
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    // Right and bottom are exclusive, so (4, 1) is the last pixel filled.
    RECT all{0, 0, 5, 2};
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 4, 1), RGB(200, 100, 50));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const POINT line[] = {{0, 1}, {4, 1}};
    EXPECT_TRUE(Polyline(dc, line, 2));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 255, 0));
    // The line lies on row 1, so the row above must still show the brush colour.
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(200, 100, 50));
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(Dib24Test, BlitsConvertBetweenFormats) {
    void* bits = nullptr;
    HBITMAP bitmap = Section24(4, 4, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    test_support::DibSurface rgb565(4, 4, test_support::DibSurface::Format::Rgb565);
    rgb565.Fill(RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, rgb565.Dc(), 0, 0, SRCCOPY));
    // RGB565 keeps five bits of red: 255 becomes 31, which widens to 31 * 8 = 0xF8, not back to
    // 0xFF.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0xF8, 0, 0));
    // One blue pixel in a corner makes a flipped or shifted copy show up in the next blit.
    SetPixel(dc, 0, 0, RGB(0, 0, 255));
    test_support::DibSurface rgb32(4, 4, test_support::DibSurface::Format::Rgb32);
    EXPECT_TRUE(BitBlt(rgb32.Dc(), 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(rgb32.Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(rgb32.Pixel(1, 1), RGB(0xF8, 0, 0));
    // One 24-bit section into another: whole rows are copied.
    void* otherBits = nullptr;
    HBITMAP other = Section24(4, 4, &otherBits);
    HDC otherDc = CreateCompatibleDC(nullptr);
    HGDIOBJ otherOld = SelectObject(otherDc, other);
    // The source's (0, 0) lands on (1, 1), so row 0 and column 0 of the target keep the zeros a
    // new section starts with.
    EXPECT_TRUE(BitBlt(otherDc, 1, 1, 3, 3, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(otherDc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(otherDc, 0, 0), RGB(0, 0, 0));
    // A bitmap has to leave its DC before it is deleted, hence the order: deselect, delete the DC,
    // delete the bitmap.
    SelectObject(otherDc, otherOld);
    DeleteDC(otherDc);
    DeleteObject(other);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

} // namespace
