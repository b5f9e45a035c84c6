#include "framework/gdi/MaskedBitmap.h"

#include "platform/user/User.h"

namespace {
// Destination AND NOT source: clears the opaque pixels, keeps the transparent ones.
constexpr DWORD kDestAndNotSource = 0x220326;
// The destination as it is.
constexpr DWORD kDest = 0x00AA0029;
} // namespace

MaskedBitmap::MaskedBitmap(HBITMAP source, COLORREF transparentColour) {
    if (source == nullptr)
        return;
    BITMAP info{};
    GetObjectW(source, sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;

    mask = CreateBitmap(width, height, 1, 1, nullptr);
    HDC screen = GetDC(nullptr);
    colour = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);

    HDC src = CreateCompatibleDC(nullptr);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ srcOld = SelectObject(src, source);
    HGDIOBJ dstOld = SelectObject(dst, mask);
    if (transparentColour == kTopLeftColour)
        transparentColour = GetPixel(src, 0, 0);
    SetBkColor(src, transparentColour);

    // Colour to monochrome turns the transparent colour into 1; inverted, the mask is 0
    // for transparent and 1 for opaque pixels.
    BitBlt(dst, 0, 0, width, height, src, 0, 0, NOTSRCCOPY);
    SelectObject(dst, colour);
    BitBlt(dst, 0, 0, width, height, src, 0, 0, SRCCOPY);
    // The mask drawn onto colour is black where 0 and white where 1: ANDed in, it blacks
    // out the transparent pixels.
    SelectObject(src, mask);
    BitBlt(dst, 0, 0, width, height, src, 0, 0, SRCAND);

    SelectObject(src, srcOld);
    SelectObject(dst, dstOld);
    DeleteDC(src);
    DeleteDC(dst);
}

MaskedBitmap::~MaskedBitmap() {
    if (colour != nullptr)
        DeleteObject(colour);
    if (mask != nullptr)
        DeleteObject(mask);
}

void MaskedBitmap::DrawCentered(HDC dc, POINT point) const {
    if (colour == nullptr || mask == nullptr)
        return;
    // One pass: the picture where the mask is opaque, the target as it is elsewhere; each
    // target pixel is written once.
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ srcOld = SelectObject(src, colour);
    MaskBlt(dc, point.x - width / 2, point.y - height / 2, width, height, src, 0, 0, mask, 0, 0,
            MAKEROP4(SRCCOPY, kDest));
    SelectObject(src, srcOld);
    DeleteDC(src);
}

void MaskedBitmap::DrawStretched(HDC dc, RECT rect) const {
    if (colour == nullptr || mask == nullptr)
        return;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    HDC mem = CreateCompatibleDC(dc);
    HDC src = CreateCompatibleDC(dc);
    HBITMAP tmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ memOld = SelectObject(mem, tmp);

    BitBlt(mem, 0, 0, w, h, dc, rect.left, rect.top, SRCCOPY);
    HGDIOBJ srcOld = SelectObject(src, mask);
    StretchBlt(mem, 0, 0, w, h, src, 0, 0, width, height, kDestAndNotSource);
    SelectObject(src, colour);
    StretchBlt(mem, 0, 0, w, h, src, 0, 0, width, height, SRCPAINT);
    BitBlt(dc, rect.left, rect.top, w, h, mem, 0, 0, SRCCOPY);

    SelectObject(src, srcOld);
    SelectObject(mem, memOld);
    DeleteObject(tmp);
    DeleteDC(mem);
    DeleteDC(src);
}
