#include "ui/controls/CAbcKeyboardWnd.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/KeyboardSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kKey = 10; // pixels a side of every key

class CAbcKeyboardWndTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFakeTickCount(1000); }
    void TearDown() override { platform::UseRealTickCount(); }

    // Writes the skin and makes the keyboard in the popup's calling order.
    void Make(int orientation = CAbcKeyboardWnd::kVertical, int pad = CAbcKeyboardWnd::kLetters) {
        skin.Write(root, kKey, kKey);
        keyboard = std::make_unique<CAbcKeyboardWnd>();
        keyboard->LoadLayout();
        ASSERT_TRUE(keyboard->Create(&parent, 40));
        keyboard->SelectPad(orientation, pad, false);
        keyboard->SetTargetWindow(target.GetSafeHwnd());
        keyboard->SetPosition(0, 100, true);
        keyboard->ShowWindow(SW_SHOW);
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // A tap on the centre of the key, through the message queue.
    void Tap(int column, int row) {
        const LPARAM at =
            static_cast<LPARAM>((column * kKey + kKey / 2) | (row * kKey + kKey / 2) << 16);
        PostMessageW(keyboard->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(keyboard->GetSafeHwnd(), WM_LBUTTONUP, 0, at);
        Pump();
    }
    std::wstring Typed() const {
        std::wstring typed;
        for (const auto& m : target.Of(WM_CHAR))
            typed += static_cast<wchar_t>(m.wParam);
        return typed;
    }

    TempDeviceRoot root;
    test_support::KeyboardSkin skin;
    test_support::RecordingParent parent;
    test_support::RecordingParent target;
    std::unique_ptr<CAbcKeyboardWnd> keyboard;
};

TEST_F(CAbcKeyboardWndTest, CreatesAHiddenChildOfItsOwnClass) {
    skin.Write(root, kKey, kKey);
    CAbcKeyboardWnd first;
    ASSERT_TRUE(first.Create(&parent, 40));
    CAbcKeyboardWnd second;
    ASSERT_TRUE(second.Create(&parent, 41));
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_EQ(first.GetStyle() & WS_CHILD, static_cast<DWORD>(WS_CHILD));
    CString name;
    first.GetWindowText(name);
    EXPECT_EQ(name, L"ABC_Keyboard");
    EXPECT_EQ(first.GetParent(), &parent);
}

TEST_F(CAbcKeyboardWndTest, TheDefaultLayoutFillsTheSixArrangements) {
    struct Case {
        int orientation;
        int pad;
        std::vector<std::wstring> rows; // the cells of each row, one character each, '.' empty
    };
    const Case cases[] = {
        {10,
         10,
         {L"BCDEFG", L"HIJKLM", L"NOPQRS", L"TUVWXY",
          L"Z"
          L"A \x86\x87\b"}},
        {10,
         20,
         {L"234", L"567", L"890",
          L"\x85"
          L"1\b"}},
        {10, 30, {L"ÄÁÀÅÃÂ", L"ÆÇÉÈËÊ", L"ÌÍÎÏÖÒ", L"ÓÔÕØÑß", L"ÜÙÚÛÝ\x85"}},
        // The horizontal default grids are smaller than their filled positions: the
        // positions outside are dropped, the cells without a position stay empty.
        {20, 10, {L"BCDEFG", L"KLMNOP", L"TUVWXY", L"......", L"......"}},
        {20, 20, {L"2345", L"7890", L"...."}},
        {20, 30, {L"ÄÁÀÅÃÂ", L"ËÊÌÍÎÏ", L"ÕØÑßÜÙ", L"......", L"......"}},
    };
    Make();
    for (const Case& c : cases) {
        keyboard->SelectPad(c.orientation, c.pad, false);
        const auto& cells = keyboard->GetKeyCells();
        ASSERT_EQ(cells.size(), c.rows.size()) << c.orientation << "/" << c.pad;
        for (size_t r = 0; r < cells.size(); ++r) {
            std::wstring row;
            for (const std::wstring& cell : cells[r])
                row += cell.empty() ? L"." : cell;
            EXPECT_EQ(row, c.rows[r]) << c.orientation << "/" << c.pad << " row " << r;
        }
        EXPECT_NE(keyboard->GetNormalBitmap(), nullptr) << c.orientation << "/" << c.pad;
    }
}

TEST_F(CAbcKeyboardWndTest, PadZeroOrientationKeepsTheOrientationAndShowsTheNumbers) {
    Make(CAbcKeyboardWnd::kHorizontal, CAbcKeyboardWnd::kLetters);
    keyboard->SelectPad(0, CAbcKeyboardWnd::kNumbers, true);
    EXPECT_EQ(keyboard->GetOrientation(), CAbcKeyboardWnd::kHorizontal);
    EXPECT_EQ(keyboard->GetPad(), CAbcKeyboardWnd::kNumbers);
    EXPECT_EQ(keyboard->GetColumns(), 4);
    EXPECT_EQ(keyboard->GetRows(), 3);
    EXPECT_EQ(keyboard->GetNormalBitmap(), skin.Style().GetBitmap(L"crossnumbers.bmp"));
    // Moved to its place and sized to the numbers picture.
    RECT rect{};
    GetWindowRect(keyboard->GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right - rect.left, 4 * kKey);
    EXPECT_EQ(rect.bottom - rect.top, 3 * kKey);
    Tap(0, 1);
    EXPECT_EQ(Typed(), L"7");
}

TEST_F(CAbcKeyboardWndTest, VerticalLettersSwitchToNumbersAndSendBackspace) {
    Make();
    Tap(0, 0);
    Tap(2, 4); // space
    Tap(5, 4); // backspace, sent like any character
    EXPECT_EQ(Typed(), L"B \b");
    Tap(3, 4);
    EXPECT_EQ(keyboard->GetPad(), CAbcKeyboardWnd::kNumbers);
    EXPECT_EQ(keyboard->GetOrientation(), CAbcKeyboardWnd::kVertical);
    EXPECT_EQ(keyboard->GetNormalBitmap(), skin.Style().GetBitmap(L"highnumbers.bmp"));
    Tap(1, 3);
    Tap(0, 3); // back to the letters
    EXPECT_EQ(keyboard->GetPad(), CAbcKeyboardWnd::kLetters);
    Tap(4, 4); // to the symbols
    Tap(1, 0);
    EXPECT_EQ(Typed(), L"B \b1Á");
}

TEST_F(CAbcKeyboardWndTest, ALayoutWithoutKeysTypesTheDefaultsAndLargerGridsHaveEmptyKeys) {
    skin.Layout()
        .Set(L"Dimension", L"ColumnsVertikalLetter", 7)
        .Set(L"Dimension", L"RowsVertikalLetter", 6);
    Make();
    EXPECT_EQ(keyboard->GetColumns(), 7);
    EXPECT_EQ(keyboard->GetKeyCells().size(), 6u);
    Tap(0, 0);
    EXPECT_EQ(Typed(), L"B");
    Tap(6, 0); // beyond the filled positions
    Tap(3, 5);
    EXPECT_EQ(Typed(), L"B");
    EXPECT_EQ(keyboard->GetPad(), CAbcKeyboardWnd::kLetters);
}

TEST_F(CAbcKeyboardWndTest, TextsShorterThanTheirPositionsLeaveTheRestEmpty) {
    skin.Layout().Set(L"Keys", L"Letters", L"XY").Set(L"Keys", L"Numbers", L"");
    Make();
    Tap(0, 0);
    Tap(1, 0);
    Tap(2, 0);
    EXPECT_EQ(Typed(), L"XY");
    Tap(3, 4);
    Tap(1, 3); // N9 of an empty text
    Tap(2, 3);
    EXPECT_EQ(Typed(), L"XY\b");
}

TEST_F(CAbcKeyboardWndTest, OnlyABareLayoutFileNameOfTheSkinIsRead) {
    struct Case {
        const wchar_t* name;     // [SKIN] KEYBOARDLAYOUTINI
        const wchar_t* written;  // where a layout with the letters "QRS" is put
        const wchar_t* firstKey; // what the top-left key types
    };
    const std::wstring folder = std::wstring(test_support::KeyboardSkin::kSkins) + L"\\Keys\\";
    const Case cases[] = {
        {L"mine.ini", L"mine.ini", L"Q"},
        {L"..\\Other\\mine.ini", L"..\\Other\\mine.ini", L"B"},
        {L"sub\\mine.ini", L"sub\\mine.ini", L"B"},
        {L"sub/mine.ini", L"sub\\mine.ini", L"B"},
        {L"\\Storage Card\\mine.ini", L"..\\..\\mine.ini", L"B"},
        {L"C:mine.ini", L"mine.ini", L"B"},
    };
    for (const Case& c : cases) {
        TempDeviceRoot caseRoot;
        test_support::KeyboardSkin caseSkin;
        caseSkin.Skin().Style().Set(L"SKIN", L"KEYBOARDLAYOUTINI", c.name);
        caseSkin.Write(caseRoot, kKey, kKey);
        IniTextWriter layout;
        layout.Set(L"Keys", L"Letters", L"QRS");
        layout.WriteTo(caseRoot, folder + c.written);
        CAbcKeyboardWnd abc;
        abc.LoadLayout();
        abc.SelectPad(CAbcKeyboardWnd::kVertical, CAbcKeyboardWnd::kLetters, false);
        EXPECT_EQ(abc.GetKeyCells()[0][0], c.firstKey) << c.name;
    }
}

} // namespace
