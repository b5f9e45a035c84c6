#pragma once
// The off-screen drawing surface of the map renderer: a GDI memory context, a 16-bit
// top-down DIB section and an eGML screen whose only buffer is an RGB565 bitmap over the
// DIB's own pixels, so GDI and eGML draw into the same pixels.

#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/gdi/Gdi.h"

class IDibSurface {
public:
    virtual ~IDibSurface() = default;
    // The width rounded up to a multiple of 4.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // {0, 0, requested width, height}.
    virtual RECT GetRect() const = 0;
    virtual HDC GetMemoryDC() const = 0;
    // Stores the new context and answers the previous one.
    virtual HDC ReplaceDC(HDC dc) = 0;
    // Puts the bitmap the context held before the DIB back into it, keeping the DIB.
    virtual void DeselectBitmap() = 0;
    // Selects the DIB into the context again, keeping the bitmap it replaces.
    virtual void SelectBitmap() = 0;
    virtual eGML_Screen* GetScreen() const = 0;
};

class DibSurface : public IDibSurface {
public:
    ~DibSurface() override;

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    RECT GetRect() const override { return rect_; }
    HDC GetMemoryDC() const override { return dc_; }
    HDC ReplaceDC(HDC dc) override;
    void DeselectBitmap() override;
    void SelectBitmap() override;
    eGML_Screen* GetScreen() const override { return screen_; }

    void* Bits() const { return bits_; }
    HBITMAP GetBitmap() const { return dib_; }

private:
    friend void CreateDibSurface(vexo::RefCntPtr<DibSurface, vexo::MTModel>& result, HDC dc,
                                 int width, int height);
    DibSurface(HDC dc, int width, int height);
    bool IsComplete() const { return dib_ != nullptr && bits_ != nullptr && screen_ != nullptr; }

    HBITMAP dib_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    RECT rect_{};
    eGML_Screen* screen_ = nullptr;
    eGML_Instance* instance_ = nullptr;
    BITMAPINFO* info_ = nullptr;
    void* bits_ = nullptr;
};

using DibSurfacePtr = vexo::RefCntPtr<DibSurface, vexo::MTModel>;

// A surface compatible with dc (the screen when null) of width x height pixels, stored in
// result as a new counted record; result is empty when the surface cannot be made (no
// memory, or a width or height below 1).
void CreateDibSurface(DibSurfacePtr& result, HDC dc, int width, int height);
