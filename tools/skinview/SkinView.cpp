#include "tools/skinview/SkinView.h"

#include "framework/config/CProfileManager.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/User.h"
#include "tools/png/Rgb565Png.h"
#include "ui/controls/CAbcKeyboardWnd.h"
#include "ui/controls/CBatteryStatusButton.h"
#include "ui/controls/CGpsStatusButton.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CSkinPicture.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CT9KeyboardWnd.h"
#include "ui/controls/CTmcStatusButton.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

constexpr COLORREF kPanelColour = RGB(64, 64, 64);
constexpr int kGap = 4; // pixels between the panels

// The section names of an ini file, in their order ("[name]" lines).
std::vector<std::wstring> Sections(const std::wstring& devicePath) {
    std::vector<std::wstring> names;
    std::ifstream file(platform::ResolveDevicePath(devicePath.c_str()));
    std::string line;
    while (std::getline(file, line)) {
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (open == 0 && close != std::string::npos && close > 1)
            names.emplace_back(line.begin() + 1, line.begin() + static_cast<long>(close));
    }
    return names;
}

// The parent window of the buttons.
class Host : public CWnd {
public:
    Host(int width, int height) {
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &CWnd::AfxWndProc;
            windowClass.lpszClassName = L"SkinViewHost";
            return RegisterClassW(&windowClass) != 0;
        }();
        (void)registered;
        CreateEx(0, L"SkinViewHost", L"", WS_POPUP, RECT{0, 0, width, height}, nullptr, 0);
    }
};

// A keyboard section ("keyboard" ABC or T9, "pad" 10, 20 or 30, "orientation" 10 or 20,
// by default that of the screen) drawn at (x, y) in every panel, in the pressed panel with
// its top-left key held down; false for an unknown kind or a pad without a picture.
bool DrawKeyboard(const std::wstring& layoutFile, const std::wstring& name, CWnd& host, HDC dc,
                  int panelWidth) {
    auto profiles = CProfileManager::GetInstance();
    const std::wstring kind = profiles->ReadString(layoutFile, name, L"keyboard", L"");
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const int orientation =
        profiles->ReadInt(layoutFile, name, L"orientation", resolution.IsLandscape() ? 20 : 10);
    const int pad = profiles->ReadInt(layoutFile, name, L"pad", 10);
    CAbcKeyboardWnd abc;
    CT9KeyboardWnd t9;
    CKeyGridWnd* keyboard = nullptr;
    if (kind == L"ABC") {
        abc.LoadLayout();
        if (abc.Create(&host, 1)) {
            abc.SelectPad(orientation, pad, false);
            keyboard = &abc;
        }
    } else if (kind == L"T9") {
        t9.LoadLayout();
        if (t9.Create(&host, 1)) {
            t9.SelectPad(orientation, pad, false);
            keyboard = &t9;
        }
    }
    if (keyboard == nullptr || !keyboard->GetNormalBitmap())
        return false;
    const int x = resolution.ScaleX(profiles->ReadInt(layoutFile, name, L"x", 0));
    const int y = resolution.ScaleY(profiles->ReadInt(layoutFile, name, L"y", 0));
    const int width = keyboard->GetNormalBitmap()->width;
    const int height = keyboard->GetNormalBitmap()->height;
    HDC cell = CreateCompatibleDC(dc);
    HBITMAP cellBitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ cellOld = SelectObject(cell, cellBitmap);
    for (int state = 0; state < SkinView::kStates; ++state) {
        const bool held = state == 2;
        if (held)
            keyboard->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        keyboard->Paint(cell);
        if (held) // moving off cancels the press
            keyboard->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, static_cast<LPARAM>(0x7FFF7FFF));
        BitBlt(dc, state * (panelWidth + kGap) + x, y, width, height, cell, 0, 0, SRCCOPY);
    }
    SelectObject(cell, cellOld);
    DeleteObject(cellBitmap);
    DeleteDC(cell);
    return true;
}

void ClearSkinStyle() {
    CSkinButton::SetSkinStyle(nullptr);
    CSkinStatic::SetSkinStyle(nullptr);
    CSkinPicture::SetSkinStyle(nullptr);
    CKeyGridWnd::SetSkinStyle(nullptr);
}

} // namespace

bool SkinView::Render(const std::wstring& skinsFolder, const std::wstring& skin,
                      const std::wstring& layoutFile, int screenWidth, int screenHeight,
                      std::string& error) {
    if (GetFileAttributesW(layoutFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "the layout file does not exist";
        return false;
    }
    if (GetFileAttributesW((skinsFolder + L"\\" + skin).c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "the skin folder does not exist";
        return false;
    }
    platform::SetScreenSize(screenWidth, screenHeight);
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    resolution.Init(L"resolutionlt.ini");
    CSkinStyle style;
    style.Load(skinsFolder, skin);
    style.fontScale = std::min(resolution.GetScaleX(), resolution.GetScaleY());
    CSkinButton::SetSkinStyle(&style);
    CSkinStatic::SetSkinStyle(&style);
    CSkinPicture::SetSkinStyle(&style);
    CKeyGridWnd::SetSkinStyle(&style);

    width_ = kStates * screenWidth + (kStates - 1) * kGap;
    height_ = screenHeight;
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), width_, -height_, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.bmiColors, masks, sizeof(masks));
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr) {
        error = "the picture cannot be made";
        ClearSkinStyle();
        return false;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    HBRUSH panel = CreateSolidBrush(kPanelColour);
    HBRUSH gap = CreateSolidBrush(RGB(0, 0, 0));
    const RECT all{0, 0, width_, height_};
    FillRect(dc, &all, gap);
    for (int state = 0; state < kStates; ++state) {
        const RECT area{state * (screenWidth + kGap), 0, state * (screenWidth + kGap) + screenWidth,
                        screenHeight};
        FillRect(dc, &area, panel);
    }
    DeleteObject(panel);
    DeleteObject(gap);

    Host host(screenWidth, screenHeight);
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    controls_.clear();
    const UINT states[kStates] = {0, ODS_FOCUS, ODS_SELECTED, ODS_DISABLED};
    // A cell of the place's size holding what the panel shows there: the controls draw at
    // the cell's (0, 0), and the cell is copied back to the place.
    auto drawInCell = [&](int state, const CRect& place, const std::function<void(HDC)>& draw) {
        const int left = state * (screenWidth + kGap) + place.left;
        HDC cell = CreateCompatibleDC(dc);
        HBITMAP cellBitmap = CreateCompatibleBitmap(dc, place.Width(), place.Height());
        HGDIOBJ cellOld = SelectObject(cell, cellBitmap);
        BitBlt(cell, 0, 0, place.Width(), place.Height(), dc, left, place.top, SRCCOPY);
        draw(cell);
        BitBlt(dc, left, place.top, place.Width(), place.Height(), cell, 0, 0, SRCCOPY);
        SelectObject(cell, cellOld);
        DeleteObject(cellBitmap);
        DeleteDC(cell);
    };
    auto drawButton = [&](CSkinButton& button, const std::wstring& text) {
        if (!button.Create(text.c_str(), WS_VISIBLE, RECT{0, 0, 1, 1}, &host, 1))
            return false;
        button.ReadLayout(layoutFile);
        button.ApplySkinStyle();
        const CRect place = button.GetLayoutRect();
        if (place.IsRectEmpty())
            return false;
        auto* status = dynamic_cast<CStatusButton*>(&button);
        for (int state = 0; state < kStates; ++state) {
            // Status controls show their statuses 0, 1 and 2, then 0 again.
            if (status != nullptr)
                status->SetStatus(state % 3);
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_BUTTON;
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = status != nullptr ? 0 : states[state];
            item.hwndItem = button.GetSafeHwnd();
            item.rcItem = RECT{0, 0, place.Width(), place.Height()};
            drawInCell(state, place, [&](HDC cell) {
                item.hDC = cell;
                button.DrawItem(&item);
            });
        }
        return true;
    };
    auto drawStatic = [&](CSkinStatic& element, const std::wstring& text) {
        element.ReadLayout(layoutFile);
        element.ApplySkinStyle();
        element.SetText(text);
        const RECT place = element.GetRect();
        for (int state = 0; state < kStates; ++state) {
            const int left = state * (screenWidth + kGap);
            element.SetRect(RECT{place.left + left, place.top, place.right + left, place.bottom});
            element.Draw(dc);
        }
        return true;
    };
    auto drawPicture = [&](CSkinPicture& picture) {
        if (!picture.CreateEx(0, L"SkinViewHost", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1},
                              &host, 1))
            return false;
        picture.ReadLayout(layoutFile);
        picture.ApplySkinStyle();
        const CRect place = picture.GetLayoutRect();
        if (place.IsRectEmpty())
            return false;
        for (int state = 0; state < kStates; ++state) {
            // What lies behind a translucent picture: the panel, as the screen shows it.
            HDC behind = CreateCompatibleDC(dc);
            HBITMAP behindBitmap = CreateCompatibleBitmap(dc, screenWidth, screenHeight);
            HGDIOBJ behindOld = SelectObject(behind, behindBitmap);
            BitBlt(behind, 0, 0, screenWidth, screenHeight, dc, state * (screenWidth + kGap), 0,
                   SRCCOPY);
            picture.PrepareBackground(behind);
            drawInCell(state, place, [&](HDC cell) { picture.Draw(cell); });
            SelectObject(behind, behindOld);
            DeleteObject(behindBitmap);
            DeleteDC(behind);
        }
        return true;
    };
    for (const std::wstring& name : Sections(layoutFile)) {
        if (!profiles->ReadString(layoutFile, name, L"keyboard", L"").empty()) {
            if (DrawKeyboard(layoutFile, name, host, dc, screenWidth))
                controls_.push_back(name);
            continue;
        }
        if (profiles->ReadInt(layoutFile, name, L"cx", CSkinButton::kAbsent) ==
            CSkinButton::kAbsent)
            continue;
        const std::wstring text = profiles->ReadString(layoutFile, name, L"text", name);
        const std::wstring kind = profiles->ReadString(layoutFile, name, L"kind", L"button");
        bool drawn = false;
        if (kind == L"static") {
            CSkinStatic element(name);
            drawn = drawStatic(element, text);
        } else if (kind == L"picture") {
            CSkinPicture picture(name);
            drawn = drawPicture(picture);
        } else if (kind == L"battery") {
            CBatteryStatusButton battery(name);
            drawn = drawButton(battery, L"");
        } else if (kind == L"gps") {
            CGpsStatusButton gps(name);
            drawn = drawButton(gps, L"");
        } else if (kind == L"tmc") {
            CTmcStatusButton tmc(name);
            drawn = drawButton(tmc, L"");
        } else {
            CSkinButton button(name);
            drawn = drawButton(button, text);
        }
        if (drawn)
            controls_.push_back(name);
    }
    profiles->CloseFile(layoutFile);
    SelectObject(dc, old);
    DeleteDC(dc);
    const auto* rows = static_cast<const std::uint16_t*>(bits);
    const size_t stride = (static_cast<size_t>(width_) * 2 + 3) / 4 * 2; // in pixels
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                    rows + static_cast<size_t>(y) * stride, static_cast<size_t>(width_) * 2);
    DeleteObject(picture);
    ClearSkinStyle();
    return true;
}

bool SkinView::WritePng(const std::string& path, std::string& error) const {
    return WriteRgb565Png(
        path, width_, height_, [this](int x, int y) { return Pixel(x, y); }, error);
}
