#pragma once
// A bitmap's pixels and their format. Device-dependent bitmaps keep top-down rows padded
// to 2 bytes; DIB sections keep rows padded to 4 bytes, bottom-up unless created with a
// negative height, in memory the caller may write through the section's bits.
// Monochrome pixels: bit 7 of each byte is the leftmost, 1 is white and 0 black.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/detail/GdiObject.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform::gdi {

// Rgb24 is stored blue, green, red, three bytes a pixel (DIB sections only).
enum class PixelFormat { Mono, Rgb555, Rgb565, Rgb24, Rgb32 };

int BitsPerPixel(PixelFormat format);

class DeviceContext;

class GdiBitmap : public GdiObject {
public:
    GdiBitmap(int width, int height, PixelFormat format, bool dibSection, bool topDown);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    bool IsDibSection() const { return dibSection_; }
    bool IsTopDown() const { return topDown_; }
    int Stride() const { return stride_; }
    BYTE* Bits() {
        NoteWrite();
        return bits_.data();
    }
    const BYTE* Bits() const { return bits_.data(); }
    size_t ByteSize() const { return bits_.size(); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The bytes of row y (0 is the top row).
    BYTE* Row(int y);
    const BYTE* Row(int y) const;
    // Raw pixel values in the bitmap's own format; (0, 0) is the top-left pixel.
    std::uint32_t Get(int x, int y) const;
    void Set(int x, int y, std::uint32_t raw);

    // Format conversions. A colour becomes the nearest value the format holds; on a
    // monochrome bitmap the brighter half of the colours is white.
    std::uint32_t FromColor(COLORREF colour) const;
    COLORREF ToColor(std::uint32_t raw) const;
    // Bits of a raw value that carry colour (the spare byte of 32-bit pixels does not).
    std::uint32_t ColorMask() const;

    // The memory DC this bitmap is selected into, or null (kept under the GDI lock).
    DeviceContext* selectedInto = nullptr;

    // A bitmap that counts its writes (the screen) tells the window layer whether a window
    // drew through a DC: every write access to its pixels counts one.
    void CountWrites() { countWrites_ = true; }
    std::uint64_t Writes() const { return writes_.load(std::memory_order_relaxed); }

private:
    void NoteWrite() {
        if (countWrites_)
            writes_.fetch_add(1, std::memory_order_relaxed);
    }
    bool countWrites_ = false;
    std::atomic<std::uint64_t> writes_{0};
    int width_;
    int height_;
    PixelFormat format_;
    bool dibSection_;
    bool topDown_;
    int stride_;
    std::vector<BYTE> bits_;
};

} // namespace platform::gdi
