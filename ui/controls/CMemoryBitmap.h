#pragma once
// An off-screen 24-bit bitmap with a memory DC made on demand: the back buffer of every
// skinned control and, for translucent ones, the snapshot of what lies behind them. Every
// operation holds the object's own (re-entrant) critical section.

#include "framework/core/CountedCriticalSection.h"
#include "platform/gdi/Gdi.h"

class CMemoryBitmap {
public:
    CMemoryBitmap() = default;
    virtual ~CMemoryBitmap();
    CMemoryBitmap(const CMemoryBitmap&) = delete;
    CMemoryBitmap& operator=(const CMemoryBitmap&) = delete;

    // Takes over a bitmap made by the caller; the old one is released and deleted.
    void SetBitmap(HBITMAP bitmap, int width, int height);
    // A 24-bit DIB section of this size, its rows as wide as the width rounded up to 4
    // pixels; one of exactly this size is kept.
    bool EnsureDib(int width, int height);
    // A DIB section of the bitmap's size holding a copy of it.
    void CopyFromBitmap(HBITMAP bitmap);
    // A DIB section holding a copy of the rectangle of the DC.
    void CopyFromDC(HDC dc, int left, int top, int right, int bottom);
    // The memory DC with the bitmap selected; null when no DC can be made.
    HDC GetDC();
    // Restores the DC's old bitmap and deletes the DC.
    void ReleaseDC();
    // BitBlt of the whole bitmap to (x, y); 0 when there is no bitmap.
    BOOL BlitTo(HDC dc, int x, int y);
    // Blends the colour over every pixel of the section (its padding columns too):
    // channel = (colour x alpha + channel x (255 - alpha)) / 255. Alpha 255 changes nothing.
    void Tint(COLORREF colour, int alpha);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetStride() const { return stride_; }
    HBITMAP GetBitmap() const { return bitmap_; }
    BYTE* GetBits() const { return bits_; }

private:
    void DeleteBitmap();

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    BYTE* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    CountedCriticalSection section_;
    HDC dc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};
