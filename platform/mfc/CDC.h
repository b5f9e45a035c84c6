#pragma once
// A device context object over an HDC. A CDC made by CreateCompatibleDC owns its DC and
// deletes it; an attached one (Attach, or the constructor taking a handle) only borrows it.

#include "platform/gdi/Gdi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CDC : public CObject {
public:
    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    bool Attach(HDC dc);
    HDC Detach();
    // A memory DC compatible with other (the screen when null), owned by this object.
    bool CreateCompatibleDC(CDC* other);
    bool DeleteDC();

    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return ::DrawTextW(m_hDC, text.c_str(), text.GetLength(), rect, format);
    }
    void FillSolidRect(const RECT& rect, COLORREF colour);
    // A one-pixel frame on the inside of the rectangle in the brush.
    void FrameRect(const RECT& rect, HBRUSH brush);
    bool BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, source->GetSafeHdc(), sourceX, sourceY, rop);
    }

    HDC m_hDC = nullptr;

private:
    bool owned_ = false;
};
