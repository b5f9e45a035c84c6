#pragma once
// A bitmap with one transparent colour, drawn onto any DC through plain raster
// operations. The mask is built once; each drawing writes every target pixel once, so
// nothing flickers: centred, one masked blit; stretched to a size drawn twice in a row, one
// masked blit of a copy of picture and mask scaled to it, kept until another size is drawn
// twice; stretched to another size, composed over a copy of the background. The drawings of
// one bitmap therefore run on one thread.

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
    // Scaled to fill the rectangle; an empty rectangle draws nothing.
    void DrawStretched(HDC dc, RECT rect) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    // The scaled copy of this size; false when it cannot be made.
    bool Scale(int w, int h) const;
    void Compose(HDC dc, const RECT& rect) const;

    HBITMAP colour = nullptr; // the image with every transparent pixel black
    HBITMAP mask = nullptr;   // 1 where the image is opaque, 0 where transparent
    int width = 0;
    int height = 0;
    // Picture and mask at the size of the last stretched drawing.
    mutable HBITMAP scaledColour = nullptr;
    mutable HBITMAP scaledMask = nullptr;
    mutable int scaledWidth = 0;
    mutable int scaledHeight = 0;
    mutable int requestedWidth = 0; // of the last stretched drawing
    mutable int requestedHeight = 0;
};
