#pragma once
// The full-screen popup in which the driver types a free text (a name) on the on-screen
// keyboards and confirms it with "Ok", which is enabled only while the text is not empty.
// The caller presets the text with SetText and reads it with GetText after IDOK. The
// title bar's "mainmenu" button is hidden.

#include "ui/controls/CAbcKeyboardWnd.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CT9KeyboardWnd.h"
#include "ui/dialogs/CVeskPopup.h"

#include <string>

class CVeskInputPopup : public CVeskPopup {
public:
    static constexpr UINT kSwitchT9Id = 1701;
    static constexpr UINT kSwitchNrId = 1702;
    static constexpr UINT kSwitchSymId = 1703;
    static constexpr UINT kOkId = 1704;
    static constexpr UINT kBackspaceId = 1705;
    static constexpr UINT kAbcKeyboardId = 83654;
    static constexpr UINT kT9KeyboardId = 83655;
    static constexpr UINT kLettersText = 746;
    static constexpr UINT kSymbolsText = 747;
    static constexpr UINT kNumbersText = 748;
    static constexpr UINT kOkText = 97;
    static constexpr const wchar_t* kLayout = L"VeskInputPopuplt.ini";

    explicit CVeskInputPopup(CWnd* parent);

    void ApplyColors() override;
    void ApplyLayout() override;
    void CreateControls() override;

    virtual void OnSwitchT9();
    virtual void OnSwitchNr();
    virtual void OnSwitchSym();
    virtual void OnOkButton();
    virtual void OnBackspace();
    virtual void SetT9(bool on);
    // 0 letters, 1 numbers, 2 symbols.
    virtual void SetKeyboardMode(int mode);
    virtual std::wstring GetText();
    virtual void SetText(const std::wstring& text);
    // Shows the text; with the window, "Ok" is enabled exactly when it is not empty.
    virtual void SetInputText(const std::wstring& text);

    int KeyboardMode() const { return keyboardMode_; }
    bool IsT9() const { return t9On_; }
    CLinkedButton& OkButton() { return ok_; }
    CLinkedButton& BackspaceButton() { return backspace_; }
    CLinkedButton& SwitchSymButton() { return switchSym_; }
    CSkinStatic& Input() { return input_; }
    CAbcKeyboardWnd& AbcKeyboard() { return abc_; }
    CT9KeyboardWnd& T9Keyboard() { return t9_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    void EnableOk();

    std::wstring text_;
    int keyboardMode_ = 0;
    bool t9On_ = false;
    CLinkedButton switchT9_{L"SwitchT9"};
    CLinkedButton switchNr_{L"SwitchNr"};
    CLinkedButton switchSym_{L"SwitchSym"};
    CLinkedButton backspace_{L"Backspace"};
    CLinkedButton ok_{L"Ok"};
    CSkinStatic input_{L"Input"};
    CT9KeyboardWnd t9_;
    CAbcKeyboardWnd abc_;
    std::wstring backNormal_, backPressed_, backNormalAbc_, backPressedAbc_;
    std::wstring lettersText_, symbolsText_, numbersText_, okText_;
};
