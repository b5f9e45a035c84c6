/*
 * Builds, measures and copies packed bitmaps held in one heap block. The header at the start of
 * the block is the only record of its layout: size, table length and pixel position are worked out
 * from it on each call. Both loading constructors therefore check the header before they allocate,
 * and any failure leaves block_ null, which the accessors treat as empty.
 */
#include "ui/controls/CPackedDib.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool Bitfields(const BITMAPINFOHEADER& header) {
    return header.biCompression == BI_BITFIELDS &&
           (header.biBitCount == 16 || header.biBitCount == 32);
}

// A header whose block the class can describe.
bool Describable(const BITMAPINFOHEADER& header) {
    if (header.biSize != CPackedDib::kHeaderSize || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1)
        return false;
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return header.biCompression == BI_RGB;
    case 16:
    case 32:
        return header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
    default:
        return false;
    }
}

// Zero-filled; gives null instead of throwing when memory runs out, so callers test the result.
BYTE* Allocate(std::uint64_t size) {
    return new (std::nothrow) BYTE[static_cast<size_t>(size)]();
}

} // namespace

// Rounds the row's bits up to whole 32-bit words. At 24 bits and width 5, 120 bits become (120 +
// 31) / 32 = 4 words, or 16 bytes. The 64-bit arithmetic keeps a large width from wrapping.
std::uint64_t CPackedDib::RowBytes(const BITMAPINFOHEADER& header) {
    return (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
}

// A biClrUsed of 0 stands for the full table, 256 entries at 8 bits. Above 8 bits the count is 0
// whatever biClrUsed says.
DWORD CPackedDib::ColorCountOf(const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8)
        return 0;
    return header.biClrUsed != 0 ? header.biClrUsed : DWORD{1} << header.biBitCount;
}

// A negative height means top-down rows, hence the absolute value. A 5 x 2 bitmap at 24 bits takes
// 40 + 0 + 2 x 16 = 72 bytes.
std::uint64_t CPackedDib::SizeOf(const BITMAPINFOHEADER& header) {
    const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(header.biHeight));
    const std::uint64_t table = Bitfields(header) ? kMaskBytes : 4ull * ColorCountOf(header);
    return kHeaderSize + table + RowBytes(header) * rows;
}

CPackedDib::CPackedDib(const void* data, DWORD size) {
    if (data == nullptr || size < kHeaderSize)
        return;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, data, kHeaderSize);
    // Describable goes first because RowBytes relies on a positive width. Longer data is accepted
    // and copied whole, though GetSize counts only what the header describes.
    if (!Describable(header) || ColorCountOf(header) > 256 || SizeOf(header) > size)
        return;
    block_ = Allocate(size);
    if (block_ != nullptr)
        std::memcpy(block_, data, size);
}

CPackedDib::CPackedDib(HBITMAP bitmap, int bitsPerPixel) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0)
        return;
    BITMAPINFO dib{};
    BITMAPINFOHEADER& header = dib.bmiHeader;
    header.biSize = kHeaderSize;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel < 1 ? info.bmBitsPixel : bitsPerPixel);
    header.biCompression = BI_RGB;
    if (!Describable(header))
        return;
    HDC sourceDC = CreateCompatibleDC(nullptr);
    HDC copyDC = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    HBITMAP copy = ::CreateDIBSection(copyDC, &dib, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (copy != nullptr && pixels != nullptr) {
        HGDIOBJ oldSource = SelectObject(sourceDC, bitmap);
        HGDIOBJ oldCopy = SelectObject(copyDC, copy);
        // SelectObject fails for a bitmap that is already selected into another DC; the object
        // then stays empty.
        if (oldSource != nullptr && oldCopy != nullptr &&
            BitBlt(copyDC, 0, 0, info.bmWidth, info.bmHeight, sourceDC, 0, 0, SRCCOPY)) {
            block_ = Allocate(SizeOf(header));
            if (block_ != nullptr) {
                std::memcpy(block_, &header, kHeaderSize);
                std::memcpy(GetBits(), pixels, RowBytes(header) * std::uint64_t(info.bmHeight));
            }
        }
        // Both bitmaps leave their DCs before the clean-up, since GDI does not delete a bitmap
        // that is still selected.
        SelectObject(copyDC, oldCopy);
        SelectObject(sourceDC, oldSource);
    }
    if (copy != nullptr)
        DeleteObject(copy);
    DeleteDC(copyDC);
    DeleteDC(sourceDC);
}

CPackedDib::CPackedDib(const CPackedDib& other) {
    *this = other;
}

CPackedDib& CPackedDib::operator=(const CPackedDib& other) {
    // Without this test, Free would destroy the source before it is copied. If the allocation
    // below fails, the target ends up empty and its old content is gone.
    if (this == &other)
        return *this;
    Free();
    if (other.block_ != nullptr) {
        block_ = Allocate(other.GetSize());
        if (block_ != nullptr)
            std::memcpy(block_, other.block_, other.GetSize());
    }
    return *this;
}

CPackedDib::~CPackedDib() {
    Free();
}

void CPackedDib::Free() {
    delete[] block_;
    block_ = nullptr;
}

// Points into the block, so it is valid only until Free, an assignment or destruction.
const BITMAPINFOHEADER* CPackedDib::GetHeader() const {
    return reinterpret_cast<const BITMAPINFOHEADER*>(block_);
}

DWORD CPackedDib::GetSize() const {
    return block_ != nullptr ? static_cast<DWORD>(SizeOf(*GetHeader())) : 0;
}

BYTE* CPackedDib::GetBits() const {
    if (block_ == nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = *GetHeader();
    return block_ + kHeaderSize + (Bitfields(header) ? kMaskBytes : 4 * ColorCountOf(header));
}

DWORD CPackedDib::GetColorCount() const {
    return block_ != nullptr ? ColorCountOf(*GetHeader()) : 0;
}

bool CPackedDib::HasBitfieldMasks() const {
    return block_ != nullptr && Bitfields(*GetHeader());
}

// The caller owns the returned bitmap and has to delete it.
HBITMAP CPackedDib::CreateDIBSection(HDC dc) const {
    if (block_ == nullptr)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader = *GetHeader();
    if (HasBitfieldMasks())
        std::memcpy(info.bmiColors, block_ + kHeaderSize, kMaskBytes);
    void* pixels = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr || pixels == nullptr)
        return bitmap;
    const BITMAPINFOHEADER& header = *GetHeader();
    // The section was made from the same header, including the sign of the height, so its rows
    // have the same order and padding and can be copied in one run.
    std::memcpy(pixels, GetBits(),
                RowBytes(header) * static_cast<std::uint64_t>(std::llabs(header.biHeight)));
    return bitmap;
}
