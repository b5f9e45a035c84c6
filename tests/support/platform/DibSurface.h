#pragma once
// A memory DC with a DIB section selected into it, for tests that draw and compare pixels.

#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace test_support {

class DibSurface {
public:
    enum class Format { Rgb565, Rgb32 };

    DibSurface(int width, int height, Format format);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Sets every pixel to the colour.
    void Fill(COLORREF colour);
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // Raw pixel value in the section's memory (rows are top-down).
    std::uint32_t Raw(int x, int y) const;
    void SetRaw(int x, int y, std::uint32_t value);

    // Takes the bitmap out of the DC (so that it can be selected elsewhere); Select puts
    // it back.
    void Deselect();
    void Select();

private:
    int width_;
    int height_;
    Format format_;
    HDC dc_;
    HBITMAP bitmap_;
    void* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

} // namespace test_support
