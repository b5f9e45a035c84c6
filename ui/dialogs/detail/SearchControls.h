#pragma once
// The controls the search popups share: the three-line result list, the input line, the
// keyboard switches and the ABC and T9 keyboards that type into the popup, with the
// switching between letters (ABC or T9), numbers and symbols.

#include "ui/controls/CAbcKeyboardWnd.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CT9KeyboardWnd.h"

#include <string>

class CBaseDialog;

struct SearchControls {
    static constexpr UINT kListCenterId = 1701;
    static constexpr UINT kListUpId = 1702;
    static constexpr UINT kListDownId = 1703;
    static constexpr UINT kBackId = 1704;
    static constexpr UINT kSwitchT9Id = 1705;
    static constexpr UINT kSwitchNrId = 1706;
    static constexpr UINT kSwitchSymId = 1707;
    static constexpr UINT kShowListId = 1708;
    static constexpr UINT kBackspaceId = 1709;
    static constexpr UINT kAbcKeyboardId = 83654;
    static constexpr UINT kT9KeyboardId = 83655;
    static constexpr UINT kLettersText = 746;
    static constexpr UINT kSymbolsText = 747;
    static constexpr UINT kNumbersText = 748;
    static constexpr UINT kShowListText = 745;

    // The language texts of the switches.
    void LoadTexts(const CBaseDialog& owner);
    // The buttons, then the keyboards (T9 first when asked), typing into the owner.
    void Create(CBaseDialog& owner, bool t9First);
    void ReadLayout(const std::wstring& path);
    void ApplySkinStyle();
    void Draw(HDC dc);
    void SetT9(bool on);
    void SetKeyboardMode(int mode);
    bool WindowExists() const { return listCenter.m_hWnd != nullptr; }

    CSkinStatic listTop{L"ListTop"};
    CLinkedButton listCenter{L"ListCenter"};
    CSkinStatic listBottom{L"ListBottom"};
    CLinkedButton listUp{L"ListUp"};
    CLinkedButton listDown{L"ListDown"};
    CLinkedButton back{L"Back"};
    CLinkedButton switchT9{L"SwitchT9"};
    CLinkedButton switchNr{L"SwitchNr"};
    CLinkedButton switchSym{L"SwitchSym"};
    CLinkedButton showList{L"ShowList"};
    CLinkedButton backspace{L"Backspace"};
    CSkinStatic input{L"Input"};
    CT9KeyboardWnd t9;
    CAbcKeyboardWnd abc;
    std::wstring backNormal, backPressed, backNormalAbc, backPressedAbc;
    std::wstring lettersText, symbolsText, numbersText, showListText;
    int keyboardMode = 0;
    bool t9On = false;
};
