#include "ui/controls/CSplashWnd.h"

#include "platform/gdi/Imaging.h"
#include "platform/resources/Resources.h"
#include "ui/controls/CLayoutResolution.h"

#include <memory>

namespace {

// The extended style the device's splash asks for.
constexpr DWORD kSplashExStyle = 0x80000000;
constexpr COLORREF kFailedBackground = RGB(0, 0, 160);

std::unique_ptr<CSplashWnd> splash;

std::wstring TitleText() {
    wchar_t buffer[256] = {};
    LoadStringW(nullptr, CSplashWnd::kTitleText, buffer, 256);
    std::wstring title = buffer;
    return title.substr(0, title.find(L'\n'));
}

} // namespace

bool ShowSplashScreen(const std::wstring& bitmapPath, COLORREF fillColor) {
    if (splash != nullptr)
        return false;
    splash = std::make_unique<CSplashWnd>(bitmapPath, fillColor);
    return true;
}

bool DestroySplashScreen() {
    if (splash == nullptr)
        return false;
    splash.reset();
    return true;
}

CSplashWnd* GetSplashScreen() {
    return splash.get();
}

CSplashWnd::CSplashWnd(const std::wstring& bitmapPath, COLORREF fillColor)
    : bitmapPath_(bitmapPath), fillColor_(fillColor) {
    Create();
}

CSplashWnd::~CSplashWnd() {
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
}

bool CSplashWnd::Create() {
    if (HWND taskBar = FindWindowW(L"HHTaskBar", nullptr))
        SetWindowPos(taskBar, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE);
    for (const wchar_t* inputPanel : {L"SipWndClass", L"MS_SIPBUTTON"})
        if (HWND window = FindWindowW(inputPanel, nullptr))
            ::ShowWindow(window, SW_HIDE);

    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    bitmap_ = SHLoadDIBitmap(bitmapPath_.c_str());
    BITMAP info{};
    if (bitmap_ != nullptr && GetObjectW(bitmap_, sizeof(info), &info) != 0) {
        bitmapWidth_ = info.bmWidth;
        bitmapHeight_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    if (!CreateEx(kSplashExStyle, kClassName, TitleText().c_str(), WS_VISIBLE,
                  RECT{0, 0, resolution.GetScreenWidth(), resolution.GetScreenHeight()}, nullptr,
                  0))
        return false;
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate(true); // the whole picture is drawn by the erase
    UpdateWindow();
    return true;
}

LRESULT CSplashWnd::OnEraseBackground(HDC dc) {
    RECT client{};
    GetClientRect(&client);
    if (bitmap_ == nullptr) {
        HBRUSH blue = CreateSolidBrush(kFailedBackground);
        FillRect(dc, &client, blue);
        DeleteObject(blue);
        const std::wstring text = L"FAILED TO LOAD:\n" + bitmapPath_;
        const COLORREF oldColor = SetTextColor(dc, RGB(255, 255, 255));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, 0);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldColor);
        return Default();
    }
    // Composed off screen: the background, the bitmap at its own size in the top-left
    // corner, and that corner stretched over the whole window.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ oldCanvas = SelectObject(memory, canvas);
    if (fill_) {
        HBRUSH brush = CreateSolidBrush(fillColor_);
        HGDIOBJ oldBrush = SelectObject(memory, brush);
        Rectangle(memory, 0, 0, client.right, client.bottom);
        SelectObject(memory, oldBrush);
        DeleteObject(brush);
    } else {
        HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
        FillRect(memory, &client, brush);
        DeleteObject(brush);
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldSource = SelectObject(source, bitmap_);
    BitBlt(memory, 0, 0, bitmapWidth_, bitmapHeight_, source, 0, 0, SRCCOPY);
    SelectObject(source, oldSource);
    DeleteDC(source);
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, bitmapWidth_, bitmapHeight_,
               SRCCOPY);
    SelectObject(memory, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(memory);
    return 1;
}

LRESULT CSplashWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        // Everything is drawn by the erase that BeginPaint asks for.
        PAINTSTRUCT paint{};
        BeginPaint(m_hWnd, &paint);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
