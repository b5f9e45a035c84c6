/*
 * Adds rectangle arithmetic to RECT without adding data. Size, emptiness and hit tests are derived
 * from the four edges on each call, and nothing reorders the edges, so a width or height can
 * become negative.
 */
#pragma once
// A rectangle with the class library's names; right and bottom are outside it.

#include "platform/gdi/Gdi.h"
#include "platform/mfc/CPoint.h"
#include "platform/mfc/CSize.h"

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Empty: no positive width or no positive height.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // The left and top edges belong to the rectangle: (0, 0, 10, 10) contains (9, 9) but not (10,
    // 10).
    bool PtInRect(POINT p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves each side inward, so the size shrinks by twice the amounts: (0, 0, 100, 50) deflated
    // by 10, 5 becomes (10, 5, 90, 45), which is 80 by 40.
    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(int l, int t, int r, int b) {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy, -dx, -dy); }
    bool operator==(const RECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Gives the address of the object itself, so a system call that fills a RECT writes straight
    // into it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
