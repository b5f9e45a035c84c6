#include "tests/support/ui/controls/KeyboardSkin.h"

#include "tests/support/ui/controls/KeyboardPicture.h"
#include "ui/controls/CAbcKeyboardWnd.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CT9KeyboardWnd.h"

namespace test_support {

namespace {

struct Pictures {
    bool t9;
    int orientation;
    int pad;
    const wchar_t* normal;
    const wchar_t* pressed;
};

// The keyboards' default bitmap names; the T9 numbers pads, whose grids differ from the
// ABC ones, get pictures of their own (named in the layout file).
const Pictures kPictures[] = {
    {false, 10, 10, L"highletters.bmp", L"highletterspressed.bmp"},
    {false, 10, 20, L"highnumbers.bmp", L"highnumberspressed.bmp"},
    {false, 10, 30, L"highsymbols.bmp", L"highsymbolspressed.bmp"},
    {false, 20, 10, L"crossletters.bmp", L"crossletterspressed.bmp"},
    {false, 20, 20, L"crossnumbers.bmp", L"crossnumberspressed.bmp"},
    {false, 20, 30, L"crosssymbols.bmp", L"crosssymbolspressed.bmp"},
    {true, 10, 10, L"t9highletters.bmp", L"t9highletterspressed.bmp"},
    {true, 20, 10, L"t9crossletters.bmp", L"t9crossletterspressed.bmp"},
    {true, 10, 20, L"t9highnumbers.bmp", L"t9highnumberspressed.bmp"},
    {true, 20, 20, L"t9crossnumbers.bmp", L"t9crossnumberspressed.bmp"},
};

} // namespace

KeyboardSkin::KeyboardSkin() : skin_(kSkins, kName) {
    layout_.Set(L"Bitmaps", L"T9NumberVertical", L"t9highnumbers.bmp")
        .Set(L"Bitmaps", L"T9NumberVerticalPressed", L"t9highnumberspressed.bmp")
        .Set(L"Bitmaps", L"T9NumberHorizontal", L"t9crossnumbers.bmp")
        .Set(L"Bitmaps", L"T9NumberHorizontalPressed", L"t9crossnumberspressed.bmp");
}

KeyboardSkin::~KeyboardSkin() {
    CKeyGridWnd::SetSkinStyle(nullptr);
    CSkinButton::SetSkinStyle(nullptr);
}

void KeyboardSkin::Write(const DeviceFiles& root, int keyWidth, int keyHeight) {
    skin_.Write(root);
    layout_.WriteTo(root, LayoutPath());
    style_.Load(kSkins, kName);
    CKeyGridWnd::SetSkinStyle(&style_);
    CSkinButton::SetSkinStyle(&style_);
    // Keyboards without windows give the cells of each arrangement.
    CAbcKeyboardWnd abc;
    abc.LoadLayout();
    CT9KeyboardWnd t9;
    t9.LoadLayout();
    for (const Pictures& p : kPictures) {
        CKeyGridWnd& keyboard = p.t9 ? static_cast<CKeyGridWnd&>(t9) : abc;
        if (p.t9)
            t9.SelectPad(p.orientation, p.pad, false);
        else
            abc.SelectPad(p.orientation, p.pad, false);
        const CKeyGridWnd::KeyCells& cells = keyboard.GetKeyCells();
        if (cells.empty() || cells[0].empty())
            continue;
        skin_.AddBitmap(p.normal, KeyboardPicture(cells, keyWidth, keyHeight, false), false);
        skin_.AddBitmap(p.pressed, KeyboardPicture(cells, keyWidth, keyHeight, true), false);
    }
    skin_.Write(root);
    style_.Load(kSkins, kName);
}

} // namespace test_support
