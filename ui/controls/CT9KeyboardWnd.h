#pragma once
// The phone-style on-screen keyboard: nine letter keys whose groups of characters repeated
// taps cycle through (multi-tap), and a numbers pad. The pending character is shown in the
// state button, which the keyboard creates in its own parent, and is delivered (WM_CHAR to
// the parent) when another letter key is tapped or when a 700 ms pause ends the cycle.
//
// Call order: LoadLayout, Create, SelectPad, SetTargetWindow, SetPosition(x, y, true).

#include "ui/controls/CKeyGridWnd.h"
#include "ui/controls/CT9StateButton.h"

#include <string>

class CT9KeyboardWnd : public CKeyGridWnd {
public:
    enum Orientation { kVertical = 10, kHorizontal = 20 };
    enum Pad { kLetters = 10, kNumbers = 20 };
    // The multi-tap timer shares the press timer's id: a press replaces it, a release
    // stops it.
    static constexpr UINT_PTR kMultiTapTimer = kPressTimer;
    static constexpr UINT kMultiTapTimeout = 700; // ms

    CT9KeyboardWnd();

    // A hidden child window ("T9_Keyboard") and, in the same parent with id + 1, the hidden
    // state button.
    bool Create(CWnd* parent, UINT id);
    // The window whose text selection SWITCH and NULL confirm.
    void SetTargetWindow(HWND target) { target_ = target; }
    // Reads the skin's keyboard layout file; missing keys keep the defaults.
    void LoadLayout();
    // Orientation 0 keeps the current one.
    void SelectPad(int orientation, int pad, bool redraw);

    int GetOrientation() const { return orientation_; }
    int GetPad() const { return pad_; }
    CT9StateButton& GetStateButton() { return stateButton_; }
    // The letter key whose character is pending, (-1, -1) when none.
    int GetLastColumn() const { return lastColumn_; }
    int GetLastRow() const { return lastRow_; }

protected:
    void OnKeyPressed(int column, int row) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Arrangement {
        int columns;
        int rows;
        std::wstring normal;
        std::wstring pressed;
    };
    static int ArrangementIndex(int orientation, int pad);
    void BuildKeyCells(int index);
    const std::wstring& Cell(int column, int row) const;
    void SendToParent(wchar_t character);
    // Collapses the target's selection to its end.
    void ConfirmSelection();
    void HideState();
    void OnMultiTapTimer();

    HWND target_ = nullptr;
    int orientation_ = kVertical;
    int pad_ = kLetters;
    int lastColumn_ = -1;
    int lastRow_ = -1;
    int letterIndex_ = 0;
    std::wstring currentKeyText_;
    CT9StateButton stateButton_;
    int columns_ = -1;
    int rows_ = -1;
    // Vertical letters, vertical numbers, horizontal letters, horizontal numbers.
    Arrangement arrangements_[4];
    RECT stateRect_{5, 134, 193, 154};
    RECT stateRectLandscape_{7, 121, 216, 141};
    std::wstring keyTexts_[9];
};
