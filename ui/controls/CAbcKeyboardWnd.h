#pragma once
// The on-screen keyboard with one key per character: letters, numbers and symbols pads in
// a vertical (portrait) and a horizontal (landscape) arrangement, each drawn by a pair of
// skin bitmaps. A released key switches the pad or sends its character as WM_CHAR to the
// target window. The vertical pads carry their own switch and backspace keys; on the
// horizontal ones the owner switches pads through SelectPad.
//
// Call order: LoadLayout, Create, SelectPad, SetTargetWindow, SetPosition(x, y, true).

#include "ui/controls/CKeyGridWnd.h"

#include <string>

class CAbcKeyboardWnd : public CKeyGridWnd {
public:
    enum Orientation { kVertical = 10, kHorizontal = 20 };
    enum Pad { kLetters = 10, kNumbers = 20, kSymbols = 30 };
    // Codes of the special keys; backspace (8) and space (32) are sent like any character.
    static constexpr wchar_t kToLetters = 133;
    static constexpr wchar_t kToNumbers = 134;
    static constexpr wchar_t kToSymbols = 135;

    CAbcKeyboardWnd();

    // A hidden child window ("ABC_Keyboard").
    bool Create(CWnd* parent, UINT id);
    void SetTargetWindow(HWND target) { target_ = target; }
    // Reads the skin's keyboard layout file; missing keys keep the defaults.
    void LoadLayout();
    // Orientation 0 keeps the current one. Picks the arrangement's bitmaps and grid,
    // rebuilds the key cells and, with redraw, moves, sizes and repaints the window.
    void SelectPad(int orientation, int pad, bool redraw);

    int GetOrientation() const { return orientation_; }
    int GetPad() const { return pad_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }

protected:
    void OnKeyPressed(int column, int row) override;

private:
    struct Arrangement {
        int columns;
        int rows;
        std::wstring normal;
        std::wstring pressed;
    };
    // Index of the arrangement, -1 for an unknown combination.
    static int ArrangementIndex(int orientation, int pad);
    void BuildKeyCells(int index);

    HWND target_ = nullptr;
    int orientation_ = kVertical;
    int pad_ = kLetters;
    int columns_ = -1;
    int rows_ = -1;
    // Vertical letters, numbers, symbols, then horizontal letters, numbers, symbols.
    Arrangement arrangements_[6];
    std::wstring letters_;
    std::wstring numbers_;
    std::wstring symbols_;
};
