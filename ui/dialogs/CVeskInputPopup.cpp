/*
 * Gathers characters from two on-screen keyboards and a backspace button into one text. The
 * keyboards have this popup as their target window and their characters arrive as WM_CHAR; typing,
 * backspace and presetting all go through SetInputText, which keeps the drawn field, the text for
 * GetText and the state of the Ok button in step. t9On_ and keyboardMode_ together decide which
 * keyboard is visible, and both are applied to the windows each time the popup is shown.
 */
#include "ui/dialogs/CVeskInputPopup.h"

#include "framework/config/CProfileManager.h"

#include <initializer_list>

CVeskInputPopup::CVeskInputPopup(CWnd* parent) : CVeskPopup(parent) {
    layoutFile_ = kLayout;
    lettersText_ = LoadText(kLettersText);
    symbolsText_ = LoadText(kSymbolsText);
    numbersText_ = LoadText(kNumbersText);
    okText_ = LoadText(kOkText);
}

void CVeskInputPopup::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    switchT9_.Create(L"", style, provisional, this, kSwitchT9Id);
    switchNr_.Create(numbersText_.c_str(), style, provisional, this, kSwitchNrId);
    switchSym_.Create(symbolsText_.c_str(), style, provisional, this, kSwitchSymId);
    ok_.Create(okText_.c_str(), style, provisional, this, kOkId);
    backspace_.Create(L"", style, provisional, this, kBackspaceId);
    abc_.LoadLayout();
    abc_.Create(this, kAbcKeyboardId);
    abc_.SelectPad(CAbcKeyboardWnd::kHorizontal, CAbcKeyboardWnd::kLetters, false);
    // The target is this popup's own window, so m_hWnd must already exist when the keyboards are
    // set up.
    abc_.SetTargetWindow(m_hWnd);
    t9_.LoadLayout();
    t9_.Create(this, kT9KeyboardId);
    t9_.SelectPad(CT9KeyboardWnd::kHorizontal, CT9KeyboardWnd::kLetters, false);
    t9_.SetTargetWindow(m_hWnd);
    CVeskPopup::CreateControls();
    mainMenu_.ShowWindow(SW_HIDE);
}

void CVeskInputPopup::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    CVeskPopup::ApplyLayout();
    // Both keyboards share one position, so switching between them does not move the typing area;
    // a missing entry gives 0.
    const int x = profiles->ReadInt(path, L"keyboard", L"x", 0);
    const int y = profiles->ReadInt(path, L"keyboard", L"y", 0);
    abc_.SetPosition(x, y, true);
    t9_.SetPosition(x, y, true);
    // The names are only kept here; SetT9 puts them on the button.
    backNormal_ = profiles->ReadString(path, L"SwitchT9", L"BackNormal", L"");
    backPressed_ = profiles->ReadString(path, L"SwitchT9", L"BackPressed", L"");
    backNormalAbc_ = profiles->ReadString(path, L"SwitchT9", L"BackNormal_ABC", L"");
    backPressedAbc_ = profiles->ReadString(path, L"SwitchT9", L"BackPressed_ABC", L"");
    for (CLinkedButton* button : {&switchT9_, &switchNr_, &switchSym_, &ok_, &backspace_})
        button->ReadLayout(path);
    input_.ReadLayout(path);
    profiles->CloseFile(path);
}

void CVeskInputPopup::ApplyColors() {
    CVeskPopup::ApplyColors();
    for (CLinkedButton* button : {&switchT9_, &switchNr_, &switchSym_, &ok_, &backspace_}) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
    input_.ApplySkinStyle();
}

void CVeskInputPopup::OnSwitchT9() {
    SetT9(!t9On_);
}

void CVeskInputPopup::OnSwitchNr() {
    // A second tap on the same switch returns to letters, while a tap from symbols goes straight
    // to numbers: mode 1 gives 0, modes 0 and 2 give 1.
    SetKeyboardMode(keyboardMode_ == 1 ? 0 : 1);
}

void CVeskInputPopup::OnSwitchSym() {
    SetKeyboardMode(keyboardMode_ == 2 ? 0 : 2);
}

void CVeskInputPopup::OnOkButton() {
    OnOK();
}

void CVeskInputPopup::OnBackspace() {
    std::wstring text(input_.GetText());
    // pop_back on an empty string is undefined, so an empty text is passed on unchanged.
    if (!text.empty())
        text.pop_back();
    SetInputText(text);
}

void CVeskInputPopup::SetT9(bool on) {
    t9On_ = on;
    // The flag is kept even when nothing can be switched yet. In number or symbol mode the ABC
    // keyboard has to stay visible, and SetKeyboardMode reads the flag when it returns to letters.
    if (m_hWnd == nullptr || keyboardMode_ != 0)
        return;
    t9_.ShowWindow(on ? SW_SHOW : SW_HIDE);
    abc_.ShowWindow(on ? SW_HIDE : SW_SHOW);
    // With T9 on, the button carries the ABC pictures, so it shows the keyboard a tap leads to.
    switchT9_.SetBackground(on ? backNormalAbc_ : backNormal_, -1);
    switchT9_.SetBackground(on ? backPressedAbc_ : backPressed_, CSkinButton::kPressed);
}

void CVeskInputPopup::SetKeyboardMode(int mode) {
    keyboardMode_ = mode;
    if (m_hWnd == nullptr)
        return;
    if (mode == 0) {
        // The ABC keyboard may still hold the number or symbol pad. It is set back to letters even
        // while T9 is the visible one, so that a later SetT9(false) only has to show it.
        abc_.SelectPad(CAbcKeyboardWnd::kHorizontal, CAbcKeyboardWnd::kLetters, true);
        t9_.ShowWindow(t9On_ ? SW_SHOW : SW_HIDE);
        abc_.ShowWindow(t9On_ ? SW_HIDE : SW_SHOW);
        switchSym_.SetWindowText(symbolsText_.c_str());
        switchNr_.SetWindowText(numbersText_.c_str());
        return;
    }
    // Numbers and symbols are on the ABC keyboard alone; each switch leads back to letters.
    abc_.SelectPad(CAbcKeyboardWnd::kHorizontal,
                   mode == 1 ? CAbcKeyboardWnd::kNumbers : CAbcKeyboardWnd::kSymbols, true);
    switchSym_.SetWindowText((mode == 1 ? symbolsText_ : lettersText_).c_str());
    switchNr_.SetWindowText((mode == 1 ? lettersText_ : numbersText_).c_str());
    t9_.ShowWindow(SW_HIDE);
    abc_.ShowWindow(SW_SHOW);
}

std::wstring CVeskInputPopup::GetText() {
    return text_;
}

void CVeskInputPopup::SetText(const std::wstring& text) {
    SetInputText(text);
}

void CVeskInputPopup::SetInputText(const std::wstring& text) {
    input_.SetText(text);
    if (m_hWnd != nullptr) {
        // EnableOk reads the field, so it must follow the SetText above.
        EnableOk();
        // The field is drawn by Paint into the popup's own DC, so it is the popup that has to be
        // invalidated, and only over the field's rectangle.
        const RECT& rect = input_.GetRect();
        ::InvalidateRect(m_hWnd, &rect, true);
    }
    text_ = text;
}

void CVeskInputPopup::EnableOk() {
    // A text preset before the controls exist skips this step; the WM_SHOWWINDOW handler makes up
    // for it.
    if (ok_.m_hWnd != nullptr)
        ok_.EnableWindow(!input_.GetText().IsEmpty());
}

void CVeskInputPopup::Paint(HDC dc) {
    input_.Draw(dc);
    CVeskPopup::Paint(dc);
}

bool CVeskInputPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CHAR:
        // The keyboards send backspace as a character too.
        if (wParam == VK_BACK)
            OnBackspace();
        else if (wParam >= L' ')
            SetInputText(std::wstring(input_.GetText()) + static_cast<wchar_t>(wParam));
        *result = 0;
        return true;
    case WM_SHOWWINDOW:
        CVeskPopup::OnWndMsg(message, wParam, lParam, result);
        if (wParam != 0) {
            // Re-applies state that was set while there was no window: SetT9 handles the switch's
            // pictures in letter mode, SetKeyboardMode then settles the pad, the captions and the
            // visible keyboard.
            SetT9(t9On_);
            SetKeyboardMode(keyboardMode_);
            EnableOk();
        }
        return true;
    default:
        return CVeskPopup::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CVeskInputPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kSwitchT9Id:
        OnSwitchT9();
        return true;
    case kSwitchNrId:
        OnSwitchNr();
        return true;
    case kSwitchSymId:
        OnSwitchSym();
        return true;
    case kOkId:
        OnOkButton();
        return true;
    case kBackspaceId:
        OnBackspace();
        return true;
    default:
        return CVeskPopup::OnCommand(wParam, lParam);
    }
}
