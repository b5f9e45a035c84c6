/*
 * Checks how bitmaps, brushes and device contexts behave: the memory layout of DIB sections, the
 * records GetObjectW answers, what a compatible bitmap inherits, and who holds a selected object.
 * Calls go straight to the GDI functions, and layout checks compare the section's own memory with
 * what SetPixel and GetPixel report. Handles are released in a fixed order: the old object goes
 * back into the DC or the DC is deleted, then the bitmap is deleted, because a selected bitmap
 * refuses deletion. The screen size is shared by the process, so the test that changes it puts it
 * back.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScreenDC.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using test_support::DibSurface;

// The masks default to zero so that BI_RGB callers can leave them out; BI_BITFIELDS callers pass
// red, green and blue in that order. A negative height asks for top-down rows.
BITMAPINFO DibInfo(int width, int height, WORD bits, DWORD compression, DWORD r = 0, DWORD g = 0,
                   DWORD b = 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = compression;
    const DWORD masks[3] = {r, g, b};
    std::memcpy(info.bmiColors, masks, sizeof(masks));
    return info;
}

TEST(BitmapTest, DibSectionsKeepTheDeviceMemoryLayout) {
    struct Case {
        const char* name;
        BITMAPINFO info;
        // Bytes per row, rounded up to a multiple of 4: three 16-bit pixels take 6 bytes and
        // become 8, three 32-bit pixels take exactly 12.
        int stride;
        std::uint32_t redRaw; // RGB(255, 0, 0) as stored
        COLORREF whiteRead;   // RGB(255, 255, 255) as GetPixel answers it
    };
    // White reads back with the low bits lost to the format: five bits give 31 << 3 = 0xF8 and six
    // bits give 63 << 2 = 0xFC, so 565 answers 0xF8FCF8 and 555 answers 0xF8F8F8.
    const Case cases[] = {
        {"565", DibInfo(3, 2, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F), 8, 0xF800, 0xF8FCF8},
        {"555", DibInfo(3, 2, 16, BI_RGB), 8, 0x7C00, 0xF8F8F8},
        {"32", DibInfo(3, 2, 32, BI_RGB), 12, 0x00FF0000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);

        // A positive height stores the rows bottom-up: the top-left pixel is in the last row.
        SetPixel(dc, 0, 0, RGB(255, 0, 0));
        // Starts at zero because a 16-bit case copies only two bytes into it; the upper half must
        // not hold leftovers when it is compared with redRaw.
        std::uint32_t raw = 0;
        // With a height of 2, one stride past the start is the last stored row.
        std::memcpy(&raw, static_cast<unsigned char*>(bits) + c.stride,
                    c.info.bmiHeader.biBitCount / 8);
        EXPECT_EQ(raw, c.redRaw);
        // SetPixel answers the colour that was really stored, not the one asked for, so it must
        // agree with the GetPixel that follows.
        EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 255, 255)), c.whiteRead);
        EXPECT_EQ(GetPixel(dc, 1, 1), c.whiteRead);
        // Columns run from 0 to 2, so 3 is the first one outside.
        EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);

        DIBSECTION section{};
        // The buffer size selects the record: room for a DIBSECTION gets the full section
        // description, while the device bitmaps further down are asked for a plain BITMAP.
        ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), int(sizeof(DIBSECTION)));
        EXPECT_EQ(section.dsBm.bmWidth, 3);
        EXPECT_EQ(section.dsBm.bmHeight, 2);
        EXPECT_EQ(section.dsBm.bmWidthBytes, c.stride);
        EXPECT_EQ(section.dsBm.bmBitsPixel, c.info.bmiHeader.biBitCount);
        EXPECT_EQ(section.dsBm.bmBits, bits);
        EXPECT_EQ(section.dsBmih.biHeight, 2);

        // The bitmap has to leave the DC first, otherwise the DeleteObject check below would fail.
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(BitmapTest, TopDownSectionsStoreTheFirstRowFirst) {
    BITMAPINFO info = DibInfo(2, -2, 32, BI_RGB);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    // The raw value is laid out as 0x00RRGGBB while a COLORREF keeps red in its low byte, hence
    // RGB(0x12, 0x34, 0x56) below. Stored bottom-up, the same pixel would be at index 3 instead of
    // 1.
    static_cast<std::uint32_t*>(bits)[1] = 0x00123456; // row 0, column 1
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x12, 0x34, 0x56));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(BitmapTest, UnsupportedOrOversizedSectionsAreRefused) {
    // The remaining entries fail for their depth (8 bits), for 4-4-4 masks in 16 bits, for a zero
    // width, and for size: 2^20 x 2^20 pixels of 4 bytes are 2^42 bytes, more than a 32-bit size
    // can express.
    const BITMAPINFO refused[] = {
        DibInfo(4, 4, 24, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF), // 24 bits take no masks
        DibInfo(4, 4, 8, BI_RGB),
        DibInfo(4, 4, 16, BI_BITFIELDS, 0xF00, 0xF0, 0xF),
        DibInfo(0, 4, 32, BI_RGB),
        DibInfo(1 << 20, 1 << 20, 32, BI_RGB),
    };
    for (const BITMAPINFO& info : refused) {
        // Starts as a non-null value so that the check below proves the failing call cleared it.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << info.bmiHeader.biBitCount << " bits, " << info.bmiHeader.biWidth << " wide";
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(BitmapTest, DeviceBitmapsDescribeThemselves) {
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP record{};
    ASSERT_EQ(GetObjectW(mono, sizeof(record), &record), int(sizeof(BITMAP)));
    EXPECT_EQ(record.bmWidth, 17);
    EXPECT_EQ(record.bmHeight, 3);
    // 17 one-bit pixels need 3 bytes, which round up to 4.
    EXPECT_EQ(record.bmWidthBytes, 4) << "rows padded to 2 bytes";
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBitsPixel, 1);
    // A device bitmap does not expose its pixels, unlike a DIB section, whose record carries the
    // pointer.
    EXPECT_EQ(record.bmBits, nullptr);
    // A null buffer asks only for the size of the record.
    EXPECT_EQ(GetObjectW(mono, 0, nullptr), int(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectW(mono, 4, &record), 0) << "buffer too small";
    DeleteObject(mono);

    // Zero sizes give a 1 x 1 monochrome bitmap, as on the device.
    HBITMAP empty = CreateBitmap(0, 5, 1, 16, nullptr);
    ASSERT_EQ(GetObjectW(empty, sizeof(record), &record), int(sizeof(BITMAP)));
    EXPECT_EQ(record.bmWidth, 1);
    EXPECT_EQ(record.bmBitsPixel, 1);
    DeleteObject(empty);

    // A 24-bit one (the map view's screen copy): blue, green, red, rows padded to 4 bytes.
    HBITMAP deep = CreateBitmap(5, 2, 1, 24, nullptr);
    ASSERT_EQ(GetObjectW(deep, sizeof(record), &record), int(sizeof(BITMAP)));
    EXPECT_EQ(record.bmBitsPixel, 24);
    // 5 pixels of 3 bytes are 15, padded to 16.
    EXPECT_EQ(record.bmWidthBytes, 16);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, deep);
    SetPixel(dc, 4, 1, RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 4, 1), RGB(10, 20, 30));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(deep);

    // Two planes and a depth of 8 are both refused, and a handle that names no object yields a
    // size of 0.
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(0x77), sizeof(record), &record), 0);
}

TEST(BitmapTest, CompatibleBitmapsTakeTheFormatOfTheDc) {
    // The record starts zeroed, so a failed GetObjectW would give a depth of 0, which matches none
    // of the expected values.
    auto bitsOf = [](HBITMAP bitmap) {
        BITMAP record{};
        GetObjectW(bitmap, sizeof(record), &record);
        return record.bmBitsPixel;
    };
    HDC screen = platform::gdi::CreateScreenDC();
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_EQ(bitsOf(fromScreen), 16);

    // A new memory DC holds a monochrome bitmap, so its compatible bitmaps are monochrome.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP fromNewDc = CreateCompatibleBitmap(memory, 2, 2);
    EXPECT_EQ(bitsOf(fromNewDc), 1);

    // The DC of a surface holds its 32-bit bitmap, so the depth comes from the selected bitmap and
    // not from the 16-bit screen.
    DibSurface wide(1, 1, DibSurface::Format::Rgb32);
    HBITMAP fromDib = CreateCompatibleBitmap(wide.Dc(), 2, 2);
    EXPECT_EQ(bitsOf(fromDib), 32);

    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 2, 2), nullptr);
    for (HBITMAP bitmap : {fromScreen, fromNewDc, fromDib})
        DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(screen);
}

TEST(BitmapTest, ABitmapIsSelectedIntoOneDcAtATime) {
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 16, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);

    // The answer is the bitmap the DC held before; it is kept because handing it back is how the
    // new one is released.
    HGDIOBJ original = SelectObject(first, bitmap);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap)) << "selected bitmaps are not deleted";
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again changes nothing";

    // Putting the original back frees the bitmap for the other DC.
    EXPECT_EQ(SelectObject(first, original), bitmap);
    // The second DC answers the same handle that came out of the first, so fresh memory DCs share
    // one default bitmap. That one may be in several DCs at once, unlike a created bitmap.
    EXPECT_EQ(SelectObject(second, bitmap), original);

    // Deleting the DC releases its bitmap.
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "the handle is gone";
    // The failed second delete sets this error, so no other GDI call may come between the two
    // checks.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A screen DC draws on the screen and takes no bitmap.
    HDC screen = platform::gdi::CreateScreenDC();
    HBITMAP other = CreateBitmap(2, 2, 1, 16, nullptr);
    EXPECT_EQ(SelectObject(screen, other), nullptr);
    DeleteObject(other);
    DeleteDC(screen);
    DeleteDC(first);
}

TEST(BitmapTest, BrushesAndStockObjects) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH record{};
    ASSERT_EQ(GetObjectW(brush, sizeof(record), &record), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(record.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(record.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));

    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white) << "one handle for the process";
    ASSERT_EQ(GetObjectW(white, sizeof(record), &record), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(record.lbColor, RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white) << "stock objects survive DeleteObject";
    ASSERT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof(record), &record),
              int(sizeof(LOGBRUSH)));
    EXPECT_EQ(record.lbStyle, static_cast<UINT>(BS_NULL));
    EXPECT_EQ(GetStockObject(99), nullptr);

    // SelectObject answers the brush it replaces; a new DC holds the white brush.
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(SelectObject(dc, black), white);
    EXPECT_EQ(SelectObject(dc, white), black);
    DeleteDC(dc);
}

TEST(BitmapTest, NewDcsStartWithBlackTextOnWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    // A memory DC reports the width of the bitmap it holds as its resolution.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1) << "the default 1 x 1 bitmap";
    DeleteDC(dc);
    // The handle is dead after DeleteDC, and the getter reports that through its error value
    // instead of a colour.
    EXPECT_EQ(GetBkColor(dc), CLR_INVALID);
}

TEST(BitmapTest, TheScreenHasTheSetSize) {
    // Doubles as the value to restore at the end. The checks here are EXPECT, not ASSERT, so a
    // failing one still reaches the restoring call.
    SIZE size = platform::GetScreenSize();
    EXPECT_EQ(size.cx, 240);
    EXPECT_EQ(size.cy, 320);
    platform::SetScreenSize(480, 272);
    HDC screen = platform::gdi::CreateScreenDC();
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 272);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    DeleteDC(screen);
    // The screen is the process's: the next test finds the size it starts with.
    platform::SetScreenSize(size.cx, size.cy);
}

} // namespace
