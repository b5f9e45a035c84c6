// The base dialog: layout defaults, the hardware keys while it is shown, focus movement
// along the button links, the edit caret, and the list of live dialogs.

#include "ui/dialogs/CBaseDialog.h"

#include "platform/mfc/CEdit.h"
#include "platform/user/CommonControls.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RunModal;

// A dialog with a column of linked buttons b0 (bottom) to b12, each below the next.
class ColumnDialog : public CBaseDialog {
public:
    ColumnDialog(CWnd* parent, std::vector<std::string>* closes = nullptr, std::string name = "")
        : CBaseDialog(parent, kPopupTemplate), closes_(closes), name_(std::move(name)) {
        layoutFile_ = L"columnlt.ini";
        for (int i = 0; i < 13; ++i)
            buttons.push_back(std::make_unique<CLinkedButton>(L"b" + std::to_wstring(i)));
    }
    void CreateControls() override {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this,
                               static_cast<UINT>(100 + i));
            if (i + 1 < buttons.size())
                buttons[i]->SetNeighbour(buttons[i + 1]->GetName(), CLinkedButton::kAbove);
            RegisterButton(buttons[i].get());
        }
        CBaseDialog::CreateControls();
        if (dropUp)
            hotKeys_.erase(L"Up");
        buttons[0]->SetFocus();
    }
    void Close() override {
        if (onClose)
            onClose();
        if (closes_ != nullptr)
            closes_->push_back(name_);
        CBaseDialog::Close();
    }
    // The index of the focused button, -1 for none.
    int Focused() const {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->m_hWnd == ::GetFocus())
                return static_cast<int>(i);
        return -1;
    }

    std::vector<std::unique_ptr<CLinkedButton>> buttons;
    bool dropUp = false;
    std::function<void()> onClose;

private:
    std::vector<std::string>* closes_;
    std::string name_;
};

// The hot keys a window holds as (id, key, modifiers).
std::vector<std::vector<int>> HotKeysOf(HWND window) {
    std::vector<std::vector<int>> out;
    for (const auto& entry : platform::RegisteredHotKeys())
        if (entry.window == window)
            out.push_back(
                {entry.id, static_cast<int>(entry.virtualKey), static_cast<int>(entry.modifiers)});
    return out;
}

bool Holds(HWND window, int id) {
    auto keys = HotKeysOf(window);
    return std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return key[0] == id; });
}

void Press(UINT key) {
    platform::PostKeyMessage(nullptr, true, key);
    platform::PostKeyMessage(nullptr, false, key);
    test_support::PumpMessages();
}

class CBaseDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }
};
RUVATO_THREADED_SUITE(CBaseDialogTest);

TEST_F(CBaseDialogTest, WithoutASizeSectionTheBoxIs240By320Scaled) {
    platform::SetScreenSize(480, 640);
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    RECT window{};
    RunModal(dialog, [&] { GetWindowRect(dialog.m_hWnd, &window); });
    EXPECT_EQ(dialog.GetLayoutRect().left, 0);
    EXPECT_EQ(dialog.GetLayoutRect().top, 0);
    EXPECT_EQ(dialog.GetLayoutRect().right, 480);
    EXPECT_EQ(dialog.GetLayoutRect().bottom, 640);
    EXPECT_EQ(window.right - window.left, 480);
    EXPECT_EQ(window.bottom - window.top, 640);
    EXPECT_TRUE(dialog.IsFramed());
}

TEST_F(CBaseDialogTest, TheDialogTakesTheFramesKeysWhileShownAndHandsThemBack) {
    DialogBed bed;
    HWND frame = bed.Frame()->m_hWnd;
    SendMessageW(frame, WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_TRUE(Holds(frame, 38));
    ColumnDialog dialog(bed.Frame());
    RunModal(dialog, [&] {
        // The frame's fixed 0xBFD9 and its 38 are released; the dialog holds 38 for VK_UP.
        EXPECT_TRUE(HotKeysOf(frame).empty());
        const auto keys = HotKeysOf(dialog.m_hWnd);
        EXPECT_NE(std::find(keys.begin(), keys.end(), std::vector<int>{38, VK_UP, 0}), keys.end());
        EXPECT_FALSE(Holds(dialog.m_hWnd, 0xBFD9));
        EXPECT_NE(std::find(keys.begin(), keys.end(), std::vector<int>{0xC3, 0xC3, MOD_KEYUP}),
                  keys.end());
        Press(VK_UP);
        EXPECT_EQ(dialog.Focused(), 1);
    });
    EXPECT_TRUE(HotKeysOf(dialog.m_hWnd).empty());
    EXPECT_TRUE(Holds(frame, 38));
}

TEST_F(CBaseDialogTest, WithoutUpInTheTableTheFixedKeyStaysAndReachesNothing) {
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    dialog.dropUp = true;
    RunModal(dialog, [&] {
        EXPECT_TRUE(Holds(dialog.m_hWnd, 0xBFD9));
        Press(VK_UP);
        EXPECT_EQ(dialog.Focused(), 0);
    });
}

TEST_F(CBaseDialogTest, AKeyUpHotKeyIsIgnored) {
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    const INT_PTR result = RunModal(dialog, [&] {
        dialog.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(MOD_KEYUP, 0xC3));
        EXPECT_FALSE(dialog.IsModalEnded());
        dialog.SendMessage(WM_HOTKEY, 38, MAKELONG(MOD_KEYUP, 38));
        EXPECT_EQ(dialog.Focused(), 0);
        dialog.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3));
        EXPECT_TRUE(dialog.IsModalEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CBaseDialogTest, FocusSkipsHiddenAndDisabledNeighboursUpToTen) {
    struct Case {
        std::vector<int> hidden;
        std::vector<int> disabled;
        int focused; // after Up from b0
    };
    const Case cases[] = {
        {{}, {}, 1},
        {{1}, {}, 2},                                 // two steps over a hidden neighbour
        {{}, {1}, 2},                                 // and over a disabled one
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 11},    // ten skipped
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, 0}, // eleven: the focus stays
    };
    DialogBed bed;
    for (const Case& c : cases) {
        ColumnDialog dialog(bed.Frame());
        RunModal(dialog, [&] {
            for (int i : c.hidden)
                dialog.buttons[static_cast<std::size_t>(i)]->ShowWindow(SW_HIDE);
            for (int i : c.disabled)
                dialog.buttons[static_cast<std::size_t>(i)]->EnableWindow(false);
            dialog.OnHotKeyUp();
            EXPECT_EQ(dialog.Focused(), c.focused) << "hidden " << c.hidden.size();
        });
    }
}

TEST_F(CBaseDialogTest, RightAtTheEndOfAFocusedEditKeepsTheFocus) {
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    CEdit edit;
    RunModal(dialog, [&] {
        ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 80, 20}, &dialog, 300));
        edit.SetWindowText(L"abc");
        edit.SetFocus();
        edit.SendMessage(EM_SETSEL, 3, 3);
        dialog.OnHotKeyRight();
        EXPECT_EQ(::GetFocus(), edit.m_hWnd);
        EXPECT_EQ(LOWORD(edit.SendMessage(EM_GETSEL, 0, 0)), 3);
        dialog.OnHotKeyLeft();
        EXPECT_EQ(LOWORD(edit.SendMessage(EM_GETSEL, 0, 0)), 2);
        EXPECT_EQ(::GetFocus(), edit.m_hWnd);
        // Without an edit focused the keys move the focus.
        EXPECT_FALSE((dialog.buttons[0]->SetFocus(), dialog.MoveEditCaret(false)));
    });
}

TEST_F(CBaseDialogTest, HintEightClosesTheNewerDialogFirst) {
    DialogBed bed;
    std::vector<std::string> closes;
    ColumnDialog outer(bed.Frame(), &closes, "outer");
    INT_PTR inner = 0;
    const INT_PTR result = RunModal(outer, [&] {
        ColumnDialog dialog(&outer, &closes, "inner");
        inner = RunModal(dialog, [] { CBaseDialog::UpdateAllDialogs(8); });
    });
    EXPECT_EQ(closes, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CBaseDialogTest, AProgramClosedDuringNestedDialogsGoesOnlyAfterTheOutermostLoop) {
    DialogBed bed;
    bed.Frame()->SetStartupComplete();
    const HWND frame = bed.Frame()->m_hWnd;
    ColumnDialog outer(bed.Frame());
    bool frameInInner = false, frameAfterInner = false;
    INT_PTR inner = 0, afterwards = 0;
    const INT_PTR result = RunModal(outer, [&] {
        ColumnDialog dialog(&outer);
        inner = RunModal(dialog, [&] {
            SendMessageW(frame, WM_CLOSE, 0, 0);
            frameInInner = IsWindow(frame) != FALSE;
        });
        frameAfterInner = IsWindow(frame) != FALSE;
        // The caller goes on in its window; a dialog it opens now does not come up.
        ColumnDialog next(&outer);
        afterwards = next.DoModal();
        EXPECT_EQ(next.m_hWnd, nullptr);
    });
    EXPECT_TRUE(frameInInner);
    EXPECT_TRUE(frameAfterInner);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(afterwards, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    // Closed by the close the outermost loop's end posted.
    EXPECT_TRUE(IsWindow(frame));
    test_support::PumpMessages();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(CBaseDialogTest, ADialogWithoutAParentDisablesTheActiveDialogBeneath) {
    DialogBed bed;
    ColumnDialog below(bed.Frame());
    RunModal(below, [&] {
        EXPECT_FALSE(IsWindowEnabled(bed.Frame()->m_hWnd));
        ColumnDialog box(nullptr);
        RunModal(box, [&] {
            EXPECT_FALSE(IsWindowEnabled(below.m_hWnd));
            EXPECT_FALSE(platform::TakesInput(below.buttons[0]->m_hWnd));
            EXPECT_TRUE(platform::TakesInput(box.buttons[0]->m_hWnd));
            // Return clicks a focused button of this dialog only.
            ::SetFocus(below.buttons[0]->m_hWnd);
            EXPECT_EQ(box.GetFocusedButton(), nullptr);
            ::SetFocus(box.buttons[2]->m_hWnd);
            EXPECT_EQ(box.GetFocusedButton(), box.buttons[2].get());
        });
        EXPECT_TRUE(IsWindowEnabled(below.m_hWnd));
    });
    EXPECT_TRUE(IsWindowEnabled(bed.Frame()->m_hWnd));
}

TEST_F(CBaseDialogTest, ADialogNeverShownIsLiveWithoutKeysAndIsLeftAloneByCancels) {
    DialogBed bed;
    std::vector<std::string> closes;
    {
        auto never = std::make_unique<ColumnDialog>(bed.Frame(), &closes, "never");
        ASSERT_EQ(CBaseDialog::LiveDialogs().size(), 1u);
        EXPECT_EQ(CBaseDialog::LiveDialogs()[0], never.get());
        ColumnDialog shown(bed.Frame(), &closes, "shown");
        RunModal(shown, [] { CBaseDialog::CancelAllDialogs(); });
        EXPECT_EQ(closes, std::vector<std::string>{"shown"});
        for (const auto& entry : platform::RegisteredHotKeys())
            EXPECT_NE(entry.window, never->m_hWnd);
        never.reset();
        EXPECT_EQ(CBaseDialog::LiveDialogs().size(), 1u);
    }
    EXPECT_TRUE(CBaseDialog::LiveDialogs().empty());
}

TEST_F(CBaseDialogTest, ADeviceEventWithADialogOpenShowsTheMapThenClosesTheDialog) {
    platform::InstallDeviceEventDriver(true);
    {
        DialogBed bed;
        ASSERT_TRUE(bed.Frame()->IsDeviceEventThreadRunning());
        bed.Frame()->ShowMainMenuView(false);
        ColumnDialog dialog(bed.Frame());
        bool mapShownAtClose = false;
        dialog.onClose = [&] {
            mapShownAtClose =
                bed.Frame()->GetActiveView()->IsKindOf(ShellViewClasses::Get(ShellView::Map));
        };
        const INT_PTR result = RunModal(dialog, [&] {
            platform::FireDeviceEvent();
            EXPECT_TRUE(test_support::PumpUntil([&] { return dialog.IsModalEnded(); }));
        });
        EXPECT_TRUE(mapShownAtClose);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(bed.Frame()->GetActiveView()->IsKindOf(ShellViewClasses::Get(ShellView::Map)));
        EXPECT_TRUE(bed.Frame()->IsHistoryEmpty());
    }
    platform::InstallDeviceEventDriver(false);
}

// Counts the WM_SYSKEYDOWN the modal loop delivers, and whether the dialog was shown then.
class SysKeyDialog : public ColumnDialog {
public:
    using ColumnDialog::ColumnDialog;
    int sysKeys = 0;
    bool shownAtSysKey = false;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_SYSKEYDOWN && wParam == 0 && lParam == 0) {
            ++sysKeys;
            shownAtSysKey = IsWindowVisible() != FALSE;
        }
        return ColumnDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

TEST_F(CBaseDialogTest, TheLoopStartsWithOneSysKeyDownWhileShown) {
    DialogBed bed;
    SysKeyDialog dialog(bed.Frame());
    int seen = -1;
    RunModal(dialog, [&] { seen = dialog.sysKeys; });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(dialog.shownAtSysKey);
    EXPECT_EQ(dialog.sysKeys, 1);
}

TEST_F(CBaseDialogTest, StaticTextsAreTransparentAndEditsKeepTheirColours) {
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    RunModal(dialog, [&] {
        HWND label = CreateWindowExW(0, WC_STATICW, L"label", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20,
                                     dialog.m_hWnd, nullptr, nullptr, nullptr);
        ASSERT_NE(label, nullptr);
        HDC dc = GetDC(label);
        const LRESULT brush = dialog.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(label));
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 30, 80, 50}, &dialog, 900));
        const LRESULT editBrush = dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(edit.m_hWnd));
        EXPECT_NE(reinterpret_cast<HGDIOBJ>(editBrush), GetStockObject(NULL_BRUSH));
        ReleaseDC(label, dc);
        DestroyWindow(label);
    });
}

TEST_F(CBaseDialogTest, MovingTheDialogDropsItsScrollBars) {
    DialogBed bed;
    ColumnDialog dialog(bed.Frame());
    RunModal(dialog, [&] {
        HWND window = dialog.m_hWnd;
        SetWindowLongW(window, GWL_STYLE,
                       GetWindowLongW(window, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
        dialog.MoveWindow(10, 10, 100, 100, true);
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
        EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_POPUP, 0);
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, 100);
    });
}

TEST_F(CBaseDialogTest, ADialogMadeWithoutArgumentsIsLiveButHasNoTemplate) {
    DialogBed bed;
    {
        CBaseDialog dialog;
        ASSERT_EQ(CBaseDialog::LiveDialogs().size(), 1u);
        EXPECT_EQ(CBaseDialog::LiveDialogs()[0], &dialog);
        EXPECT_EQ(dialog.GetTextModule(), nullptr);
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    EXPECT_TRUE(CBaseDialog::LiveDialogs().empty());
}

} // namespace
