/*
 * Paints a road sign into an off-screen panel: a frame, an optional road number in a circle and a
 * line of text fitted to the space left. The text setters mark the panel dirty, and on WM_PAINT
 * Render lays out and redraws a dirty panel before it is copied to the window. A clean panel is
 * copied as it is. ReadLayout has to run first, since it creates the panel's bitmap and sets the
 * measures Layout uses.
 */
#include "ui/controls/CSignpostPicture.h"

#include "framework/config/CProfileManager.h"
#include "platform/user/User.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <cwchar>

namespace {

RECT Shrunk(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// DT_CALCRECT draws nothing and only resizes the local rectangle to the text. The width depends on
// the selected font; with a null font, the DC's current one counts.
int MeasuredWidth(HDC dc, const std::wstring& text, const RECT& within, HFONT font) {
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    RECT r = within;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (previous != nullptr)
        SelectObject(dc, previous);
    return r.right - r.left;
}

HFONT FontOf(const SkinFontPtr& font) {
    return font != nullptr ? font->font : nullptr;
}

} // namespace

CSignpostPicture::CSignpostPicture(const std::wstring& name) : CSkinPicture(name) {
    SetColorSet(kDefaultColorSet);
}

void CSignpostPicture::ReadLayout(const std::wstring& layoutFile) {
    CSkinPicture::ReadLayout(layoutFile);
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    penWidth_ = resolution.ScaleX(1);
    margin_ = resolution.ScaleX(3);
    frame_ = resolution.ScaleX(2);
    inset_ = resolution.ScaleX(1);
    RECT client{0, 0, cx_, cy_};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &client);
    // The bitmap is made from the screen's DC to get its colour format; a new memory DC would
    // yield a monochrome one.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    // The panel takes the bitmap over, so it is not deleted here. It has no content yet, hence the
    // dirty mark.
    panel_.SetBitmap(bitmap, client.right, client.bottom);
    dirty_ = true;
}

void CSignpostPicture::ApplySkinStyle() {
    CSkinPicture::ApplySkinStyle();
    SetAlpha(1.0f);
    if (skinStyle_ == nullptr)
        return;
    // Sizes rise with the index, 12, 14, 16 for the text and 11, 13, 15 for the number. Layout
    // relies on this order when it tries the largest first.
    for (int i = 0; i < 3; ++i) {
        textFonts_[i] = skinStyle_->CreateArialFont(12 + 2 * i, true, false);
        numberFonts_[i] = skinStyle_->CreateArialFont(11 + 2 * i, true, false);
    }
    dirty_ = true;
}

// Empty on purpose of the paint cycle: erasing draws nothing, and WM_PAINT covers the window with
// the finished panel.
void CSignpostPicture::Draw(HDC) {}

void CSignpostPicture::SetRoadNumber(const std::wstring& text) {
    if (text == roadNumber_)
        return;
    std::wstring number = text;
    // Up to three characters are kept as they are. Longer texts shrink to their first run of
    // digits, cut to three: "E45/A7" gives "45" and "B1234" gives "123". Without a digit the first
    // three characters stay, so "ABCD" gives "ABC".
    if (text.size() >= 4) {
        const std::size_t digit = text.find_first_of(L"0123456789");
        if (digit == std::wstring::npos) {
            number = text.substr(0, 3);
        } else {
            const std::size_t end = text.find_first_not_of(L"0123456789", digit);
            number = text.substr(digit, end == std::wstring::npos ? end : end - digit);
            if (number.size() >= 4)
                number.resize(3);
        }
    }
    roadNumber_ = number;
    dirty_ = true;
}

void CSignpostPicture::SetNameText(const std::wstring& text) {
    if (text == nameText_)
        return;
    nameText_ = text;
    dirty_ = true;
}

void CSignpostPicture::SetListText(const std::wstring& text) {
    if (text == listText_)
        return;
    listText_ = text;
    dirty_ = true;
}

void CSignpostPicture::SetRoadClass(std::int32_t roadClass) {
    if (roadClass == roadClass_)
        return;
    roadClass_ = roadClass;
    TakeClassColors();
}

void CSignpostPicture::TakeClassColors() {
    // The class is an index into the colour arrays. A class outside the range keeps the colours of
    // the one before.
    if (roadClass_ >= kHighway && roadClass_ <= kBasicRoad) {
        background_ = backgrounds_[roadClass_];
        foreground_ = foregrounds_[roadClass_];
    }
}

void CSignpostPicture::SetColorSet(std::int32_t id) {
    // Until a set has been read, an id equal to colorSet_ is no reason to skip the reading.
    if (colorSetRead_ && id == colorSet_)
        return;
    const std::wstring file = GetExecutableFolder() + kColorFile;
    // Any 32-bit id fits: ten digits, a sign and the end.
    wchar_t section[16];
    std::swprintf(section, 16, L"%i", static_cast<int>(id));
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(file, true);
    // The section is named after the id in decimal. Missing keys fall back to a black background
    // and a white foreground.
    auto colour = [&](const wchar_t* key, const wchar_t* fallback) {
        return ParseHexColor(profiles->ReadString(file, section, key, fallback));
    };
    backgrounds_[kHighway] = colour(L"HighWay_BG", L"000000");
    backgrounds_[kMainRoad] = colour(L"MainRoad_BG", L"000000");
    backgrounds_[kBasicRoad] = colour(L"Basic_BG", L"000000");
    foregrounds_[kHighway] = colour(L"HighWay_FG", L"FFFFFF");
    foregrounds_[kMainRoad] = colour(L"MainRoad_FG", L"FFFFFF");
    foregrounds_[kBasicRoad] = colour(L"Basic_FG", L"FFFFFF");
    profiles->CloseFile(file);
    colorSet_ = id;
    colorSetRead_ = true;
    // The current colours are copies, so they have to be taken again from the new arrays.
    TakeClassColors();
}

// Works out the rectangles, fonts and shortened text that Render draws. It needs the DC for
// measuring and changes no pixels.
void CSignpostPicture::Layout(HDC dc) {
    const RECT c{0, 0, panel_.GetWidth(), panel_.GetHeight()};
    const int m = margin_, f = frame_, in = inset_;
    // Half the pen width, rounded up, because GDI centres a line on the outline's coordinates.
    const int h = (penWidth_ + 1) / 2;
    if (roadNumber_.empty()) {
        textRect_.left = c.left + f + 2 * m;
        textRect_.right = c.right - f - 2 * m;
    } else {
        // The square's side is the free height, so the ellipse is a circle. For a 200 x 40 panel
        // with margin 3, frame 2, inset 1 and pen 1, the square spans 6 to 34 both ways, the
        // circle 7 to 33 and the number 9 to 31. The text then runs from 37 to 194.
        RECT e{c.left + m + f + in, c.top + m + f + in, 0, c.bottom - m - f - in};
        e.right = e.left + (e.bottom - e.top);
        numberEllipse_ = Shrunk(e, h);
        numberRect_ = Shrunk(Shrunk(numberEllipse_, h), in);
        textRect_.left = numberEllipse_.right + m + h;
        textRect_.right = c.right - m - in - f;
        const int width = numberRect_.right - numberRect_.left;
        // The smallest font is the fallback and is not measured, so a number too wide even for it
        // is still drawn with it.
        numberFont_ = numberFonts_[0];
        for (int i = 2; i >= 1; --i) {
            if (MeasuredWidth(dc, roadNumber_, numberRect_, FontOf(numberFonts_[i])) <= width) {
                numberFont_ = numberFonts_[i];
                break;
            }
        }
    }
    textRect_.top = c.top + m + f + in;
    textRect_.bottom = c.bottom - m - f - in;
    displayText_ = nameText_.empty() ? listText_ : nameText_ + L" " + listText_;

    const int width = textRect_.right - textRect_.left;
    // Takes the largest font that fits. If none does, textFont_ is left at the smallest, which the
    // shortening below measures with.
    for (int i = 2; i >= 0; --i) {
        textFont_ = textFonts_[i];
        if (MeasuredWidth(dc, displayText_, textRect_, FontOf(textFont_)) <= width)
            return;
    }
    // The dots are measured along but added only at the end, so each step removes a character of
    // the text itself. If not even one character fits with them, nothing is shown.
    while (!displayText_.empty() &&
           MeasuredWidth(dc, displayText_ + L"...", textRect_, FontOf(textFont_)) > width)
        displayText_.pop_back();
    if (!displayText_.empty())
        displayText_ += L"...";
}

void CSignpostPicture::Render() {
    if (panel_.GetBitmap() == nullptr)
        return;
    if (!dirty_)
        return;
    HDC dc = panel_.GetDC();
    // dirty_ stays set, so the next paint tries again.
    if (dc == nullptr) {
        panel_.ReleaseDC();
        return;
    }
    Layout(dc);
    dirty_ = false;
    const RECT c{0, 0, panel_.GetWidth(), panel_.GetHeight()};
    HPEN pen = CreatePen(PS_SOLID, penWidth_, foreground_);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush makes Rectangle and Ellipse draw outlines only and leave the background
    // fill visible.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    SetTextColor(dc, foreground_);
    SetBkMode(dc, TRANSPARENT);
    HBRUSH fill = CreateSolidBrush(background_);
    FillRect(dc, &c, fill);
    DeleteObject(fill);
    const RECT box = Shrunk(c, margin_ + (frame_ + 1) / 2);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    HGDIOBJ oldFont = nullptr;
    if (!roadNumber_.empty()) {
        if (numberFont_ != nullptr)
            oldFont = SelectObject(dc, numberFont_->font);
        Ellipse(dc, numberEllipse_.left, numberEllipse_.top, numberEllipse_.right,
                numberEllipse_.bottom);
        RECT n = numberRect_;
        DrawTextW(dc, roadNumber_.c_str(), static_cast<int>(roadNumber_.size()), &n,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (textFont_ != nullptr) {
        HGDIOBJ previous = SelectObject(dc, textFont_->font);
        // Only the DC's first font is to be restored. After a number was drawn, previous is the
        // number font and oldFont already holds the right one.
        if (oldFont == nullptr)
            oldFont = previous;
    }
    RECT t = textRect_;
    DrawTextW(dc, displayText_.c_str(), static_cast<int>(displayText_.size()), &t,
              DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    panel_.ReleaseDC();
}

LRESULT CSignpostPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        Draw(reinterpret_cast<HDC>(wParam));
        // Returning 1 tells Windows the background is done, so it is not cleared before the panel
        // is copied.
        return 1;
    case WM_PAINT: {
        Render();
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            panel_.BlitTo(dc, 0, 0);
        EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_LBUTTONUP:
        // The parent gets the release with unchanged parameters, so the position is still relative
        // to this window.
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageW(parent, message, wParam, lParam);
        return 0;
    default:
        return CSkinPicture::WindowProc(message, wParam, lParam);
    }
}
