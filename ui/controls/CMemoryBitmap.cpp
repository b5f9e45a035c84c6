/*
 * Keeps one bitmap, a memory DC created on demand and, for a bitmap made by EnsureDib, the address
 * of its pixels. A non-null oldBitmap_ means that the bitmap is selected into dc_, and the methods
 * must keep the two in step. They hold section_ while they work and call one another, so it has to
 * admit the same thread again. DeleteBitmap takes no hold itself and relies on its caller's.
 */
#include "ui/controls/CMemoryBitmap.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cwchar>

namespace {

// Holds the object's section for one operation.
class Hold {
public:
    explicit Hold(CountedCriticalSection& section) : section_(section) { section_.Enter(); }
    ~Hold() { section_.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CountedCriticalSection& section_;
};

constexpr LONG kPixelsPerMetre = 3780; // 96 dots per inch

} // namespace

// ReleaseDC deselects the bitmap before DeleteBitmap deletes it. The hold ends with the body,
// before the member section_ is destroyed.
CMemoryBitmap::~CMemoryBitmap() {
    Hold hold(section_);
    ReleaseDC();
    DeleteBitmap();
}

void CMemoryBitmap::DeleteBitmap() {
    // GDI does not delete a bitmap that is selected into a DC, so the former one goes back first.
    // The DC stays, and the next GetDC selects the new bitmap into it.
    if (dc_ != nullptr && oldBitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
        oldBitmap_ = nullptr;
    }
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = stride_ = 0;
}

// Takes ownership: the bitmap is deleted with this object or when another replaces it. It must not
// be the one already held, which is deleted first. bits_ stays null, so Tint does nothing and
// EnsureDib replaces the bitmap even at the same size.
void CMemoryBitmap::SetBitmap(HBITMAP bitmap, int width, int height) {
    Hold hold(section_);
    DeleteBitmap();
    bitmap_ = bitmap;
    width_ = width;
    height_ = height;
    stride_ = (width + 3) / 4 * 4;
}

bool CMemoryBitmap::EnsureDib(int width, int height) {
    Hold hold(section_);
    // A matching bitmap is kept together with its contents.
    if (bitmap_ != nullptr && bits_ != nullptr && width == width_ && height == height_)
        return true;
    DeleteBitmap();
    // The width is rounded up to a multiple of 4 pixels, so that 24-bit rows end on the 4-byte
    // boundary a DIB requires without padding: 10 pixels become 12, or 36 bytes. Tint can then
    // walk the rows as one block.
    const int stride = (width + 3) / 4 * 4;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = stride;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(height) * 3;
    info.bmiHeader.biXPelsPerMeter = kPixelsPerMetre;
    info.bmiHeader.biYPelsPerMeter = kPixelsPerMetre;
    HDC screen = ::GetDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (bitmap_ == nullptr)
        return true; // no bitmap: BlitTo draws nothing
    bits_ = static_cast<BYTE*>(bits);
    width_ = width;
    height_ = height;
    stride_ = stride;
    return true;
}

void CMemoryBitmap::CopyFromBitmap(HBITMAP bitmap) {
    Hold hold(section_);
    BITMAP info{};
    // An unusable handle leaves the present contents alone. The source must not be selected into
    // another DC, or it cannot be selected below.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0)
        return;
    EnsureDib(info.bmWidth, info.bmHeight);
    HDC target = GetDC();
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    ReleaseDC();
}

void CMemoryBitmap::CopyFromDC(HDC dc, int left, int top, int right, int bottom) {
    Hold hold(section_);
    // right and bottom are exclusive: 10 to 110 is 100 pixels wide.
    EnsureDib(right - left, bottom - top);
    HDC own = GetDC();
    if (own == nullptr)
        return;
    BitBlt(own, 0, 0, right - left, bottom - top, dc, left, top, SRCCOPY);
    // Deselected again; the DC itself is kept.
    if (oldBitmap_ != nullptr) {
        SelectObject(own, oldBitmap_);
        oldBitmap_ = nullptr;
    }
}

HDC CMemoryBitmap::GetDC() {
    Hold hold(section_);
    if (dc_ == nullptr) {
        HDC screen = ::GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        if (dc_ == nullptr) {
            wchar_t text[256];
            std::swprintf(text, 256, L"!!! %p - CDC Creation failed!\n", static_cast<void*>(this));
            OutputDebugStringW(text);
            return nullptr;
        }
    }
    // Also catches a bitmap that arrived after the DC was made. Without a bitmap the caller gets
    // the bare DC. The handle is valid until ReleaseDC.
    if (bitmap_ != nullptr && oldBitmap_ == nullptr)
        oldBitmap_ = SelectObject(dc_, bitmap_);
    return dc_;
}

void CMemoryBitmap::ReleaseDC() {
    Hold hold(section_);
    if (dc_ == nullptr)
        return;
    // The bitmap is taken out before the DC is deleted, so that it can be selected elsewhere or
    // deleted later.
    if (oldBitmap_ != nullptr)
        SelectObject(dc_, oldBitmap_);
    oldBitmap_ = nullptr;
    DeleteDC(dc_);
    dc_ = nullptr;
}

BOOL CMemoryBitmap::BlitTo(HDC dc, int x, int y) {
    Hold hold(section_);
    if (bitmap_ == nullptr)
        return 0;
    // The bitmap can sit in one DC at a time: take it out of our own for the copy.
    const bool selected = dc_ != nullptr && oldBitmap_ != nullptr;
    if (selected) {
        SelectObject(dc_, oldBitmap_);
        oldBitmap_ = nullptr;
    }
    HDC temporary = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(temporary, bitmap_);
    const BOOL result = BitBlt(dc, x, y, width_, height_, temporary, 0, 0, SRCCOPY);
    SelectObject(temporary, old);
    DeleteDC(temporary);
    // Selected again, so that a DC handed out earlier by GetDC still draws into this bitmap.
    if (selected)
        oldBitmap_ = SelectObject(dc_, bitmap_);
    return result;
}

void CMemoryBitmap::Tint(COLORREF colour, int alpha) {
    Hold hold(section_);
    if (bits_ == nullptr || alpha >= 255)
        return;
    // A negative alpha counts as 0, which leaves the pixels as they are.
    const unsigned a = static_cast<unsigned>(alpha < 0 ? 0 : alpha);
    const unsigned keep = 255 - a;
    // Each channel takes one of 256 values: the blend of every value, once per channel.
    BYTE blend[3][256];
    // Blue, green, red is the byte order of a 24-bit DIB pixel.
    const unsigned colours[3] = {GetBValue(colour) * a, GetGValue(colour) * a,
                                 GetRValue(colour) * a};
    for (int channel = 0; channel < 3; ++channel)
        for (unsigned value = 0; value < 256; ++value)
            blend[channel][value] = static_cast<BYTE>((colours[channel] + value * keep) / 255);
    BYTE* p = bits_;
    // stride_ counts pixels, not bytes, hence the factor 3. The filler pixels at the row ends are
    // tinted too, but BlitTo copies only width_ of each row.
    BYTE* const end = bits_ + static_cast<size_t>(stride_) * static_cast<size_t>(height_) * 3;
    for (; p < end; p += 3) {
        // All three read before any is written, so the table reads need no reloads.
        const BYTE blue = p[0], green = p[1], red = p[2];
        p[0] = blend[0][blue];
        p[1] = blend[1][green];
        p[2] = blend[2][red];
    }
}
