#pragma once
// A small window that shows progress as up to eight dots on a circle (an ellipse in a
// window that is not square), the first at the top and the others clockwise, 45 degrees
// apart: the tap-and-hold indicator of the task views.

#include "platform/mfc/CWnd.h"

#include <string>

class CDotCircleIndicator : public CWnd {
public:
    CDotCircleIndicator(COLORREF fillColor, COLORREF lineColor);

    // The class the owner creates the window with, registered at the first construction.
    static const std::wstring& GetClassName();

    // A value above 100 is refused (false, nothing changes). The owner repaints.
    bool SetPercent(unsigned percent);
    unsigned GetPercent() const { return percent_; }
    bool SetFillColor(COLORREF colour);
    bool SetLineColor(COLORREF colour);

    // Paints the dots of the percent into the DC, for a client area of width x height.
    void DrawDots(HDC dc, int width, int height) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF fillColor_;
    COLORREF lineColor_;
    unsigned char percent_ = 0;
};
