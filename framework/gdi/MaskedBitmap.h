#pragma once
// A bitmap with one transparent colour, drawn onto any DC through plain raster
// operations. The mask is built once; each drawing writes every target pixel once (centred:
// one masked blit; stretched: composed over a copy of the background), so nothing flickers.

#include "platform/gdi/Gdi.h"

class MaskedBitmap {
public:
    // Stands for the colour of the source's top-left pixel; every caller passes it.
    static constexpr COLORREF kTopLeftColour = 0x13131313;

    // Does not take ownership of source; a null source gives a bitmap that draws nothing.
    MaskedBitmap(HBITMAP source, COLORREF transparentColour);
    ~MaskedBitmap();
    MaskedBitmap(const MaskedBitmap&) = delete;
    MaskedBitmap& operator=(const MaskedBitmap&) = delete;

    // Centre at the point; an odd width or height puts the extra pixel right and below.
    void DrawCentered(HDC dc, POINT point) const;
    // Scaled to fill the rectangle.
    void DrawStretched(HDC dc, RECT rect) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    HBITMAP colour = nullptr; // the image with every transparent pixel black
    HBITMAP mask = nullptr;   // 1 where the image is opaque, 0 where transparent
    int width = 0;
    int height = 0;
};
