/*
 * Reads a text element's geometry and look and draws it, plain or outlined, into a DC that its
 * owner passes in. ReadLayout only stores the section's TextColor as text; ApplySkinStyle turns it
 * into a colour, so it has to run after ReadLayout. Draw changes font, colour and background mode
 * of the DC and puts them back at the end.
 */
#include "ui/controls/CSkinStatic.h"

#include "framework/config/CProfileManager.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CSkinStyle.h"

#include <vector>

CSkinStyle* CSkinStatic::skinStyle_ = nullptr;

CSkinStatic::CSkinStatic(const std::wstring& name) : name_(name) {}

void CSkinStatic::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

CSkinStyle* CSkinStatic::GetSkinStyle() {
    return skinStyle_;
}

void CSkinStatic::ApplySkinStyle() {
    // Either source replaces a colour set earlier through SetTextColor.
    if (!colorText_.empty())
        textColor_ = ParseHexColor(colorText_);
    else if (skinStyle_ != nullptr)
        textColor_ = skinStyle_->staticText.text;
    SetFont(fontName_);
}

void CSkinStatic::SetFont(const std::wstring& name) {
    fontName_ = name;
    if (skinStyle_ != nullptr)
        font_ = skinStyle_->GetFont(name.empty() ? skinStyle_->staticText.font : name);
}

void CSkinStatic::SetTextFlags(UINT flags) {
    // New flags replace the old ones: DT_CENTER alone gives 0x841, without the default's
    // DT_SINGLELINE and DT_VCENTER.
    if (flags != 0)
        textFlags_ = flags | DT_NOPREFIX | DT_EXPANDTABS;
}

void CSkinStatic::ReadLayout(const std::wstring& layoutFile) {
    // Needed because SetTextFlags ignores 0: without this reset, a section with no TextFlags would
    // keep those of the layout read before.
    textFlags_ = initialTextFlags_;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    auto readInt = [&](const wchar_t* key) { return profiles->ReadInt(layoutFile, name_, key, 0); };
    auto readString = [&](const wchar_t* key) {
        return profiles->ReadString(layoutFile, name_, key, L"");
    };
    const int x = readInt(L"x");
    const int y = readInt(L"y");
    // Missing keys read as 0, so a section without cx or cy gives an empty rectangle. The sums
    // come before the scaling, which works on edges: x 10 and cx 50 give a right edge of 60.
    rect_ = RECT{x, y, x + readInt(L"cx"), y + readInt(L"cy")};
    CLayoutResolution::Instance().ScaleRect(rect_);
    colorText_ = readString(L"TextColor");
    SetFont(readString(L"font"));
    SetTextFlags(CSkinButton::ParseTextFlags(readString(L"TextFlags")));
    outline_ = readInt(L"outline") != 0;
    profiles->CloseFile(layoutFile);
}

void CSkinStatic::Draw(HDC dc) {
    if (!visible)
        return;
    // Goes first, since it would cover the frame and text.
    if (savedBackground)
        background.BlitTo(dc, rect_.left, rect_.top);
    RECT rect = rect_;
    if (frame) {
        HBRUSH brush = CreateSolidBrush(frameColor_);
        CDC(dc).FrameRect(rect, brush);
        DeleteObject(brush);
        rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = nullptr;
    if (font_ != nullptr && font_->font != nullptr)
        oldFont = SelectObject(dc, font_->font);
    COLORREF oldColor;
    if (!outline_) {
        oldColor = ::SetTextColor(dc, textColor_);
        DrawTextW(dc, text_.c_str(), text_.GetLength(), &rect, textFlags_);
    } else {
        // Each character advances by its width and 2 pixels, so the black copies around it
        // do not run into the next one.
        std::vector<int> advances;
        for (wchar_t character : text_) {
            // DT_CALCRECT only measures and draws nothing; a character 7 pixels wide advances by
            // 9.
            RECT cell{0, 0, 0, 0};
            DrawTextW(dc, &character, 1, &cell, DT_CALCRECT);
            advances.push_back(cell.right - cell.left + 2);
        }
        const auto count = static_cast<UINT>(text_.GetLength());
        oldColor = ::SetTextColor(dc, RGB(0, 0, 0));
        // Four black copies, one pixel to each side, form the outline; the coloured text has to
        // come last to lie over them. This branch starts at the rectangle's top-left and does not
        // use textFlags_.
        const POINT offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const POINT& offset : offsets)
            ExtTextOutW(dc, rect.left + offset.x, rect.top + offset.y, ETO_CLIPPED, nullptr,
                        text_.c_str(), count, advances.data());
        ::SetTextColor(dc, textColor_);
        ExtTextOutW(dc, rect.left, rect.top, ETO_CLIPPED, nullptr, text_.c_str(), count,
                    advances.data());
    }
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}
