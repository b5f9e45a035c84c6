/*
 * Builds the search popups' shared controls, reads their layout and switches between the
 * keyboards. LoadTexts comes before Create, which uses the texts as captions, and ReadLayout
 * before SetT9, which uses the images it reads. The members keyboardMode and t9On together decide
 * which keyboard shows: T9 appears only in mode 0 with t9On set, and the ABC keyboard in every
 * other case. Both are recorded even while no windows exist.
 */
#include "ui/dialogs/detail/SearchControls.h"

#include "framework/config/CProfileManager.h"
#include "ui/dialogs/CBaseDialog.h"

#include <initializer_list>

void SearchControls::LoadTexts(const CBaseDialog& owner) {
    lettersText = owner.LoadText(kLettersText);
    symbolsText = owner.LoadText(kSymbolsText);
    numbersText = owner.LoadText(kNumbersText);
    showListText = owner.LoadText(kShowListText);
}

void SearchControls::Create(CBaseDialog& owner, bool t9First) {
    // A placeholder only; the layout is read separately in ReadLayout.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    listCenter.Create(L"", style, provisional, &owner, kListCenterId);
    listUp.Create(L"", style, provisional, &owner, kListUpId);
    listDown.Create(L"", style, provisional, &owner, kListDownId);
    back.Create(L"", style, provisional, &owner, kBackId);
    switchT9.Create(L"", style, provisional, &owner, kSwitchT9Id);
    switchNr.Create(numbersText.c_str(), style, provisional, &owner, kSwitchNrId);
    switchSym.Create(symbolsText.c_str(), style, provisional, &owner, kSwitchSymId);
    showList.Create(showListText.c_str(), style, provisional, &owner, kShowListId);
    backspace.Create(L"", style, provisional, &owner, kBackspaceId);
    auto makeAbc = [&] {
        abc.LoadLayout();
        abc.Create(&owner, kAbcKeyboardId);
        abc.SelectPad(20, 10, false);
        // The handle is taken here, so the owner's window must exist before Create is called.
        abc.SetTargetWindow(owner.m_hWnd);
    };
    auto makeT9 = [&] {
        t9.LoadLayout();
        t9.Create(&owner, kT9KeyboardId);
        t9.SelectPad(20, 10, false);
        t9.SetTargetWindow(owner.m_hWnd);
    };
    if (t9First) {
        makeT9();
        makeAbc();
    } else {
        makeAbc();
        makeT9();
    }
}

void SearchControls::ReadLayout(const std::wstring& path) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    const int x = profiles->ReadInt(path, L"keyboard", L"x", 0);
    const int y = profiles->ReadInt(path, L"keyboard", L"y", 0);
    // Both keyboards get the same position, so one takes the other's place when they are switched.
    abc.SetPosition(x, y, true);
    t9.SetPosition(x, y, true);
    // Only kept here; SetT9 puts them on the button. A missing entry leaves an empty string.
    backNormal = profiles->ReadString(path, L"SwitchT9", L"BackNormal", L"");
    backPressed = profiles->ReadString(path, L"SwitchT9", L"BackPressed", L"");
    backNormalAbc = profiles->ReadString(path, L"SwitchT9", L"BackNormal_ABC", L"");
    backPressedAbc = profiles->ReadString(path, L"SwitchT9", L"BackPressed_ABC", L"");
    for (CLinkedButton* button : {&listCenter, &listUp, &listDown, &back, &switchT9, &switchNr,
                                  &switchSym, &showList, &backspace})
        button->ReadLayout(path);
    for (CSkinStatic* text : {&listTop, &listBottom, &input})
        text->ReadLayout(path);
    profiles->CloseFile(path);
}

void SearchControls::ApplySkinStyle() {
    for (CLinkedButton* button : {&listCenter, &listUp, &listDown, &back, &switchT9, &switchNr,
                                  &switchSym, &showList, &backspace}) {
        button->ApplySkinStyle();
        // The buttons are windows and must be told to repaint; the statics below are painted by
        // the owner through Draw.
        button->Invalidate(true);
    }
    for (CSkinStatic* text : {&listTop, &listBottom, &input})
        text->ApplySkinStyle();
}

void SearchControls::Draw(HDC dc) {
    // Create makes no windows for these three, so they appear only when the owner calls this while
    // painting.
    input.Draw(dc);
    listBottom.Draw(dc);
    listTop.Draw(dc);
}

void SearchControls::SetT9(bool on) {
    t9On = on;
    // With numbers or symbols showing, the choice is only remembered; SetKeyboardMode(0) shows the
    // matching keyboard later.
    if (!WindowExists() || keyboardMode != 0)
        return;
    t9.ShowWindow(on ? SW_SHOW : SW_HIDE);
    abc.ShowWindow(on ? SW_HIDE : SW_SHOW);
    // The button pictures the other keyboard: the ABC images while T9 is on, the plain ones while
    // it is off.
    switchT9.SetBackground(on ? backNormalAbc : backNormal, -1);
    switchT9.SetBackground(on ? backPressedAbc : backPressed, CSkinButton::kPressed);
}

void SearchControls::SetKeyboardMode(int mode) {
    // Stored before the window test, so SetT9 sees the mode even if nothing could be switched yet.
    keyboardMode = mode;
    if (!WindowExists())
        return;
    if (mode == 0) {
        abc.SelectPad(20, 10, true);
        t9.ShowWindow(t9On ? SW_SHOW : SW_HIDE);
        abc.ShowWindow(t9On ? SW_HIDE : SW_SHOW);
        switchSym.SetWindowText(symbolsText.c_str());
        switchNr.SetWindowText(numbersText.c_str());
        return;
    }
    // Each switch offers a set that is not showing. Mode 0 offers symbols and numbers, mode 1
    // symbols and letters, and any other mode letters and numbers.
    abc.SelectPad(20, mode == 1 ? 20 : 30, true);
    switchSym.SetWindowText((mode == 1 ? symbolsText : lettersText).c_str());
    switchNr.SetWindowText((mode == 1 ? lettersText : numbersText).c_str());
    // T9 is hidden without touching t9On, so going back to mode 0 restores the user's keyboard.
    t9.ShowWindow(SW_HIDE);
    abc.ShowWindow(SW_SHOW);
}
