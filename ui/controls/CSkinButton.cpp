#include "ui/controls/CSkinButton.h"

#include "framework/config/CProfileManager.h"
#include "platform/gdi/Imaging.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"

CSkinStyle* CSkinButton::skinStyle_ = nullptr;

namespace {

constexpr UINT kSplitLabelFlags = DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE; // 0x860
constexpr int kMinEllipsisLength = 5;

int Width(const RECT& rect) {
    return rect.right - rect.left;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

bool Contains(const std::wstring& text, const wchar_t* word) {
    return text.find(word) != std::wstring::npos;
}

} // namespace

CSkinButton::CSkinButton(const std::wstring& name) : name_(name) {}

CSkinButton::~CSkinButton() {
    DestroyWindow();
}

void CSkinButton::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

CSkinStyle* CSkinButton::GetSkinStyle() {
    return skinStyle_;
}

void CSkinButton::Repaint(bool repaint) {
    if (repaint && m_hWnd != nullptr)
        Invalidate(false);
}

void CSkinButton::SetColorsFrom(const ButtonStyle& record) {
    const COLORREF table[kColorCount] = {
        record.textNormal,     record.textFocus,      record.textPressed,   record.textDisabled,
        record.textShadow,     record.borderNormal,   record.borderFocus,   record.borderPressed,
        record.borderDisabled, record.borderShadow,   record.surfaceNormal, record.surfaceFocus,
        record.surfacePressed, record.surfaceDisabled};
    std::copy(std::begin(table), std::end(table), colors_);
}

void CSkinButton::SetSystemColors() {
    colors_[kTextNormal] = colors_[kTextPressed] = colors_[kTextDisabled] = colors_[kTextShadow] =
        GetSysColor(COLOR_BTNTEXT);
    colors_[kTextFocused] = GetSysColor(COLOR_BTNFACE);
    for (int i = kBorderNormal; i < kColorCount; ++i)
        colors_[i] = GetSysColor(COLOR_BTNHIGHLIGHT);
}

void CSkinButton::SetDefaultColors(bool repaint) {
    if (skinStyle_ != nullptr)
        SetColorsFrom(skinStyle_->buttonStandard);
    else
        SetSystemColors();
    Repaint(repaint);
}

void CSkinButton::ApplyRecord(const ButtonStyle& record) {
    drawBorder_ = record.drawBorder;
    textShadow_ = bevelLine_ = record.drawShadow;
    SetAlpha(record.alpha, false);
}

void CSkinButton::ApplySkinStyle() {
    if (skinStyle_ == nullptr)
        return;
    SetDefaultColors(false);
    if (!textColor_.empty()) {
        const COLORREF color = ParseHexColor(textColor_);
        for (int i = kTextNormal; i <= kTextDisabled; ++i)
            colors_[i] = color;
    }
    ApplyRecord(skinStyle_->buttonStandard);
    SetFont(fontName_);
    if (!translucent_)
        drawingEnabled_ = true;
}

void CSkinButton::SetAlpha(float alpha, bool repaint) {
    const int a = static_cast<int>(alpha * 255.0f);
    if (a == alpha_)
        return;
    alpha_ = a;
    translucent_ = alpha < 1.0f;
    // Translucent buttons are drawn by whoever fills their background snapshot.
    if (translucent_)
        drawingEnabled_ = false;
    Repaint(repaint);
}

void CSkinButton::SetShadowOffset(int dx, int dy) {
    shadowX_ = dx;
    shadowY_ = dy;
}

UINT CSkinButton::ParseTextFlags(const std::wstring& keywords) {
    UINT flags = 0;
    if (Contains(keywords, L"HCenter"))
        flags |= DT_CENTER;
    else if (!Contains(keywords, L"Left") && Contains(keywords, L"Right"))
        flags |= DT_RIGHT;
    if (Contains(keywords, L"VCenter"))
        flags |= DT_VCENTER;
    else if (!Contains(keywords, L"Top") && Contains(keywords, L"Bottom"))
        flags |= DT_BOTTOM;
    if (Contains(keywords, L"SingleLine"))
        flags |= DT_SINGLELINE;
    else if (Contains(keywords, L"MultiLine"))
        flags |= DT_WORDBREAK;
    return flags;
}

void CSkinButton::SetTextFlags(UINT flags) {
    if (flags != 0)
        textFlags_ = flags | DT_NOPREFIX | DT_EXPANDTABS;
}

void CSkinButton::ReadLayout(const std::wstring& layoutFile) {
    textFlags_ = kDefaultTextFlags;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    auto readInt = [&](const wchar_t* key, int defaultValue) {
        return profiles->ReadInt(layoutFile, name_, key, defaultValue);
    };
    auto readString = [&](const wchar_t* key) {
        return profiles->ReadString(layoutFile, name_, key, L"");
    };
    const int x = readInt(L"x", kAbsent);
    const int y = readInt(L"y", kAbsent);
    const int cx = readInt(L"cx", kAbsent);
    const int cy = readInt(L"cy", kAbsent);
    const int padding = readInt(L"padding", kAbsent);
    const int bitmapPadding = readInt(L"bitmappadding", 0);
    textColor_ = readString(L"textcolor");

    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    if (x != kAbsent) {
        POINT point{x, y};
        resolution.ScalePoint(point);
        x_ = point.x;
        y_ = point.y;
    }
    if (cx != kAbsent) {
        SIZE size{cx, cy};
        resolution.ScaleSize(size);
        cx_ = size.cx;
        cy_ = size.cy;
    }
    SetFont(readString(L"font"));
    const std::wstring position = readString(L"PicPos");
    SetPicturePosition(position == L"Left"     ? kLeft
                       : position == L"Top"    ? kTop
                       : position == L"Right"  ? kRight
                       : position == L"Bottom" ? kBottom
                                               : -1,
                       false);
    SetTextFlags(ParseTextFlags(readString(L"TextFlags")));
    textOffset_ = readInt(L"TextOffset", 0);
    if (padding != kAbsent)
        horizontalPadding_ = verticalPadding_ = padding;
    picturePadding_ = bitmapPadding;
    if ((x != kAbsent || cx != kAbsent) && m_hWnd != nullptr)
        MoveWindow(x_, y_, cx_, cy_, false);
    if (skinStyle_ != nullptr) {
        const struct {
            const wchar_t* key;
            int states;
        } pictures[] = {{L"PicNormal", -1},
                        {L"PicDisabled", kDisabled},
                        {L"PicPressed", kPressed},
                        {L"PicFocused", kFocused}},
          backgrounds[] = {{L"BackNormal", -1},
                           {L"BackDisabled", kDisabled},
                           {L"BackPressed", kPressed},
                           {L"BackFocused", kFocused}};
        for (const auto& picture : pictures)
            if (const std::wstring bitmap = readString(picture.key); !bitmap.empty())
                SetPicture(bitmap, picture.states);
        for (const auto& background : backgrounds)
            if (const std::wstring bitmap = readString(background.key); !bitmap.empty())
                SetBackground(bitmap, background.states);
    }
    profiles->CloseFile(layoutFile);
}

int CSkinButton::SetBitmaps(std::map<int, SkinBitmapPtr>& bitmaps, const std::wstring& name,
                            int states) {
    if (states == -1)
        states = kAllStates;
    if (states == 0) {
        bitmaps.clear();
        return 0;
    }
    SkinBitmapPtr bitmap =
        name.empty() || skinStyle_ == nullptr ? nullptr : skinStyle_->GetBitmap(name);
    for (int bit = kNormal; bit <= kDisabled; bit <<= 1) {
        if ((states & bit) == 0)
            continue;
        if (bitmap)
            bitmaps[bit] = bitmap;
        else
            bitmaps.erase(bit);
    }
    return bitmap || name.empty() ? 0 : 1;
}

int CSkinButton::SetPicture(const std::wstring& name, int states) {
    return SetBitmaps(pictures_, name, states);
}

int CSkinButton::SetBackground(const std::wstring& name, int states) {
    return SetBitmaps(backgrounds_, name, states);
}

void CSkinButton::RemovePictures(int states) {
    SetBitmaps(pictures_, L"", states);
    Repaint(true);
}

void CSkinButton::RemoveBackgrounds(int states) {
    SetBitmaps(backgrounds_, L"", states);
    Repaint(true);
}

SkinBitmapPtr CSkinButton::GetPicture(int state) const {
    auto found = pictures_.find(state);
    return found != pictures_.end() ? found->second : nullptr;
}

SkinBitmapPtr CSkinButton::GetBackground(int state) const {
    auto found = backgrounds_.find(state);
    return found != backgrounds_.end() ? found->second : nullptr;
}

int CSkinButton::SetPicturePosition(int position, bool repaint) {
    if (position == -1)
        position = kLeft;
    if (position < kLeft || position > kBottom)
        return 3;
    picturePosition_ = position;
    Repaint(repaint);
    return 0;
}

void CSkinButton::SetCheck(bool checked, bool repaint) {
    if (!checkBox_)
        return;
    checked_ = checked;
    Repaint(repaint);
}

void CSkinButton::SetFlat(bool flat, bool repaint) {
    flat_ = flat;
    Repaint(repaint);
}

int CSkinButton::SetColor(int index, COLORREF color, bool repaint) {
    if (index < 0 || index >= kColorCount)
        return 2;
    colors_[index] = color;
    Repaint(repaint);
    return 0;
}

void CSkinButton::SetFontFrom(const std::wstring& name, const ButtonStyle& record) {
    fontName_ = name;
    if (skinStyle_ != nullptr)
        font_ = skinStyle_->GetFont(name.empty() ? record.font : name);
    relayoutNeeded_ = true;
}

void CSkinButton::ApplyKindStyle(const ButtonStyle& record, bool enableDrawing) {
    if (skinStyle_ == nullptr)
        return;
    SetDefaultColors(false);
    ApplyRecord(record);
    SetFontFrom(fontName_, record);
    if (enableDrawing && !translucent_)
        drawingEnabled_ = true;
}

void CSkinButton::SetFont(const std::wstring& name) {
    static const ButtonStyle none;
    SetFontFrom(name, skinStyle_ != nullptr ? skinStyle_->buttonStandard : none);
}

int CSkinButton::GetDrawState() const {
    if (pressed_)
        return kPressed;
    if (focused_)
        return kFocused;
    if (disabled_)
        return kDisabled;
    return kNormal;
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!drawingEnabled_ || item == nullptr)
        return;
    pressed_ = checkBox_ ? checked_ : (item->itemState & ODS_SELECTED) != 0;
    focused_ = (item->itemState & ODS_FOCUS) != 0;
    disabled_ = (item->itemState & ODS_DISABLED) != 0;
    PaintFace(item, pressed_);
}

void CSkinButton::PaintFace(LPDRAWITEMSTRUCT item, bool pressed) {
    backBuffer_.EnsureDib(Width(item->rcItem), Height(item->rcItem));
    DrawBackground(backBuffer_);
    HDC dc = backBuffer_.GetDC();
    if (dc == nullptr)
        return;
    SetBkMode(dc, TRANSPARENT);
    RECT rect{0, 0, Width(item->rcItem), Height(item->rcItem)};
    DrawBorder(dc, rect);
    CString text;
    if (m_hWnd != nullptr)
        GetWindowText(text);
    if (text != lastWindowText_) {
        lastWindowText_ = text;
        relayoutNeeded_ = true;
    }
    rect.left += horizontalPadding_;
    rect.right -= horizontalPadding_;
    rect.top += verticalPadding_;
    rect.bottom -= verticalPadding_;
    if (HasPictures()) {
        rect.top += picturePadding_;
        DrawPicture(dc, !text.IsEmpty(), rect, pressed, disabled_);
        rect.top -= picturePadding_;
    }
    if (!text.IsEmpty())
        DrawLabel(dc, text, rect, pressed, disabled_, false);
    backBuffer_.ReleaseDC();
    backBuffer_.BlitTo(item->hDC, 0, 0);
}

void CSkinButton::DrawBackground(CMemoryBitmap& backBuffer) {
    HDC dc = backBuffer.GetDC();
    if (dc == nullptr)
        return;
    const RECT all{0, 0, backBuffer.GetWidth(), backBuffer.GetHeight()};
    if (SkinBitmapPtr background = GetBackground(GetDrawState())) {
        TransparentImage(dc, 0, 0, all.right, all.bottom, background->bitmap, 0, 0,
                         background->width, background->height, kTransparentColor);
        return;
    }
    FillSurface(backBuffer, colors_[pressed_    ? kSurfacePressed
                                    : focused_  ? kSurfaceFocused
                                    : disabled_ ? kSurfaceDisabled
                                                : kSurfaceNormal]);
}

void CSkinButton::FillSurface(CMemoryBitmap& backBuffer, COLORREF surface) {
    HDC dc = backBuffer.GetDC();
    if (dc == nullptr)
        return;
    if (!translucent_) {
        CDC(dc).FillSolidRect(RECT{0, 0, backBuffer.GetWidth(), backBuffer.GetHeight()}, surface);
        return;
    }
    CMemoryBitmap blend;
    if (snapshot_.GetBitmap() != nullptr) {
        snapshot_.ReleaseDC();
        blend.CopyFromBitmap(snapshot_.GetBitmap());
    }
    if (alpha_ != 0)
        blend.Tint(surface, alpha_);
    blend.BlitTo(dc, 0, 0);
}

void CSkinButton::DrawBorder(HDC dc, RECT& rect) {
    const COLORREF border = colors_[pressed_    ? kBorderPressed
                                    : focused_  ? kBorderFocused
                                    : disabled_ ? kBorderDisabled
                                                : kBorderNormal];
    HBRUSH brush = CreateSolidBrush(border);
    HPEN pen = CreatePen(PS_SOLID, 0, colors_[kBorderShadow]);
    CDC frame(dc);
    auto bevel = [&](POINT a, POINT b, POINT c) {
        const POINT line[] = {a, b, c};
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, line, 3);
        SelectObject(dc, old);
    };
    if (flat_ || disabled_) {
        if (drawBorder_) {
            frame.FrameRect(rect, brush);
            rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        }
    } else if (pressed_) {
        if (drawBorder_)
            frame.FrameRect(RECT{rect.left + 1, rect.top + 1, rect.right, rect.bottom}, brush);
        if (bevelLine_) {
            bevel({rect.right - 1, rect.top}, {rect.left, rect.top}, {rect.left, rect.bottom - 1});
            ++rect.left;
            ++rect.top;
        }
        if (drawBorder_)
            rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    } else {
        if (drawBorder_)
            frame.FrameRect(RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1}, brush);
        if (bevelLine_) {
            bevel({rect.left, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1},
                  {rect.right - 1, rect.top});
            --rect.right;
            --rect.bottom;
        }
        if (drawBorder_)
            rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    DeleteObject(pen);
    DeleteObject(brush);
}

void CSkinButton::PlacePicture(const SkinBitmap& picture, bool hasText, RECT& rect,
                               POINT& at) const {
    const int w = picture.width;
    const int h = picture.height;
    at = {rect.left, rect.top};
    if (!hasText) {
        at.x += (Width(rect) - w) / 2;
        at.y += (Height(rect) - h) / 2;
        rect.right = rect.left;
        rect.bottom = rect.top;
        return;
    }
    switch (picturePosition_) {
    case kLeft:
        at.y += (Height(rect) - h) / 2;
        rect.left += textOffset_ + w;
        break;
    case kTop:
        at.x += (Width(rect) - w) / 2;
        rect.top += textOffset_ + h;
        break;
    case kRight:
        at.x = rect.right - w;
        at.y += (Height(rect) - h) / 2;
        rect.right -= textOffset_ + w;
        break;
    case kBottom:
        at.x += (Width(rect) - w) / 2;
        at.y = rect.bottom - h;
        rect.bottom -= textOffset_ + h;
        break;
    }
}

void CSkinButton::DrawPicture(HDC dc, bool hasText, RECT& rect, bool, bool) {
    SkinBitmapPtr picture = GetPicture(GetDrawState());
    if (!picture)
        return;
    POINT at{};
    PlacePicture(*picture, hasText, rect, at);
    int sourceX = 0;
    int sourceY = 0;
    int width = picture->width;
    int height = picture->height;
    if (Width(rect) > 0 && Height(rect) > 0) {
        // A picture larger than the rest of the button is cut to it; the source starts at
        // the rows (or columns) cut off.
        if (picturePosition_ == kLeft || picturePosition_ == kRight) {
            if (at.y < rect.top) {
                sourceY = rect.top - at.y;
                height -= sourceY;
                at.y = rect.top;
            }
            if (at.y + height > rect.bottom)
                height = rect.bottom - at.y;
        } else {
            if (at.x < rect.left) {
                sourceX = rect.left - at.x;
                width -= sourceX;
                at.x = rect.left;
            }
            if (at.x + width > rect.right)
                width = rect.right - at.x;
        }
    }
    if (width > 0 && height > 0)
        TransparentImage(dc, at.x, at.y, width, height, picture->bitmap, sourceX, sourceY, width,
                         height, kTransparentColor);
}

void CSkinButton::FitLabel(HDC dc, bool singleLine, const CString& text, RECT& rect) {
    if (!singleLine) {
        rect.left += textOffset_;
        rect.right -= textOffset_;
    }
    if (!relayoutNeeded_ || Width(rect) <= 0 || Height(rect) <= 0)
        return;
    if (ellipsisMode) {
        label_ = text;
        relayoutNeeded_ = false;
        const bool shadow = !focused_ && !pressed_ && textShadow_;
        auto measure = [&]() {
            RECT measured = rect;
            DrawTextW(dc, label_.c_str(), label_.GetLength(), &measured, textFlags_ | DT_CALCRECT);
            if (shadow) {
                (shadowX_ > 0 ? measured.right : measured.left) += shadowX_;
                (shadowY_ > 0 ? measured.bottom : measured.top) += shadowY_;
            }
            return Width(measured);
        };
        bool dropped = false;
        while (label_.GetLength() >= kMinEllipsisLength && measure() > Width(rect)) {
            label_.pop_back();
            dropped = true;
        }
        if (dropped)
            label_.replace(label_.size() - 3, 3, L"...");
        return;
    }
    label_ = text;
    if ((textFlags_ & DT_WORDBREAK) == 0 || text.Find(L'\n') >= 0)
        return;
    // Break at spaces, line by line: each line is shortened to its last space until it fits
    // the rectangle's width (measured on one line).
    const UINT measureFlags = (textFlags_ & ~DT_WORDBREAK) | DT_SINGLELINE | DT_CALCRECT;
    size_t lineStart = 0;
    for (;;) {
        size_t end = label_.size();
        RECT measured{0, 0, 0, 0};
        bool shortened = false;
        for (;;) {
            if (DrawTextW(dc, label_.c_str() + lineStart, static_cast<int>(end - lineStart),
                          &measured, measureFlags) == 0)
                return;
            if (Width(measured) <= Width(rect))
                break;
            const size_t space = end > lineStart ? label_.rfind(L' ', end - 1) : std::wstring::npos;
            if (space == std::wstring::npos || space <= lineStart)
                return;
            end = space;
            shortened = true;
        }
        if (!shortened)
            return;
        label_[end] = L'\n';
        lineStart = end + 1;
    }
}

void CSkinButton::DrawLabel(HDC dc, const CString& text, RECT& rect, bool pressed, bool disabled,
                            bool splitLabel) {
    UINT flags = splitLabel ? kSplitLabelFlags : textFlags_;
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_->font) : nullptr;
    RECT textRect = rect;
    FitLabel(dc, splitLabel && HasPictures(), text, textRect);
    SetBkMode(dc, TRANSPARENT);
    if ((flags & DT_WORDBREAK) && (flags & DT_BOTTOM)) {
        RECT measured{0, 0, Width(textRect), Height(textRect)};
        DrawTextW(dc, label_.c_str(), label_.GetLength(), &measured,
                  DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT | DT_WORDBREAK);
        flags &= ~static_cast<UINT>(DT_BOTTOM);
        textRect.top = textRect.bottom - Height(measured);
    }
    if (disabled) {
        SetTextColor(dc, colors_[kTextDisabled]);
        DrawTextW(dc, label_.c_str(), label_.GetLength(), &textRect, flags);
    } else {
        const COLORREF color = colors_[pressed    ? kTextPressed
                                       : focused_ ? kTextFocused
                                                  : kTextNormal];
        if (!focused_ && !pressed && textShadow_) {
            RECT shadow{textRect.left + shadowX_, textRect.top + shadowY_,
                        textRect.right + shadowX_, textRect.bottom + shadowY_};
            SetTextColor(dc, colors_[kTextShadow]);
            DrawTextW(dc, label_.c_str(), label_.GetLength(), &shadow, flags);
        }
        SetTextColor(dc, color);
        DrawTextW(dc, label_.c_str(), label_.GetLength(), &textRect, flags);
    }
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}

void CSkinButton::OnClicked() {
    SetFocus();
    if (checkBox_) {
        checked_ = !checked_;
        Invalidate(false);
    }
    if (IShellServices* shell = IShellServices::Get())
        shell->RestartDemoTimer();
}

void CSkinButton::PreSubclassWindow() {
    checkBox_ = (GetStyle() & BS_CHECKBOX) != 0;
    ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

bool CSkinButton::PreTranslateMessage(MSG* message) {
    // Double taps act as two taps.
    if (message->message == WM_LBUTTONDBLCLK)
        message->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(message);
}

LRESULT CSkinButton::PostCharToParent(WPARAM character) {
    PostMessageW(::GetParent(m_hWnd), WM_CHAR, character, 1);
    return 0;
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            SendMessageW(::GetParent(m_hWnd), WM_CHAR, L' ', 0);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        SendMessage(BM_SETSTATE, 1);
        break;
    case WM_GETDLGCODE:
        return Default() | (defaultButton_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        if ((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            defaultButton_ = true;
        else if ((wParam & BS_TYPEMASK) == BS_PUSHBUTTON)
            defaultButton_ = false;
        return DefWindowProc(BM_SETSTYLE, (wParam & ~WPARAM{BS_TYPEMASK}) | BS_OWNERDRAW, lParam);
    case BM_SETCHECK:
        if (checkBox_) {
            const auto value = static_cast<INT_PTR>(wParam);
            checked_ = value == 1 || value == 2;
            Invalidate(false);
        }
        return 0;
    case BM_GETCHECK:
        return checked_ ? 1 : 0;
    case WM_SIZE:
        backBuffer_.EnsureDib(LOWORD(lParam), HIWORD(lParam));
        relayoutNeeded_ = true;
        break;
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = Default();
        SetDefaultColors(true);
        return result;
    }
    case WM_REFLECT_BASE + WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnClicked();
            return 0; // the parent sees the click too
        }
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
