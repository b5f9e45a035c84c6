#pragma once
// 32-bit image, pixels 0x00RRGGBB: the decoding target of images and a blit source of the
// other formats. It draws fills and text only.

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

class eGML_BitmapRGB32 : public eGML_Bitmap {
public:
    // Allocates width x height pixels through the owner's instance unless a buffer is given.
    eGML_BitmapRGB32(eGML_Screen* owner, std::uint32_t width, std::uint32_t height, bool external,
                     void* buffer);
    ~eGML_BitmapRGB32() override;

    void* Lock() override;
    void Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                std::uint32_t d = 0) override;
    // Images are sources, not targets: blits, lines, polygons and dots draw nothing.
    void Blit(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, std::uint32_t, std::uint8_t) override {}
    void BlitAlpha(eGML_Bitmap*, eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint8_t) override {
    }
    void BlitColor(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
                   std::uint8_t) override {}
    void Stretchblit(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                     std::uint8_t) override {}
    void DrawLine(const eGML_Vector2&, const eGML_Vector2&, std::uint32_t, std::uint32_t,
                  eGML_Fixed, eGML_Fixed) override {}
    void DrawPolygon(const eGML_Vector2*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void DrawDot(eGML_Fixed, eGML_Fixed, eGML_Fixed, std::uint32_t, std::uint32_t) override {}
    void Clear(std::uint32_t colour) override;
    void FillRect(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                  std::uint32_t colour, std::uint32_t flags) override;
    std::uint32_t ColorFromRGB(std::uint32_t rgb) override { return rgb & 0xFFFFFF; }
    std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    std::int32_t DrawGlyph(int character, std::int32_t x, std::int32_t y,
                           std::uint32_t colour) override;
    void DrawPolygonEx(const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) override {}
};

// Bilinear sample of an RGB32 bitmap at pixel (x, y) with 8-bit fractions (7-bit weights
// fu >> 1, fv >> 1); red and blue are blended together. At the last column or row the
// neighbour is the pixel itself. The top byte of the result is 0.
std::uint32_t eGML_SampleRGB32(const eGML_Bitmap& bitmap, std::int32_t x, std::int32_t y,
                               std::uint32_t fu, std::uint32_t fv);
