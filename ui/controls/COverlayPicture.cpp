/*
 * Drives painting of the overlay pictures in two steps, with the back buffer in between. Render
 * fills the buffer, calling the subclass's RenderContent under the lock, and the erase message
 * copies it to the window. A change of content therefore shows only after an invalidation that
 * asks for erasing, as InvalidateErasing does.
 */
#include "ui/controls/COverlayPicture.h"

#include "framework/core/CriticalSectionGuard.h"
#include "platform/resources/Resources.h"
#include "platform/user/User.h"
#include "ui/controls/IShellServices.h"

#include <atomic>

namespace {

// Shared by all pictures and read without a lock. Each flag is atomic by itself, but SetUnits does
// not change the two as one step.
std::atomic<bool> imperialUnits{false};
std::atomic<bool> feetUnits{false};

} // namespace

void COverlayPicture::SetUnits(bool imperial, bool feet) {
    imperialUnits = imperial;
    feetUnits = feet;
}

bool COverlayPicture::Imperial() {
    return imperialUnits;
}

bool COverlayPicture::Feet() {
    return feetUnits;
}

void COverlayPicture::Render() {
    if (!translucent_)
        PrepareBackground(nullptr);
    CriticalSectionGuard guard(lock_);
    if (HDC dc = backBuffer_.GetDC()) {
        // A translucent picture starts each time from the tinted copy of what lies behind
        // it, so that a new content never lands on the one before.
        if (translucent_ && snapshot_.GetBitmap() != nullptr)
            snapshot_.BlitTo(dc, 0, 0);
        RenderContent(dc);
    }
    backBuffer_.ReleaseDC();
}

void COverlayPicture::InvalidateErasing() {
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

std::wstring COverlayPicture::LanguageText(UINT id) {
    IShellServices* shell = IShellServices::Get();
    HINSTANCE module = shell != nullptr ? shell->GetLanguageModule() : nullptr;
    if (module == nullptr)
        return {};
    wchar_t buffer[256] = {};
    // The 256 characters include the terminator, so at most 255 are returned; a missing text gives
    // length 0 and an empty string.
    const int length = LoadStringW(module, id, buffer, 256);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

void COverlayPicture::Text(HDC dc, const std::wstring& text, RECT rect, UINT format, HFONT font,
                           COLORREF colour) {
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    if (previous != nullptr)
        SelectObject(dc, previous);
}

LRESULT COverlayPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        Draw(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT: {
        // Must come before BeginPaint, which sends WM_ERASEBKGND while it runs; the handler above
        // would otherwise copy the previous content.
        Render();
        PAINTSTRUCT paint{};
        BeginPaint(m_hWnd, &paint);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    default:
        return CSkinPicture::WindowProc(message, wParam, lParam);
    }
}
