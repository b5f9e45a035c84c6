#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"

#include <cstring>
#include <limits>
#include <new>

DibSurface::DibSurface(HDC dc, int width, int height)
    : width_((width + 3) & ~3), height_(height), rect_{0, 0, width, height} {
    dc_ = CreateCompatibleDC(dc);
    instance_ = eGML_GetInstance();
    if (dc_ == nullptr || instance_ == nullptr)
        return;

    // Header, then the three colour masks of RGB565.
    info_ = new (std::nothrow) BITMAPINFO{};
    if (info_ == nullptr)
        return;
    BITMAPINFOHEADER& h = info_->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width_;
    h.biHeight = -height_;
    h.biPlanes = 1;
    h.biBitCount = 16;
    h.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0x0000F800, 0x000007E0, 0x0000001F};
    std::memcpy(info_->bmiColors, masks, sizeof(masks));

    dib_ = CreateDIBSection(dc_, info_, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dib_ == nullptr || bits_ == nullptr)
        return;
    void* const buffers[1] = {bits_};
    screen_ =
        instance_->CreateScreenOverBuffers(eGML_FormatRGB565, static_cast<std::uint32_t>(width_),
                                           static_cast<std::uint32_t>(height_), 1, buffers, true);
    previousBitmap_ = SelectObject(dc_, dib_);
}

DibSurface::~DibSurface() {
    if (dc_ != nullptr && previousBitmap_ != nullptr)
        SelectObject(dc_, previousBitmap_);
    if (screen_ != nullptr)
        screen_->Release();
    screen_ = nullptr;
    if (instance_ != nullptr)
        eGML_ReleaseInstance();
    instance_ = nullptr;
    delete info_;
    info_ = nullptr;
    if (dib_ != nullptr)
        DeleteObject(dib_);
    if (dc_ != nullptr)
        DeleteDC(dc_);
    dib_ = nullptr;
    dc_ = nullptr;
}

HDC DibSurface::ReplaceDC(HDC dc) {
    HDC previous = dc_;
    dc_ = dc;
    return previous;
}

void DibSurface::DeselectBitmap() {
    if (dc_ != nullptr && previousBitmap_ != nullptr)
        SelectObject(dc_, previousBitmap_);
}

void DibSurface::SelectBitmap() {
    if (dc_ != nullptr && dib_ != nullptr)
        previousBitmap_ = SelectObject(dc_, dib_);
}

void CreateDibSurface(DibSurfacePtr& result, HDC dc, int width, int height) {
    result.release();
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() - 3)
        return;
    DibSurface* surface = new (std::nothrow) DibSurface(dc, width, height);
    if (surface == nullptr)
        return;
    if (!surface->IsComplete()) {
        delete surface;
        return;
    }
    result = DibSurfacePtr(surface);
    if (result.IsEmpty())
        delete surface;
}
