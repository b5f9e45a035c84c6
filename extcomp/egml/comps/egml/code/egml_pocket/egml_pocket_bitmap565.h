#pragma once
// The 16-bit render target of the device port: RGB565 pixels (red 15-11, green 10-5, blue
// 4-0), rows top-down, pitch width x 2. Every screen buffer of an RGB565 screen is one.

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

class eGML_Bitmap565 : public eGML_Bitmap {
public:
    // Allocates width x height x 2 bytes unless a buffer is given.
    eGML_Bitmap565(eGML_Screen* owner, std::uint32_t width, std::uint32_t height, bool external,
                   void* buffer);
    ~eGML_Bitmap565() override;

    void* Lock() override;
    void Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                std::uint32_t d = 0) override;
    // From RGB565, RGB32 and A8 (grey) sources; alpha 255 stores, else blends.
    void Blit(eGML_Bitmap* source, std::int32_t width, std::int32_t height, std::int32_t sourceX,
              std::int32_t sourceY, std::int32_t destX, std::int32_t destY, std::uint32_t flags,
              std::uint8_t alpha) override;
    // The source weighted by an A8 mask read at the source's coordinates.
    void BlitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t width, std::int32_t height,
                   std::int32_t sourceX, std::int32_t sourceY, std::int32_t destX,
                   std::int32_t destY, std::uint32_t flags, std::uint8_t alpha) override;
    // One colour weighted by an A8 mask.
    void BlitColor(eGML_Bitmap* mask, std::int32_t width, std::int32_t height, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t destX, std::int32_t destY,
                   std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) override;
    // Scaled blits; flag eGML_BlitBilinear filters.
    void Stretchblit(eGML_Bitmap* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                     std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth,
                     std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                     std::uint32_t flags, std::uint8_t alpha) override;
    void StretchblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sourceWidth,
                          std::int32_t sourceHeight, std::int32_t sourceX, std::int32_t sourceY,
                          std::int32_t destWidth, std::int32_t destHeight, std::int32_t destX,
                          std::int32_t destY, std::uint32_t flags, std::uint8_t alpha) override;
    void StretchblitColor(eGML_Bitmap* mask, std::int32_t sourceWidth, std::int32_t sourceHeight,
                          std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth,
                          std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                          std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) override;
    void DrawLine(const eGML_Vector2& p0, const eGML_Vector2& p1, std::uint32_t colour,
                  std::uint32_t flags, eGML_Fixed width0, eGML_Fixed width1) override;
    void DrawPolygon(const eGML_Vector2* points, std::uint32_t count, std::uint32_t colour,
                     std::uint32_t flags) override;
    void DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed size, std::uint32_t colour,
                 std::uint32_t flags) override;
    // Every pixel, whatever the clip rectangle.
    void Clear(std::uint32_t colour) override;
    void FillRect(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                  std::uint32_t colour, std::uint32_t flags) override;
    std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    std::int32_t DrawGlyph(int character, std::int32_t x, std::int32_t y,
                           std::uint32_t colour) override;
    void DrawPolygonEx(const void* points, std::uint32_t count, std::uint32_t stride,
                       std::uint32_t flags, std::uint32_t colour) override;

    std::uint16_t* Row(std::int32_t y) const {
        return reinterpret_cast<std::uint16_t*>(pixels + std::size_t(y) * pitch);
    }
};

// The mapping of a scaled blit: source positions and steps and the destination span,
// all 16.16, plus the pixel counts.
struct eGML_StretchMapping {
    eGML_Fixed uStart, vStart, uEnd, vEnd;
    eGML_Fixed xStart, yStart, xEnd, yEnd;
    eGML_Fixed du, dv;
    std::int32_t countX, countY;
};

// Sets up a scaled blit of the source rectangle (sw, sh, sx, sy) onto the destination
// rectangle (dw, dh, dx, dy), clipped to the destination's clip rectangle; flag
// eGML_BlitBilinear places the samples for filtering. False when nothing is drawn, also when
// the source rectangle (or the mask, when given) does not hold it.
bool eGML_SetupStretch(const eGML_Bitmap* source, const eGML_Bitmap* mask, const eGML_Bitmap* dest,
                       std::int32_t sw, std::int32_t sh, std::int32_t sx, std::int32_t sy,
                       std::int32_t dw, std::int32_t dh, std::int32_t dx, std::int32_t dy,
                       std::uint32_t flags, eGML_StretchMapping* mapping);

// Bilinear sample of an RGB565 bitmap at pixel (x, y) with 8-bit fractions; each weight is
// f + (f & 1). At the last column or row the neighbour is the pixel itself.
std::uint16_t eGML_Sample565(const eGML_Bitmap& bitmap, std::int32_t x, std::int32_t y,
                             std::uint32_t fu, std::uint32_t fv);
