/*
 * Turns a stop into four ready strings and paints them. SetTarget does all the formatting once,
 * and DrawLabel only draws the stored strings at fixed pixel rectangles, ignoring the label text
 * and rectangle it is passed. SetTarget requests no repaint itself.
 */
#include "ui/views/CRouteSummaryButton.h"

#include "platform/crt/WideText.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/views/CBaseView.h"

namespace {

constexpr std::int32_t kDay = 86400;

// Draws the text in the pixel rectangle with the format.
void DrawIn(HDC dc, const std::wstring& text, RECT rect, UINT format) {
    // DT_NOPREFIX keeps an ampersand in an address visible instead of turning it into an
    // underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

} // namespace

std::wstring CRouteSummaryButton::FormatLegTime(std::int32_t seconds) {
    if (seconds <= 0)
        return L"0h 0'";
    wchar_t text[40];
    // Seconds are cut off, not rounded. 93784 seconds give 1 day, 26 % 24 = 2 hours and 1563 % 60
    // = 3 minutes, so "1d 02h 03'".
    const int days = seconds / kDay;
    const int hours = seconds / 3600 % 24;
    const int minutes = seconds / 60 % 60;
    if (seconds < kDay)
        WideFormat(text, 40, L"%02dh %02d'", hours, minutes);
    else
        WideFormat(text, 40, L"%dd %02dh %02d'", days, hours, minutes);
    return text;
}

std::wstring CRouteSummaryButton::FirstTwoLines(const std::wstring& address) {
    const std::size_t first = address.find(L'\n');
    const std::size_t second = first == std::wstring::npos ? first : address.find(L'\n', first + 1);
    if (second == std::wstring::npos)
        return address;
    // The carriage return before the line feed goes too.
    const std::size_t end = second > 0 && address[second - 1] == L'\r' ? second - 1 : second;
    // For "A\r\nB\r\nC" the second line feed is at index 5, the end moves to 4, and "A\r\nB"
    // remains.
    return address.substr(0, end);
}

void CRouteSummaryButton::SetTarget(const TargetHandle& target, int number) {
    // Clearing first leaves a blank button for an empty target; the empty distance also makes
    // DrawLabel skip the leg's figures.
    address_.clear();
    distance_.clear();
    time_.clear();
    number_.clear();
    if (target.IsEmpty())
        return;
    wchar_t text[16];
    WideFormat(text, 16, L"%d", number);
    // Keeps three characters at most: 1234 becomes "123".
    number_ = std::wstring(text).substr(0, 3);
    address_ = FirstTwoLines(target->getAddressText(true));
    const std::int32_t length = target->getRouteFirstValue();
    // A negative length is shown as zero.
    distance_ = CUnitFormatter::FormatDistance(
        length < 1 ? 0 : length, CUnitFormatter::ImperialUnits(), CUnitFormatter::SecondUnit());
    time_ = FormatLegTime(target->getRouteSecondValue());
}

void CRouteSummaryButton::DrawLabel(HDC dc, const CString&, RECT&, bool pressed, bool disabled,
                                    bool) {
    const SkinFontPtr& font = GetFontObject();
    HGDIOBJ oldFont = font ? SelectObject(dc, font->font) : nullptr;
    const bool focused = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
    // Disabled wins over pressed, and pressed over focused.
    SetTextColor(dc, GetColor(disabled  ? kTextDisabled
                              : pressed ? kTextPressed
                              : focused ? kTextFocused
                                        : kTextNormal));
    SetBkMode(dc, TRANSPARENT);
    DrawIn(dc, number_, RECT{3, 2, 21, 43}, DT_RIGHT | DT_VCENTER);
    DrawIn(dc, address_, RECT{25, 5, 220, 43}, DT_WORDBREAK);
    if (!distance_.empty()) {
        CSkinStyle* style = CBaseView::GetSkinStyle();
        SkinFontPtr small = style != nullptr ? style->GetFont(L"Small") : SkinFontPtr();
        HGDIOBJ before = small ? SelectObject(dc, small->font) : nullptr;
        DrawIn(dc, distance_ + L" " + L"\r\n" + time_ + L" " + L"\r\n", RECT{220, 10, 290, 43},
               DT_RIGHT | DT_WORDBREAK);
        // Fonts are put back in reverse order, so the device context leaves with the one it came
        // with.
        if (before != nullptr)
            SelectObject(dc, before);
    }
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}
