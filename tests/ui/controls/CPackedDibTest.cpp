/*
 * Checks the packed DIB, a single memory block holding header, masks or colour table, and pixel
 * rows. Blocks are made from a bitmap at a chosen depth or taken from raw bytes, and are turned
 * back into a bitmap to compare colours. Section565 supplies the source bitmap, and
 * SixteenBitBlock turns it into bytes that the later tests edit to describe other formats. Raw
 * data is accepted when its header is supported and the block it describes fits into the given
 * size.
 */
#include "ui/controls/CPackedDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A 5 x 3 RGB565 DIB section filled with the colour.
HBITMAP Section565(COLORREF colour) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, 3, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    auto* masks = reinterpret_cast<DWORD*>(info.bmiColors);
    masks[0] = 0xF800;
    masks[1] = 0x07E0;
    masks[2] = 0x001F;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, 5, 3};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // The bitmap has to leave this context before the context is deleted, so that the caller can
    // use it elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The caller owns the bitmap and releases it with DeleteObject.
    return bitmap;
}

TEST(CPackedDibTest, BitmapIsCopiedAtTheAskedDepth) {
    HBITMAP bitmap = Section565(RGB(255, 0, 0));
    struct Case {
        int bits;
        WORD expectedBits;
        DWORD expectedSize;
    };
    // Rows: 5 x 16 bits -> 12 bytes, 5 x 32 bits -> 20 bytes.
    for (const Case& c :
         {Case{0, 16, 40 + 12 * 3}, Case{16, 16, 40 + 12 * 3}, Case{32, 32, 40 + 20 * 3}}) {
        // Depth 0 takes the bitmap's own 16 bits. Rows are padded to four bytes, so 5 x 2 = 10
        // becomes 12 and the block is 40 + 36 = 76 bytes; at 32 bits it is 40 + 60 = 100.
        const CPackedDib dib(bitmap, c.bits);
        ASSERT_FALSE(dib.IsEmpty()) << c.bits;
        EXPECT_EQ(dib.GetHeader()->biBitCount, c.expectedBits);
        EXPECT_EQ(dib.GetHeader()->biCompression, static_cast<DWORD>(BI_RGB));
        EXPECT_EQ(dib.GetHeader()->biWidth, 5);
        EXPECT_EQ(dib.GetHeader()->biHeight, 3);
        EXPECT_EQ(dib.GetSize(), c.expectedSize);
        EXPECT_EQ(dib.GetColorCount(), 0u);
        // With neither masks nor a colour table the pixels begin right behind the 40-byte header.
        EXPECT_EQ(dib.GetBits(), reinterpret_cast<const BYTE*>(dib.GetHeader()) + 40);
        // Back to a bitmap: the pixels are red again.
        HBITMAP back = dib.CreateDIBSection(nullptr);
        ASSERT_NE(back, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, back);
        // A COLORREF has red in its low byte. Comparing the top five bits of the channels makes
        // the check hold for both depths.
        EXPECT_EQ(GetPixel(dc, 4, 2) & 0x0000F8, 0xF8u) << c.bits;
        EXPECT_EQ(GetPixel(dc, 4, 2) & 0xF8F800, 0u) << c.bits;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(back);
    }
    std::uint16_t pixel = 0;
    const CPackedDib dib(bitmap, 16);
    // The source pixel was 0xF800 in 565, so 0x7C00 shows that the copy was converted and not
    // taken byte for byte.
    std::memcpy(&pixel, dib.GetBits(), 2);
    EXPECT_EQ(pixel, 0x7C00); // BI_RGB at 16 bits is RGB555
    DeleteObject(bitmap);
    EXPECT_TRUE(CPackedDib(static_cast<HBITMAP>(nullptr), 16).IsEmpty());
}

// The bytes of a block made from a 5 x 3 bitmap at 16 bits (76 bytes), to edit.
std::vector<std::uint8_t> SixteenBitBlock() {
    HBITMAP bitmap = Section565(RGB(0, 0, 255));
    const CPackedDib dib(bitmap, 16);
    // The block holds its own copy of the pixels, so the bitmap can go before the bytes are read.
    DeleteObject(bitmap);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(dib.GetHeader());
    // Header and pixels are contiguous, so one range from the header covers the block. The vector
    // copies it because `dib` ends with this function.
    return std::vector<std::uint8_t>(bytes, bytes + dib.GetSize());
}

TEST(CPackedDibTest, PackedDataIsTakenOnlyWhenWhole) {
    struct Case {
        const char* name;
        // Changes the header alone and leaves the pixel bytes as they are, so a case tests how the
        // block is measured from its header.
        std::function<void(BITMAPINFOHEADER&)> edit;
        int cut; // bytes taken off the end
        bool accepted;
        DWORD colours;
        DWORD size; // of the block the header describes
    };
    const Case cases[] = {
        {"as made", [](BITMAPINFOHEADER&) {}, 0, true, 0, 76},
        {"masks in the table's place", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; },
         0, true, 0, 40 + 12 + 12 * 3},
        {"8 bits with two colours",
         [](BITMAPINFOHEADER& h) {
             // A row of 5 bytes is padded to 8, which makes 40 + 2 x 4 + 8 x 3 = 72. The buffer
             // has 88 bytes, so spare bytes at the end do not lead to refusal.
             h.biBitCount = 8;
             h.biClrUsed = 2;
         },
         0, true, 2, 40 + 8 + 8 * 3},
        {"1 bit with its whole table", [](BITMAPINFOHEADER& h) { h.biBitCount = 1; }, 0, true, 2,
         40 + 8 + 4 * 3},
        {"top-down rows", [](BITMAPINFOHEADER& h) { h.biHeight = -3; }, 0, true, 0, 76},
        {"one byte short", [](BITMAPINFOHEADER&) {}, 1, false, 0, 0},
        {"8 bits whose table is not there", [](BITMAPINFOHEADER& h) { h.biBitCount = 8; }, 0, false,
         0, 0},
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, 0, false, 0, 0},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }, 0, false, 0, 0},
        {"depth 7", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, 0, false, 0, 0},
        {"masks at 8 bits",
         [](BITMAPINFOHEADER& h) {
             // The colour table would fit here as in the accepted case above, so the refusal comes
             // from combining masks with 8 bits.
             h.biBitCount = 8;
             h.biClrUsed = 2;
             h.biCompression = BI_BITFIELDS;
         },
         0, false, 0, 0},
        {"more colours than 8 bits hold",
         [](BITMAPINFOHEADER& h) {
             h.biBitCount = 1;
             // The largest table, at 8 bits, has 256 entries, so a count of 300 is refused.
             h.biClrUsed = 300;
         },
         0, false, 0, 0},
        {"an OS/2 core header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }, 0, false, 0, 0},
        {"a huge width", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh block for each case, so edits do not carry over. With 12 bytes added it is 88
        // long, exactly what the masks case needs: 40 + 12 + 36.
        std::vector<std::uint8_t> bytes = SixteenBitBlock();
        // Room for the masks the BI_BITFIELDS case puts before the rows.
        bytes.resize(bytes.size() + 12 - static_cast<size_t>(c.cut));
        BITMAPINFOHEADER header{};
        // The header is copied out, edited and copied back, which avoids using the byte buffer as
        // a structure in place.
        std::memcpy(&header, bytes.data(), sizeof(header));
        c.edit(header);
        std::memcpy(bytes.data(), &header, sizeof(header));
        // After the first resize a cut of 1 would leave 87 bytes, still enough for the block of
        // 76. Cutting from 76 gives 75, one too few.
        if (c.cut != 0)
            bytes.resize(76 - static_cast<size_t>(c.cut));
        const CPackedDib dib(bytes.data(), static_cast<DWORD>(bytes.size()));
        EXPECT_EQ(!dib.IsEmpty(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(dib.GetSize(), 0u) << c.name;
            EXPECT_EQ(dib.GetBits(), nullptr) << c.name;
            // A refused block has no header to look at, so the remaining checks are skipped.
            continue;
        }
        EXPECT_EQ(dib.GetSize(), c.size) << c.name;
        EXPECT_EQ(dib.GetColorCount(), c.colours) << c.name;
        const bool masks = header.biCompression == BI_BITFIELDS;
        EXPECT_EQ(dib.HasBitfieldMasks(), masks) << c.name;
        // Masks take three DWORDs and no colours are counted beside them; a table takes 4 bytes
        // per colour, so two colours put the pixels at 48.
        const size_t table = masks ? 12 : 4 * c.colours;
        EXPECT_EQ(dib.GetBits(), reinterpret_cast<const BYTE*>(dib.GetHeader()) + 40 + table)
            << c.name;
    }
    // 8 bytes are fewer than a header, so the block must be refused by its size.
    const std::uint8_t tiny[8] = {};
    EXPECT_TRUE(CPackedDib(tiny, sizeof(tiny)).IsEmpty());
    EXPECT_TRUE(CPackedDib(nullptr, 100).IsEmpty());
}

TEST(CPackedDibTest, CopiesOwnTheirBlockAndMasksMakeTheSection) {
    // The 16-bit block with the 565 masks before its rows, all black but the first pixel.
    std::vector<std::uint8_t> bytes = SixteenBitBlock();
    // Three little-endian DWORDs: 0xF800 for red, 0x07E0 for green and 0x001F for blue.
    const std::uint8_t masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    // The masks belong directly behind the 40-byte header, which moves the pixels to offset 52 and
    // lengthens the block to 88 bytes.
    bytes.insert(bytes.begin() + 40, masks, masks + 12);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bytes.data(), sizeof(header));
    header.biCompression = BI_BITFIELDS;
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memset(bytes.data() + 52, 0, bytes.size() - 52);
    // Byte 53 is the high byte of the pixel at 52, so that pixel reads 0xF800.
    bytes[53] = 0xF8; // the first pixel red in 565
    CPackedDib dib(bytes.data(), static_cast<DWORD>(bytes.size()));
    CPackedDib copy(dib);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(copy.GetHeader(), dib.GetHeader());
    EXPECT_EQ(std::memcmp(copy.GetHeader(), dib.GetHeader(), dib.GetSize()), 0);
    // Freeing the source must leave `copy` usable, as the steps below depend on it.
    dib.Free();
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.CreateDIBSection(nullptr), nullptr);
    CPackedDib assigned;
    assigned = copy;
    // Assigning an object to itself must keep its block; the size is checked against `copy`
    // afterwards.
    assigned = assigned;
    ASSERT_EQ(assigned.GetSize(), copy.GetSize());

    HBITMAP bitmap = assigned.CreateDIBSection(nullptr);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(248, 0, 0)); // bottom-up: the first row is the bottom
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

} // namespace
