/*
 * Keeps a bitmap's pixels in one zero-filled byte buffer and converts between stored raw values
 * and COLORREF. Get and Set both find their pixel through Row, which counts y from the top
 * whatever the order in memory. FromColor makes the raw value that Set stores, and ToColor turns
 * what Get reads back into a colour. The writable Row calls NoteWrite before it hands out the
 * pointer, so asking for it counts as a write. Coordinates are not checked here: callers must stay
 * inside the bitmap.
 */
#include "platform/gdi/detail/GdiBitmap.h"

#include <cstring>

namespace platform::gdi {

int BitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::Mono:
        return 1;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        return 16;
    case PixelFormat::Rgb24:
        return 24;
    case PixelFormat::Rgb32:
        return 32;
    }
    return 0;
}

// Only a DIB section can be bottom-up. Its rows are padded to 4 bytes, others to 2: a 3-pixel
// monochrome row takes 4 bytes in a section and 2 elsewhere.
GdiBitmap::GdiBitmap(int width, int height, PixelFormat format, bool dibSection, bool topDown)
    : width_(width), height_(height), format_(format), dibSection_(dibSection),
      topDown_(topDown || !dibSection) {
    const int rowBits = width * BitsPerPixel(format);
    const int alignBits = dibSection ? 32 : 16;
    stride_ = (rowBits + alignBits - 1) / alignBits * (alignBits / 8);
    bits_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height), 0);
}

BYTE* GdiBitmap::Row(int y) {
    NoteWrite();
    // In a bottom-up bitmap 10 rows high, y = 0 is row 9 in memory.
    const int row = topDown_ ? y : height_ - 1 - y;
    return bits_.data() + static_cast<size_t>(row) * static_cast<size_t>(stride_);
}

const BYTE* GdiBitmap::Row(int y) const {
    const int row = topDown_ ? y : height_ - 1 - y;
    return bits_.data() + static_cast<size_t>(row) * static_cast<size_t>(stride_);
}

std::uint32_t GdiBitmap::Get(int x, int y) const {
    const BYTE* row = Row(y);
    switch (format_) {
    case PixelFormat::Mono:
        // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: {
        std::uint16_t value;
        // Copied rather than read through a cast pointer, which keeps clear of aliasing and
        // alignment rules.
        std::memcpy(&value, row + 2 * x, sizeof(value));
        return value;
    }
    case PixelFormat::Rgb24: {
        const BYTE* pixel = row + 3 * x;
        return std::uint32_t{pixel[0]} | std::uint32_t{pixel[1]} << 8 |
               std::uint32_t{pixel[2]} << 16;
    }
    case PixelFormat::Rgb32: {
        std::uint32_t value;
        std::memcpy(&value, row + 4 * x, sizeof(value));
        return value;
    }
    }
    return 0;
}

// Takes a raw value, not a COLORREF. Bits the format has no room for are dropped: monochrome keeps
// the lowest, while 32-bit stores all of them, the top byte included.
void GdiBitmap::Set(int x, int y, std::uint32_t raw) {
    BYTE* row = Row(y);
    switch (format_) {
    case PixelFormat::Mono: {
        const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
        if (raw & 1u)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<BYTE>(~bit);
        break;
    }
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: {
        const std::uint16_t value = static_cast<std::uint16_t>(raw);
        std::memcpy(row + 2 * x, &value, sizeof(value));
        break;
    }
    case PixelFormat::Rgb24: {
        BYTE* pixel = row + 3 * x;
        pixel[0] = static_cast<BYTE>(raw);
        pixel[1] = static_cast<BYTE>(raw >> 8);
        pixel[2] = static_cast<BYTE>(raw >> 16);
        break;
    }
    case PixelFormat::Rgb32:
        std::memcpy(row + 4 * x, &raw, sizeof(raw));
        break;
    }
}

std::uint32_t GdiBitmap::FromColor(COLORREF colour) const {
    const std::uint32_t r = GetRValue(colour);
    const std::uint32_t g = GetGValue(colour);
    const std::uint32_t b = GetBValue(colour);
    switch (format_) {
    case PixelFormat::Mono:
        // The threshold is three times 128, so grey 128 (sum 384) becomes 1 and grey 127 (sum 381)
        // becomes 0.
        return r + g + b >= 384 ? 1u : 0u;
    case PixelFormat::Rgb555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelFormat::Rgb565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        // Red and blue change places, since COLORREF has red in its lowest byte and the stored
        // value has blue there.
        return (r << 16) | (g << 8) | b;
    }
    return 0;
}

COLORREF GdiBitmap::ToColor(std::uint32_t raw) const {
    switch (format_) {
    case PixelFormat::Mono:
        return (raw & 1u) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case PixelFormat::Rgb555:
        // The low bits lost in FromColor come back as zeros, so full red 255 is stored as 31 and
        // read as 248. Converting that colour again gives the same raw bits.
        return RGB(((raw >> 10) & 31u) << 3, ((raw >> 5) & 31u) << 3, (raw & 31u) << 3);
    case PixelFormat::Rgb565:
        return RGB(((raw >> 11) & 31u) << 3, ((raw >> 5) & 63u) << 2, (raw & 31u) << 3);
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        return RGB((raw >> 16) & 255u, (raw >> 8) & 255u, raw & 255u);
    }
    return 0;
}

// The raw bits that carry colour. Bit 15 of RGB555 and the top byte of a 32-bit pixel are left
// out, so raw values can be compared without them.
std::uint32_t GdiBitmap::ColorMask() const {
    switch (format_) {
    case PixelFormat::Mono:
        return 1u;
    case PixelFormat::Rgb555:
        return 0x7FFFu;
    case PixelFormat::Rgb565:
        return 0xFFFFu;
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
        return 0xFFFFFFu;
    }
    return 0;
}

} // namespace platform::gdi
