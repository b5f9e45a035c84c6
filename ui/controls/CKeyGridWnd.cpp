#include "ui/controls/CKeyGridWnd.h"

#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"

CSkinStyle* CKeyGridWnd::skinStyle_ = nullptr;

namespace {

// value / factor in single precision, truncated.
int Unscale(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) / factor);
}

int SignedLow(LPARAM lParam) {
    return static_cast<short>(LOWORD(lParam));
}

int SignedHigh(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

} // namespace

CKeyGridWnd::~CKeyGridWnd() {
    DestroyWindow();
}

void CKeyGridWnd::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

CSkinStyle* CKeyGridWnd::GetSkinStyle() {
    return skinStyle_;
}

void CKeyGridWnd::SetKeyBitmaps(const std::wstring& normalName, const std::wstring& pressedName,
                                int columns, int rows) {
    normal_ = skinStyle_ != nullptr ? skinStyle_->GetBitmap(normalName) : nullptr;
    pressed_ = skinStyle_ != nullptr ? skinStyle_->GetBitmap(pressedName) : nullptr;
    // No bitmap or an empty grid leaves the key size 0: nothing is hit then.
    const bool usable = normal_ && columns > 0 && rows > 0;
    keyHeight_ = usable ? normal_->height / rows : 0;
    keyWidth_ = usable ? normal_->width / columns : 0;
}

void CKeyGridWnd::SetPosition(int x, int y, bool apply) {
    x_ = x;
    y_ = y;
    if (!apply || m_hWnd == nullptr)
        return;
    SetWindowPos(m_hWnd, HWND_TOPMOST, x_, y_, normal_ ? normal_->width : 0,
                 normal_ ? normal_->height : 0, 0);
    Invalidate(true);
}

bool CKeyGridWnd::HitTest(int x, int y, int& column, int& row) const {
    if (keyWidth_ <= 0 || keyHeight_ <= 0)
        return false;
    column = x / keyWidth_;
    row = y / keyHeight_;
    // Compared unsigned, so a negative coordinate never hits.
    return static_cast<size_t>(row) < keyCells_.size() &&
           static_cast<size_t>(column) < keyCells_[static_cast<size_t>(row)].size();
}

void CKeyGridWnd::InvalidateCell(int column, int row) {
    const RECT cell{column * keyWidth_, row * keyHeight_, (column + 1) * keyWidth_,
                    (row + 1) * keyHeight_};
    InvalidateRect(&cell, false);
}

void CKeyGridWnd::Paint(HDC dc) {
    if (!normal_)
        return;
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const float xScale = resolution.GetScaleX();
    const float yScale = resolution.GetScaleY();
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, normal_->bitmap);
    StretchBlt(dc, 0, 0, normal_->width, normal_->height, memory, 0, 0,
               Unscale(normal_->width, xScale), Unscale(normal_->height, yScale), SRCCOPY);
    if (pressedColumn_ != -1 && pressedRow_ != -1 && pressed_) {
        SelectObject(memory, pressed_->bitmap);
        const int x = pressedColumn_ * keyWidth_;
        const int y = pressedRow_ * keyHeight_;
        StretchBlt(dc, x, y, keyWidth_, keyHeight_, memory, Unscale(x, xScale), Unscale(y, yScale),
                   Unscale(keyWidth_, xScale), Unscale(keyHeight_, yScale), SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CKeyGridWnd::OnStylusUp() {
    KillTimer(m_hWnd, kPressTimer);
    if (IShellServices* shell = IShellServices::Get())
        shell->RestartDemoTimer();
    if (pressedColumn_ == -1 || pressedRow_ == -1) {
        Invalidate(false);
        return;
    }
    OnKeyPressed(pressedColumn_, pressedRow_);
    InvalidateCell(pressedColumn_, pressedRow_);
    pressedColumn_ = pressedRow_ = -1;
}

void CKeyGridWnd::OnPressTimer() {
    pressedColumn_ = pressedRow_ = -1;
    OnStylusUp();
}

LRESULT CKeyGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (HDC dc = BeginPaint(m_hWnd, &paint)) {
            Paint(dc);
            EndPaint(m_hWnd, &paint);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int column = -1;
        int row = -1;
        if (HitTest(SignedLow(lParam), SignedHigh(lParam), column, row)) {
            pressedColumn_ = column;
            pressedRow_ = row;
            InvalidateCell(column, row);
        } else {
            pressedColumn_ = pressedRow_ = -1;
        }
        SetTimer(m_hWnd, kPressTimer, kPressTimeout, nullptr);
        break;
    }
    case WM_MOUSEMOVE:
        if (pressedColumn_ != -1 && pressedRow_ != -1 &&
            (keyWidth_ <= 0 || keyHeight_ <= 0 || SignedLow(lParam) / keyWidth_ != pressedColumn_ ||
             SignedHigh(lParam) / keyHeight_ != pressedRow_)) {
            InvalidateCell(pressedColumn_, pressedRow_);
            pressedColumn_ = pressedRow_ = -1;
        }
        break;
    case WM_LBUTTONUP:
        OnStylusUp();
        return 0;
    case WM_TIMER:
        OnPressTimer();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
