#pragma once
// A device-independent bitmap kept as one memory block: a 40-byte BITMAPINFOHEADER, the
// colour table (8 bits per pixel or fewer) or three colour masks (BI_BITFIELDS at 16 or 32
// bits), then the pixel rows, each padded to 4 bytes, bottom-up.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class CPackedDib {
public:
    CPackedDib() = default;
    // Copies size bytes of a packed bitmap (a BMP file without its 14-byte file header).
    // Data that is not a whole packed bitmap (a header other than 40 bytes, a size, depth
    // or compression the block cannot describe, or fewer bytes than the header asks for)
    // leaves the object empty.
    CPackedDib(const void* data, DWORD size);
    // Copies the bitmap at bitsPerPixel, or at its own depth when that is below 1; empty
    // when the copy cannot be made.
    CPackedDib(HBITMAP bitmap, int bitsPerPixel);
    CPackedDib(const CPackedDib& other);
    CPackedDib& operator=(const CPackedDib& other);
    ~CPackedDib();

    void Free();
    bool IsEmpty() const { return block_ == nullptr; }
    const BITMAPINFOHEADER* GetHeader() const;
    // Bytes of header, colour table or masks and rows; 0 when empty.
    DWORD GetSize() const;
    // The pixel rows; null when empty.
    BYTE* GetBits() const;
    DWORD GetColorCount() const;
    static DWORD ColorCountOf(const BITMAPINFOHEADER& header);
    bool HasBitfieldMasks() const;
    // A DIB section holding the pixels; null when empty or when it cannot be made.
    HBITMAP CreateDIBSection(HDC dc) const;

    static constexpr DWORD kHeaderSize = 40;
    static constexpr DWORD kMaskBytes = 12;

private:
    static std::uint64_t RowBytes(const BITMAPINFOHEADER& header);
    static std::uint64_t SizeOf(const BITMAPINFOHEADER& header);

    BYTE* block_ = nullptr;
};
