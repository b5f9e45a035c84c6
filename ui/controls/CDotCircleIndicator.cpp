#include "ui/controls/CDotCircleIndicator.h"

#include <cmath>

namespace {

// The step and the limit are single precision: added up in float, eight steps stay below
// the limit of 100 % (in double they reach it, and the last dot would be lost).
constexpr float kStep = 0.78539815f;             // 45 degrees
constexpr float kLimitPerPercent = 0.062831852f; // 100 % is a full turn
constexpr double kStart = 2.35619445;            // the first dot (k = 1) at the top

} // namespace

CDotCircleIndicator::CDotCircleIndicator(COLORREF fillColor, COLORREF lineColor)
    : fillColor_(fillColor), lineColor_(lineColor) {
    GetClassName();
}

const std::wstring& CDotCircleIndicator::GetClassName() {
    static const std::wstring name = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
        windowClass.lpszClassName = L"DotCircleIndicator";
        RegisterClassW(&windowClass);
        return std::wstring(windowClass.lpszClassName);
    }();
    return name;
}

bool CDotCircleIndicator::SetPercent(unsigned percent) {
    if (percent > 100)
        return false;
    percent_ = static_cast<unsigned char>(percent);
    return true;
}

bool CDotCircleIndicator::SetFillColor(COLORREF colour) {
    fillColor_ = colour;
    return true;
}

bool CDotCircleIndicator::SetLineColor(COLORREF colour) {
    lineColor_ = colour;
    return true;
}

void CDotCircleIndicator::DrawDots(HDC dc, int width, int height) const {
    HPEN pen = CreatePen(PS_SOLID, 0, lineColor_);
    HBRUSH brush = CreateSolidBrush(fillColor_);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const double dotWidth = 0.2 * width;
    const double dotHeight = 0.2 * height;
    const double centreX = 0.5 * width;
    const double centreY = 0.5 * height;
    const double radiusX = (width - dotWidth) * 0.5;
    const double radiusY = (height - dotHeight) * 0.5;
    const float limit = static_cast<float>(percent_) * kLimitPerPercent;
    for (float at = kStep; at < limit; at += kStep) {
        const double angle = at - kStart;
        const double x = centreX + radiusX * std::cos(angle);
        const double y = centreY + radiusY * std::sin(angle);
        Ellipse(dc, static_cast<int>(x - dotWidth / 2), static_cast<int>(y - dotHeight / 2),
                static_cast<int>(x + dotWidth / 2), static_cast<int>(y + dotHeight / 2));
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

LRESULT CDotCircleIndicator::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        RECT client{};
        GetClientRect(&client);
        DrawDots(dc, client.right, client.bottom);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_LBUTTONUP:
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_LBUTTONUP, wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
