/*
 * Prepares, frames and shows the off-screen picture of a child window. ReadLayout and
 * ApplySkinStyle set rectangle, font, colours and alpha; PrepareBackground then sizes the back
 * buffer to the real window and fills it, the subclass draws on top, and Draw adds the border and
 * copies the buffer out. Draw does nothing while the buffer has no bitmap. The static style
 * pointer has to be set before layout and style are read, or bitmap, font and colours are not
 * taken from the skin.
 */
#include "ui/controls/CSkinPicture.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/gdi/Imaging.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

CSkinStyle* CSkinPicture::skinStyle_ = nullptr;

namespace {

constexpr COLORREF kTransparentColor = RGB(255, 0, 255);

void FillColor(HDC dc, int width, int height, COLORREF colour) {
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

} // namespace

CSkinPicture::CSkinPicture(const std::wstring& name) : name_(name) {}

void CSkinPicture::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

CSkinStyle* CSkinPicture::GetSkinStyle() {
    return skinStyle_;
}

RECT CSkinPicture::GetRectInParent() const {
    RECT rect{};
    GetWindowRect(m_hWnd, &rect);
    // Without a parent the rectangle stays in screen coordinates.
    HWND parent = GetParent() != nullptr ? GetParent()->GetSafeHwnd() : nullptr;
    if (parent != nullptr) {
        POINT topLeft{rect.left, rect.top};
        POINT bottomRight{rect.right, rect.bottom};
        ScreenToClient(parent, &topLeft);
        ScreenToClient(parent, &bottomRight);
        rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    return rect;
}

void CSkinPicture::ReadLayout(const std::wstring& layoutFile) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    // The held value is the default, so a key missing from the section keeps what an earlier
    // layout gave. Font and bitmap do not work this way: when missing they go back to the default
    // font and to no bitmap.
    auto readInt = [&](const wchar_t* key, int held) {
        return profiles->ReadInt(layoutFile, name_, key, held);
    };
    designX_ = readInt(L"x", designX_);
    designY_ = readInt(L"y", designY_);
    designCx_ = readInt(L"cx", designCx_);
    designCy_ = readInt(L"cy", designCy_);
    SetFont(profiles->ReadString(layoutFile, name_, L"font", L""));
    const std::wstring bitmap = profiles->ReadString(layoutFile, name_, L"bitmap", L"");
    backgroundBitmap_ =
        skinStyle_ != nullptr && !bitmap.empty() ? skinStyle_->GetBitmap(bitmap) : nullptr;
    profiles->CloseFile(layoutFile);

    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    POINT point{designX_, designY_};
    resolution.ScalePoint(point);
    SIZE size{designCx_, designCy_};
    resolution.ScaleSize(size);
    x_ = point.x;
    y_ = point.y;
    cx_ = size.cx;
    cy_ = size.cy;
    if (m_hWnd != nullptr)
        MoveWindow(x_, y_, cx_, cy_, false);
}

void CSkinPicture::ApplySkinStyle() {
    if (skinStyle_ == nullptr)
        return;
    const ElementStyle& element = skinStyle_->elementMap;
    textColor_ = element.text;
    // Taken from the BUTTONMAP record, unlike the other colours here.
    secondTextColor_ = skinStyle_->buttonMap.textPressed;
    borderColor_ = element.border;
    surfaceColor_ = element.surface;
    SetAlpha(element.alpha);
    // The kept name is looked up again, because the same name can mean another font in the new
    // skin.
    SetFont(fontName_);
}

void CSkinPicture::SetAlpha(float alpha) {
    // The fraction is cut off: 0.7 gives 178, 1.0 gives 255. The members start as 255 and opaque,
    // so the early return for 1.0 leaves them in step.
    const int a = static_cast<int>(alpha * 255.0f);
    if (a == alpha_)
        return;
    alpha_ = a;
    translucent_ = alpha < 1.0f;
}

void CSkinPicture::SetFont(const std::wstring& name) {
    fontName_ = name;
    if (skinStyle_ != nullptr)
        font_ = skinStyle_->GetFont(name.empty() ? skinStyle_->elementMap.font : name);
}

void CSkinPicture::SetBorder(bool drawBorder, int borderWidth) {
    drawBorder_ = drawBorder;
    borderWidth_ = borderWidth;
}

void CSkinPicture::MoveBy(int dx, int dy) {
    // Starts from where the window is now, so moves add up: from (10, 20), a move by (5, -5) leads
    // to (15, 15). The layout members stay as they are, and the next ReadLayout puts the window
    // back.
    const RECT rect = GetRectInParent();
    MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top, true);
}

void CSkinPicture::PrepareBackground(HDC parentDc) {
    const RECT rect = GetRectInParent();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    if (backBuffer_.GetWidth() != width || backBuffer_.GetHeight() != height)
        backBuffer_.EnsureDib(width, height);
    if (translucent_) {
        // Without a parent DC there is nothing to copy, and the buffer is not filled.
        if (parentDc != nullptr) {
            CriticalSectionGuard guard(lock_);
            snapshot_.CopyFromDC(parentDc, rect.left, rect.top, rect.right, rect.bottom);
            if (alpha_ != 0)
                snapshot_.Tint(surfaceColor_, alpha_);
            if (HDC dc = backBuffer_.GetDC())
                snapshot_.BlitTo(dc, 0, 0);
            snapshot_.ReleaseDC();
        }
    } else if (HDC dc = backBuffer_.GetDC()) {
        if (backgroundBitmap_ == nullptr)
            FillColor(dc, width, height, surfaceColor_);
        else
            TransparentImage(dc, 0, 0, width, height, backgroundBitmap_->bitmap, 0, 0,
                             backgroundBitmap_->width, backgroundBitmap_->height,
                             kTransparentColor);
    }
    backBuffer_.ReleaseDC();
}

void CSkinPicture::Draw(HDC dc) {
    CriticalSectionGuard guard(lock_);
    if (backBuffer_.GetBitmap() == nullptr)
        return;
    if (drawBorder_) {
        if (HDC buffer = backBuffer_.GetDC()) {
            HBRUSH brush = CreateSolidBrush(borderColor_);
            RECT frame{0, 0, backBuffer_.GetWidth(), backBuffer_.GetHeight()};
            const int times = CLayoutResolution::Instance().ScaleX(borderWidth_);
            // Each pass draws a frame one pixel wide and shrinks it by one on each side. In a
            // buffer of 10 by 4 the second pass leaves top and bottom both at 2, so a width of 3
            // stops after two frames.
            for (int i = 0; i < times && frame.right > frame.left && frame.bottom > frame.top;
                 ++i) {
                CDC(buffer).FrameRect(frame, brush);
                frame = RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
            }
            DeleteObject(brush);
        }
        backBuffer_.ReleaseDC();
    }
    backBuffer_.BlitTo(dc, 0, 0);
}
