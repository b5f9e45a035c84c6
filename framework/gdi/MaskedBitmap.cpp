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
    if (scaledColour != nullptr)
        DeleteObject(scaledColour);
    if (scaledMask != nullptr)
        DeleteObject(scaledMask);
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
    if (w <= 0 || h <= 0)
        return;
    if (w == width && h == height) {
        DrawCentered(dc, POINT{rect.left + width / 2, rect.top + height / 2});
        return;
    }
    // A size drawn twice in a row gets a scaled copy of picture and mask, drawn with one
    // masked blit from then on; a size drawn once is composed without one.
    const bool again = w == requestedWidth && h == requestedHeight;
    requestedWidth = w;
    requestedHeight = h;
    if (w != scaledWidth || h != scaledHeight) {
        if (!again || !Scale(w, h)) {
            Compose(dc, rect);
            return;
        }
    }
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ srcOld = SelectObject(src, scaledColour);
    MaskBlt(dc, rect.left, rect.top, w, h, src, 0, 0, scaledMask, 0, 0, MAKEROP4(SRCCOPY, kDest));
    SelectObject(src, srcOld);
    DeleteDC(src);
}

bool MaskedBitmap::Scale(int w, int h) const {
    if (scaledColour != nullptr)
        DeleteObject(scaledColour);
    if (scaledMask != nullptr)
        DeleteObject(scaledMask);
    scaledWidth = scaledHeight = 0;
    // In the picture's own format, so the blit converts it as an unscaled one does.
    HDC screen = GetDC(nullptr);
    scaledColour = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    scaledMask = CreateBitmap(w, h, 1, 1, nullptr);
    if (scaledColour == nullptr || scaledMask == nullptr)
        return false;
    // Picture and mask sampled alike, as one stretched blit of the pair samples them.
    HDC src = CreateCompatibleDC(nullptr);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ srcOld = SelectObject(src, colour);
    HGDIOBJ dstOld = SelectObject(dst, scaledColour);
    StretchBlt(dst, 0, 0, w, h, src, 0, 0, width, height, SRCCOPY);
    SelectObject(src, mask);
    SelectObject(dst, scaledMask);
    StretchBlt(dst, 0, 0, w, h, src, 0, 0, width, height, SRCCOPY);
    SelectObject(src, srcOld);
    SelectObject(dst, dstOld);
    DeleteDC(src);
    DeleteDC(dst);
    scaledWidth = w;
    scaledHeight = h;
    return true;
}

void MaskedBitmap::Compose(HDC dc, const RECT& rect) const {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    HDC mem = CreateCompatibleDC(dc);
    HDC src = CreateCompatibleDC(dc);
    HBITMAP tmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ memOld = SelectObject(mem, tmp);
    // Over a copy of the background: its opaque pixels cleared, the picture ORed in.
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
