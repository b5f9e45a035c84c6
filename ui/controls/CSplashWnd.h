#pragma once
// The full-screen window that shows the splash bitmap while the program starts. Creating
// it hides the shell's task bar and the soft input panel, so the program owns the whole
// screen from then on; a bitmap that cannot be loaded shows its path in white on dark blue.

#include "platform/mfc/CWnd.h"

#include <string>

class CSplashWnd : public CWnd {
public:
    static constexpr UINT kTitleText = 128;
    static constexpr const wchar_t* kClassName = L"SplashWnd";

    CSplashWnd(const std::wstring& bitmapPath, COLORREF fillColor);
    ~CSplashWnd() override;

    bool HasBitmap() const { return bitmap_ != nullptr; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Create();
    LRESULT OnEraseBackground(HDC dc);

    std::wstring bitmapPath_;
    HBITMAP bitmap_ = nullptr;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
    bool fill_ = true;
    COLORREF fillColor_;
};

// False when a splash window exists already; otherwise shows one.
bool ShowSplashScreen(const std::wstring& bitmapPath, COLORREF fillColor);
// False when there is none; otherwise destroys it.
bool DestroySplashScreen();
// The splash window shown, or null.
CSplashWnd* GetSplashScreen();
