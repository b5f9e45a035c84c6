#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"

#include "extcomp/egml/comps/egml/code/detail/egml_glyph.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char reportSource[] = "egml_bitmaprgb32";
}

eGML_BitmapRGB32::eGML_BitmapRGB32(eGML_Screen* newOwner, std::uint32_t w, std::uint32_t h,
                                   bool ext, void* buffer)
    : eGML_Bitmap(newOwner, w, h, ext) {
    format = eGML_FormatRGB32;
    pitch = w * 4;
    if (buffer != nullptr)
        pixels = static_cast<std::uint8_t*>(buffer);
    else if (newOwner != nullptr && newOwner->instance != nullptr)
        pixels = static_cast<std::uint8_t*>(
            newOwner->instance->AllocateBuffer(eGML_FormatRGB32, ext, w, h));
}

eGML_BitmapRGB32::~eGML_BitmapRGB32() {
    if (owner != nullptr && owner->instance != nullptr)
        owner->instance->FreeBuffer(pixels, external != 0);
}

void* eGML_BitmapRGB32::Lock() {
    EGML_ASSERT(locked == 0, "bitmap already locked");
    locked = 1;
    return pixels;
}

void eGML_BitmapRGB32::Unlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    locked = 0;
}

void eGML_BitmapRGB32::Clear(std::uint32_t colour) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (pixels == nullptr)
        return;
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t{y} * pitch);
        std::fill_n(row, width, colour);
    }
}

void eGML_BitmapRGB32::FillRect(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                                std::uint32_t colour, std::uint32_t flags) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if ((flags & eGML_BlitClipped) == 0 && !ClipRect(this, &w, &h, &x, &y))
        return;
    if (pixels == nullptr || w <= 0 || h <= 0)
        return;
    for (std::int32_t row = 0; row < h; ++row) {
        auto* p = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y + row) * pitch) + x;
        std::fill_n(p, w, colour);
    }
}

std::uint32_t eGML_BitmapRGB32::MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

std::int32_t eGML_BitmapRGB32::DrawGlyph(int character, std::int32_t x, std::int32_t y,
                                         std::uint32_t colour) {
    return eGML_DrawGlyphInto<std::uint32_t>(*this, character, x, y, colour);
}

std::uint32_t eGML_SampleRGB32(const eGML_Bitmap& b, std::int32_t x, std::int32_t y,
                               std::uint32_t fu, std::uint32_t fv) {
    // Reads stay inside the bitmap: the position is clamped to it, and the right and lower
    // neighbours of the last column and row are the pixel itself.
    x = std::clamp<std::int32_t>(x, 0, static_cast<std::int32_t>(b.width) - 1);
    y = std::clamp<std::int32_t>(y, 0, static_cast<std::int32_t>(b.height) - 1);
    const std::int32_t x1 = x + 1 < static_cast<std::int32_t>(b.width) ? x + 1 : x;
    const std::int32_t y1 = y + 1 < static_cast<std::int32_t>(b.height) ? y + 1 : y;
    auto at = [&b](std::int32_t px, std::int32_t py) {
        std::uint32_t v;
        std::memcpy(&v, b.pixels + std::size_t(py) * b.pitch + std::size_t(px) * 4, 4);
        return static_cast<std::int32_t>(v);
    };
    const std::int32_t a = at(x, y), bb = at(x1, y), c = at(x, y1), d = at(x1, y1);
    const std::int32_t wu = static_cast<std::int32_t>(fu >> 1),
                       wv = static_cast<std::int32_t>(fv >> 1);
    auto rb = [](std::int32_t p) { return p & 0x00FF00FF; };
    auto g = [](std::int32_t p) { return (p >> 8) & 255; };
    const std::int32_t topRb = (rb(a) + (((rb(bb) - rb(a)) * wu) >> 7)) & 0x00FF00FF;
    const std::int32_t topG = g(a) + (((g(bb) - g(a)) * wu) >> 7);
    const std::int32_t bottomRb = (rb(c) + (((rb(d) - rb(c)) * wu) >> 7)) & 0x00FF00FF;
    const std::int32_t bottomG = g(c) + (((g(d) - g(c)) * wu) >> 7);
    const std::int32_t outRb = (topRb + (((bottomRb - topRb) * wv) >> 7)) & 0x00FF00FF;
    const std::int32_t outG = (topG + (((bottomG - topG) * wv) >> 7)) & 255;
    return static_cast<std::uint32_t>(outRb | (outG << 8));
}
