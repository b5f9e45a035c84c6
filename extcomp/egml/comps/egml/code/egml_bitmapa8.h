#pragma once
// 8-bit alpha or grey image: the mask of alpha blits and the alpha channel of decoded
// images. It draws fills and text, and takes blits from RGB32 and A8 sources.

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

class eGML_BitmapA8 : public eGML_Bitmap {
public:
    // Allocates width x height pixels through the owner's instance unless a buffer is given.
    eGML_BitmapA8(eGML_Screen* owner, std::uint32_t width, std::uint32_t height, bool external,
                  void* buffer);
    ~eGML_BitmapA8() override;

    void* Lock() override;
    void Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                std::uint32_t d = 0) override;
    // From RGB32 (its low byte) and A8 sources; alpha 255 copies, else blends.
    void Blit(eGML_Bitmap* source, std::int32_t width, std::int32_t height, std::int32_t sourceX,
              std::int32_t sourceY, std::int32_t destX, std::int32_t destY, std::uint32_t flags,
              std::uint8_t alpha) override;
    // Scaled blit from RGB32 (its grey level) and A8 sources; flag eGML_BlitBilinear
    // filters.
    void Stretchblit(eGML_Bitmap* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                     std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth,
                     std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                     std::uint32_t flags, std::uint8_t alpha) override;
    // Masks take no alpha, colour, line, polygon or dot drawing.
    void BlitAlpha(eGML_Bitmap*, eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint8_t) override {
    }
    void BlitColor(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
                   std::uint8_t) override {}
    void DrawLine(const eGML_Vector2&, const eGML_Vector2&, std::uint32_t, std::uint32_t,
                  eGML_Fixed, eGML_Fixed) override {}
    void DrawPolygon(const eGML_Vector2*, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void DrawDot(eGML_Fixed, eGML_Fixed, eGML_Fixed, std::uint32_t, std::uint32_t) override {}
    void Clear(std::uint32_t colour) override;
    void FillRect(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                  std::uint32_t colour, std::uint32_t flags) override;
    // The grey level (r + 2g + b) >> 2.
    std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    std::int32_t DrawGlyph(int character, std::int32_t x, std::int32_t y,
                           std::uint32_t colour) override;
    void DrawPolygonEx(const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) override {}
};

// Bilinear sample of an A8 bitmap at pixel (x, y) with 8-bit fractions towards its right
// and lower neighbours; at the last column or row the neighbour is the pixel itself.
std::uint8_t eGML_SampleA8(const eGML_Bitmap& bitmap, std::int32_t x, std::int32_t y,
                           std::uint32_t fu, std::uint32_t fv);
