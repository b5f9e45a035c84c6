/*
 * Builds a message box from the bits of its type value and fits it to its text. CreateControls
 * makes and registers the buttons; ApplyLayout then reads the layout file, measures the text and
 * stores the result in messageRect_. The paint handler draws into that rectangle without measuring
 * again, so font, colour and rectangle must be set before a paint can show the text in place. A
 * button press reaches OnCommand, which turns the button and the type into the dialog's result.
 */
#include "ui/dialogs/CMessageBoxDialog.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <algorithm>

namespace {

constexpr UINT kFirstButtonId = 1;
constexpr UINT kSecondButtonId = 2;
constexpr int kButtonTextSize = 64;
constexpr int kMessageTextSize = 256;

bool HasOkCancel(UINT type) {
    return (type & 1) != 0;
}
// The mask 0xC covers bits 2 and 3, so types 4, 8 and 12 match, and so does 22 (16 + 4 + 2).
bool HasYesNo(UINT type) {
    return (type & 0xC) != 0;
}

} // namespace

CMessageBoxDialog::CMessageBoxDialog(CWnd* parent, const std::wstring& text,
                                     const std::wstring& caption, UINT type, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule), text_(text), caption_(caption), type_(type) {
    layoutFile_ = L"msgboxminlt.ini";
}

// With this constructor caption_ stays empty.
CMessageBoxDialog::CMessageBoxDialog(CWnd* parent, UINT textId, UINT type, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule), type_(type) {
    layoutFile_ = L"msgboxminlt.ini";
    text_ = LoadText(textId, kMessageTextSize);
}

// With bit 0 clear the answer is IDNO even for type 0, where CreateControls makes no first button
// and OnCommand ignores its id.
int CMessageBoxDialog::FirstButtonResult(UINT type) {
    return HasOkCancel(type) ? IDCANCEL : IDNO;
}

int CMessageBoxDialog::SecondButtonResult(UINT type) {
    return HasYesNo(type) ? IDYES : IDOK;
}

// The bits are tested in the order 0, 2, 3 and the first one set wins: type 4 gives 47, type 8
// gives 302, type 12 gives 47. CreateControls takes a result of 0 as the sign to make a single
// button.
UINT CMessageBoxDialog::FirstButtonText(UINT type) {
    if (HasOkCancel(type))
        return 98;
    if ((type & 4) != 0)
        return 47;
    if ((type & 8) != 0)
        return 302;
    return 0;
}

UINT CMessageBoxDialog::SecondButtonText(UINT type) {
    if (HasOkCancel(type))
        return 97;
    if ((type & 4) != 0)
        return 46;
    if ((type & 8) != 0)
        return 301;
    return 97;
}

void CMessageBoxDialog::CreateControls() {
    // Without a text module no button is made and twoButtons_ stays false, which is why the other
    // methods test m_hWnd before they touch a button.
    if (GetTextModule() != nullptr) {
        twoButtons_ = FirstButtonText(type_) != 0;
        const RECT provisional{0, 0, 40, 20};
        if (twoButtons_) {
            const std::wstring text = LoadText(FirstButtonText(type_), kButtonTextSize);
            first_.Create(text.c_str(), WS_CHILD | WS_VISIBLE, provisional, this, kFirstButtonId);
            RegisterButton(&first_);
        }
        const std::wstring text = LoadText(SecondButtonText(type_), kButtonTextSize);
        second_.Create(text.c_str(), WS_CHILD | WS_VISIBLE, provisional, this, kSecondButtonId);
        RegisterButton(&second_);
        // Type 22 has bit 2 set, so both buttons have just been made with the texts 47 and 46;
        // here they are hidden and disabled instead of being left out.
        if (type_ == kTypeTextOnly) {
            for (CLinkedButton* button : {&first_, &second_}) {
                if (button->m_hWnd != nullptr) {
                    button->ShowWindow(SW_HIDE);
                    button->EnableWindow(false);
                }
            }
        }
    }
    CBaseDialog::CreateControls();
    if (second_.m_hWnd != nullptr)
        second_.SetFocus();
}

void CMessageBoxDialog::SetMessageFont(const std::wstring& name) {
    fontName_ = name;
    CSkinStyle* style = GetSkinStyle();
    // An empty name selects the skin's font for static texts. Without a skin style font_ becomes
    // null, and measuring and drawing both keep the font already in the DC.
    font_ =
        style != nullptr ? style->GetFont(name.empty() ? style->staticText.font : name) : nullptr;
}

void CMessageBoxDialog::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // The file is opened before the base reads its layout and closed after the last value is read
    // below.
    profiles->OpenFile(path, true);
    CBaseDialog::ApplyLayout();
    for (CLinkedButton* button : {&first_, &second_})
        if (button->m_hWnd != nullptr)
            button->ReadLayout(path);

    // The font has to be chosen before the text is measured further down, or the height would
    // belong to another font.
    SetMessageFont(profiles->ReadString(path, L"message_area", L"font", L""));
    const std::wstring colour = profiles->ReadString(path, L"message_area", L"Textcolor", L"");
    CSkinStyle* style = GetSkinStyle();
    // A colour in the layout file wins over the skin's; with neither, textColor_ keeps its earlier
    // value.
    if (!colour.empty())
        textColor_ = ParseHexColor(colour);
    else if (style != nullptr)
        textColor_ = style->staticText.text;

    const int x = profiles->ReadInt(path, L"message_area", L"x", 0);
    const int y = profiles->ReadInt(path, L"message_area", L"y", 0);
    RECT area{x, y, x + profiles->ReadInt(path, L"message_area", L"cx", 240),
              y + profiles->ReadInt(path, L"message_area", L"cy", 320)};
    const int centreX = profiles->ReadInt(path, L"size", L"x", 0);
    const int centreY = profiles->ReadInt(path, L"size", L"y", 0);
    profiles->CloseFile(path);
    // Only the text area is scaled. centreX and centreY stay as read, since they are only compared
    // with 0.
    CLayoutResolution::Instance().ScaleRect(area);

    // The text's height in the message font, word-wrapped in the area's width.
    RECT measured = area;
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ oldFont =
        font_ != nullptr && font_->font != nullptr ? SelectObject(dc, font_->font) : nullptr;
    // The flags must match those in DrawMessage, apart from DT_CALCRECT, or the text would wrap
    // differently from what was measured. DT_CALCRECT draws nothing; it adjusts the bottom edge
    // and may also change the right one.
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    ReleaseDC(m_hWnd, dc);
    const int h = measured.bottom - measured.top;
    const int available = area.bottom - area.top;
    // A missing x or y reads as 0, so a layout without a position is centred as well.
    const bool centred = !IsFullScreen() && centreX == 0 && centreY == 0;
    const int screenWidth = CLayoutResolution::Instance().GetScreenWidth();
    const int screenHeight = CLayoutResolution::Instance().GetScreenHeight();
    if (h < available) {
        // For an area from 100 to 300 and a text 60 high, middle is 200 and the text gets 170 to
        // 230.
        const int middle = (area.top + area.bottom) / 2;
        messageRect_ = RECT{area.left, middle - h / 2, measured.right, middle + h / 2};
    } else if (h == available) {
        messageRect_ = area;
    } else {
        // The box grows downward by the difference, and the buttons move with its bottom, but
        // no further than the screen: at most to the screen's height when it is centred, else
        // to the screen's bottom. The text is cut at the bottom of its rectangle.
        RECT box{};
        GetWindowRect(m_hWnd, &box);
        // A centred box is placed again below, so its whole height counts; any other box keeps its
        // top and has only the space under its bottom edge. With 200 available, a text of 260 and
        // room for 40, grow is min(60, 40) = 40.
        const int room =
            centred ? screenHeight - (box.bottom - box.top) : screenHeight - box.bottom;
        const int grow = std::max(0, std::min(h - available, room));
        messageRect_ = RECT{area.left, area.top, measured.right, area.top + available + grow};
        MoveWindow(box.left, box.top, box.right - box.left, box.bottom - box.top + grow, true);
        for (CLinkedButton* button : {&first_, &second_}) {
            if (button->m_hWnd == nullptr)
                continue;
            RECT rect{};
            GetWindowRect(button->m_hWnd, &rect);
            // GetWindowRect gives screen coordinates, but a child window is moved in its parent's
            // client coordinates.
            POINT topLeft{rect.left, rect.top};
            ScreenToClient(m_hWnd, &topLeft);
            button->MoveWindow(topLeft.x, topLeft.y + grow, rect.right - rect.left,
                               rect.bottom - rect.top, true);
        }
    }
    if (centred) {
        // Centred over the parent (the screen without one), and kept on the screen.
        RECT box{};
        GetWindowRect(m_hWnd, &box);
        RECT over{0, 0, screenWidth, screenHeight};
        if (HWND parent = ::GetParent(m_hWnd))
            GetWindowRect(parent, &over);
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        const int left = over.left + (over.right - over.left - width) / 2;
        const int top = over.top + (over.bottom - over.top - height) / 2;
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a
        // box larger than the screen starts at 0. On a screen 480 wide, a box of 240 over a parent
        // from 300 to 480 gets left = 270, which is clamped to 240.
        MoveWindow(std::clamp(left, 0, std::max(0, screenWidth - width)),
                   std::clamp(top, 0, std::max(0, screenHeight - height)), width, height, true);
    }
}

void CMessageBoxDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (CLinkedButton* button : {&first_, &second_}) {
        if (button->m_hWnd != nullptr) {
            button->ApplySkinStyle();
            button->Invalidate(true);
        }
    }
}

void CMessageBoxDialog::DrawMessage(HDC dc) {
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, textColor_);
    HGDIOBJ oldFont =
        font_ != nullptr && font_->font != nullptr ? SelectObject(dc, font_->font) : nullptr;
    // DrawTextW takes a writable rectangle, so it gets a copy and messageRect_ stays as laid out.
    RECT rect = messageRect_;
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect,
              DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

bool CMessageBoxDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            DrawMessage(dc);
        // BeginPaint and EndPaint run even when nothing is drawn, because they validate the
        // window; otherwise Windows would keep sending WM_PAINT.
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool CMessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kFirstButtonId:
        // With a single button this id is consumed without ending the dialog.
        if (twoButtons_)
            EndDialog(FirstButtonResult(type_));
        return true;
    case kSecondButtonId:
        EndDialog(SecondButtonResult(type_));
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
