/*
 * Tests a skinned edit field by sending it characters and watching what its parent receives.
 * Changes are announced by a posted message and Return by a sent one, so PumpMessages decides when
 * a change becomes visible to the parent. The Parent class notes the field's text at that moment,
 * which shows whether the edit came before the notice. The last test checks the skin colours, both
 * through the parent's colour message and on the screen.
 */
#include "ui/controls/CSkinEdit.h"

#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

namespace {

using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";

// Records what reaches its command handler, and the field's text when WM_USER+2 arrives.
class Parent : public test_support::RecordingParent {
public:
    std::vector<WORD> commands;
    std::vector<CString> textsOnChange;
    // Stays null until SetUp has created the field, so earlier messages record no text.
    CWnd* field = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(HIWORD(wParam));
        return true;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CSkinEdit::kTextChanged && field != nullptr) {
            CString text;
            field->GetWindowText(text);
            textsOnChange.push_back(text);
        }
        // The base class still gets each message; its record is what Of() searches.
        return RecordingParent::WindowProc(message, wParam, lParam);
    }
};

// Dispatches what is queued and returns when the queue is empty, without waiting. Nothing is
// translated, so key messages would not turn into characters here; the tests send WM_CHAR
// directly.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

class CSkinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSkin skin(kSkins, L"Day");
        skin.Style()
            .Set(L"EDITBOX", L"Text", L"0000FF")
            .Set(L"EDITBOX", L"Surface", L"FFFF00")
            .Set(L"EDITBOX", L"Alpha", L"1.0")
            .Set(L"FONT", L"Normal_SIZE", 11);
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinEdit::SetSkinStyle(&style);
        ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{10, 10, 110, 30}, &parent, 7));
        edit.ApplySkinStyle();
        parent.field = &edit;
        parent.messages.clear();
    }
    void TearDown() override {
        // Notices still in the queue are delivered while the field and its parent exist.
        PumpMessages();
        CSkinEdit::SetSkinStyle(nullptr);
    }

    CString Text() const {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    TempDeviceRoot root;
    CSkinStyle style;
    Parent parent;
    // Declared after its parent and therefore destroyed before it.
    CSkinEdit edit;
};

TEST_F(CSkinEditTest, ALetterIsInsertedBeforeTheParentIsTold) {
    edit.SendMessage(WM_CHAR, L'a');
    EXPECT_EQ(Text(), L"a");
    EXPECT_TRUE(parent.Of(CSkinEdit::kTextChanged).empty()); // posted, not sent
    PumpMessages();
    ASSERT_EQ(parent.Of(CSkinEdit::kTextChanged).size(), 1u);
    EXPECT_EQ(parent.Of(CSkinEdit::kTextChanged)[0].wParam, 0u);
    EXPECT_EQ(parent.Of(CSkinEdit::kTextChanged)[0].lParam, 0);
    edit.SendMessage(WM_CHAR, L'b');
    edit.SendMessage(WM_CHAR, VK_BACK);
    PumpMessages();
    // The first "a" belongs to the first pump. The notices for "b" and for the backspace both wait
    // until the second pump, when the text is "a" again, so "ab" is never seen.
    EXPECT_EQ(parent.textsOnChange, (std::vector<CString>{L"a", L"a", L"a"}));
    EXPECT_EQ(Text(), L"a");
}

TEST_F(CSkinEditTest, ReturnIsSentToTheParentAndNeverEntered) {
    edit.SendMessage(WM_CHAR, L'x');
    PumpMessages();
    parent.messages.clear();
    edit.SendMessage(WM_CHAR, VK_RETURN);
    EXPECT_EQ(parent.Of(CSkinEdit::kReturnPressed).size(), 1u); // sent: already there
    PumpMessages();
    EXPECT_TRUE(parent.Of(CSkinEdit::kTextChanged).empty());
    EXPECT_EQ(Text(), L"x");
}

TEST_F(CSkinEditTest, FocusNotificationsStayWithTheFieldAndChangesReachTheParent) {
    // Gaining and losing the focus would normally give two more commands. The list must hold the
    // change alone.
    edit.SetFocus();
    parent.SetFocus();
    edit.SendMessage(WM_CHAR, L'q');
    EXPECT_EQ(parent.commands, (std::vector<WORD>{EN_CHANGE}));
}

TEST_F(CSkinEditTest, ItsColoursComeFromTheEditBoxRecord) {
    // Skin colours are written blue first: 0000FF is red, and the surface FFFF00 is RGB(0, 255,
    // 255).
    EXPECT_EQ(edit.GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(edit.GetBackColor(), RGB(0, 255, 255));
    EXPECT_FALSE(edit.IsTransparent());
    test_support::DibSurface surface(4, 4, test_support::DibSurface::Format::Rgb32);
    // The parent hands the request back to the field, which sets the colours of the DC and returns
    // the brush for the background.
    const LRESULT brush =
        parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(surface.Dc()),
                           reinterpret_cast<LPARAM>(edit.GetSafeHwnd()));
    ASSERT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(surface.Dc()), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(surface.Dc()), RGB(0, 255, 255));
    RECT all{0, 0, 4, 4};
    FillRect(surface.Dc(), &all, reinterpret_cast<HBRUSH>(brush));
    EXPECT_EQ(surface.Pixel(1, 1), RGB(0, 255, 255));

    // Painted, the field shows its surface and its text in the record's colours.
    edit.SendMessage(WM_CHAR, L'W');
    edit.UpdateWindow();
    HDC screen = GetDC(nullptr);
    // The field covers x 10 to 109 and y 10 to 29, so this point is just inside the lower right
    // corner, far from the letter.
    EXPECT_EQ(GetPixel(screen, 108, 28) & 0xF8FCF8, RGB(0, 255, 255) & 0xF8FCF8);
    int red = 0;
    // Counts text-coloured pixels in the first 20 columns, where the letter stands. Only a minimum
    // is asked for, so the exact glyph shape does not matter.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            red += (GetPixel(screen, x, y) & 0xF8FCF8) == (RGB(255, 0, 0) & 0xF8FCF8) ? 1 : 0;
    ReleaseDC(nullptr, screen);
    EXPECT_GT(red, 5);
}

} // namespace
