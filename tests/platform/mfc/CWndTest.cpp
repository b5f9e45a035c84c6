#include "platform/mfc/Mfc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A parent of the library's own class that records the commands it sees.
class Parent : public CWnd {
public:
    Parent() {
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &CWnd::AfxWndProc;
            windowClass.lpszClassName = L"MfcTestParent";
            return RegisterClassW(&windowClass) != 0;
        }();
        (void)registered;
        EXPECT_TRUE(
            CreateEx(0, L"MfcTestParent", L"parent", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    }
    std::vector<WPARAM> commands;
    bool sawCreate = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE)
            sawCreate = true;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(wParam);
        return true;
    }
};

// An owner-draw button that keeps its clicks from the parent when told to.
class Button : public CButton {
public:
    bool keepClicks = false;
    int clicks = 0;
    int draws = 0;
    UINT lastState = 0;
    bool subclassed = false;

    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        lastState = item->itemState;
    }

protected:
    void PreSubclassWindow() override { subclassed = m_hWnd != nullptr; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_REFLECT_BASE + WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
            return keepClicks ? 1 : 0;
        }
        return CButton::WindowProc(message, wParam, lParam);
    }
};

TEST(CWndTest, AChildWithoutAClassNameIsAPlainWindowOfTheLibrary) {
    Parent parent;
    struct Child : CWnd {
        bool created = false;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_CREATE)
                created = true;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } child;
    ASSERT_TRUE(child.Create(nullptr, L"pane", WS_CHILD, RECT{0, 20, 30, 50}, &parent, 7));
    EXPECT_TRUE(child.created);
    EXPECT_EQ(child.GetParent(), &parent);
    RECT client{};
    child.GetClientRect(&client);
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 30);
}

TEST(CWndTest, ObjectsAreAttachedToTheirWindows) {
    Parent parent;
    EXPECT_TRUE(parent.sawCreate); // a class of the library's procedure: from the first message
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.GetSafeHwnd()), &parent);
    Button button;
    ASSERT_TRUE(button.Create(L"Go", BS_OWNERDRAW | WS_VISIBLE, RECT{5, 5, 45, 25}, &parent, 42));
    EXPECT_TRUE(button.subclassed);
    EXPECT_EQ(button.GetParent(), &parent);
    EXPECT_EQ(button.GetDlgCtrlID(), 42);
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, L"Go");
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(parent.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(button.ModifyStyle(0, WS_DISABLED));
    EXPECT_FALSE(button.IsWindowEnabled());
    EXPECT_FALSE(button.ModifyStyle(0, WS_DISABLED));
    const HWND window = button.GetSafeHwnd();
    EXPECT_TRUE(button.DestroyWindow());
    EXPECT_EQ(button.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST(CWndTest, ClicksAreReflectedToTheButtonBeforeTheParentSeesThem) {
    Parent parent;
    Button button;
    ASSERT_TRUE(button.Create(L"Go", BS_PUSHBUTTON | WS_VISIBLE, RECT{5, 5, 45, 25}, &parent, 42));
    auto tap = [&](int x, int y) {
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
        EXPECT_EQ(button.GetState() & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
        button.SendMessage(WM_LBUTTONUP, 0, MAKELONG(x, y));
    };
    tap(3, 3);
    EXPECT_EQ(button.clicks, 1);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], static_cast<WPARAM>(MAKELONG(42, BN_CLICKED)));
    tap(100, 3); // released outside: no click
    EXPECT_EQ(button.clicks, 1);
    button.keepClicks = true;
    tap(3, 3);
    EXPECT_EQ(button.clicks, 2);
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), &button);
}

TEST(CWndTest, ADisabledWindowsChildrenTakeNoInputAndLoseTheFocus) {
    Parent parent;
    Button button;
    ASSERT_TRUE(button.Create(L"Go", BS_PUSHBUTTON | WS_VISIBLE, RECT{5, 5, 45, 25}, &parent, 42));
    Parent other; // a top-level window of its own stays as it is
    button.SetFocus();
    EXPECT_TRUE(platform::TakesInput(button.m_hWnd));
    parent.EnableWindow(false);
    EXPECT_TRUE(button.IsWindowEnabled()); // only implicitly disabled, as beneath a dialog
    EXPECT_FALSE(platform::TakesInput(button.m_hWnd));
    EXPECT_FALSE(platform::TakesInput(parent.m_hWnd));
    EXPECT_TRUE(platform::TakesInput(other.m_hWnd));
    EXPECT_EQ(::GetFocus(), nullptr);
    // Neither a click message nor a dispatched tap or key reaches it.
    button.SendMessage(BM_CLICK);
    const LPARAM at = MAKELONG(3, 3);
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP}) {
        const bool key = message == WM_KEYDOWN || message == WM_KEYUP;
        MSG input{};
        input.hwnd = button.m_hWnd;
        input.message = message;
        input.wParam = key ? WPARAM{VK_SPACE} : 0;
        input.lParam = key ? 0 : at;
        DispatchMessageW(&input);
    }
    EXPECT_EQ(button.clicks, 0);
    EXPECT_TRUE(parent.commands.empty());
    parent.EnableWindow(true);
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.clicks, 1);
}

TEST(CWndTest, OwnerDrawButtonsArePaintedThroughTheirParent) {
    Parent parent;
    Button button;
    ASSERT_TRUE(button.Create(L"Go", BS_OWNERDRAW | WS_VISIBLE, RECT{5, 5, 45, 25}, &parent, 7));
    button.SetState(true);
    button.UpdateWindow();
    EXPECT_EQ(button.draws, 1);
    EXPECT_EQ(button.lastState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
    button.EnableWindow(false);
    button.SetState(false);
    button.UpdateWindow();
    EXPECT_EQ(button.draws, 2);
    EXPECT_EQ(button.lastState, static_cast<UINT>(ODS_DISABLED));
}

TEST(CWndTest, CheckBoxesToggleOnClicks) {
    Parent parent;
    Button box;
    ASSERT_TRUE(box.Create(L"On", BS_AUTOCHECKBOX | WS_VISIBLE, RECT{0, 0, 20, 20}, &parent, 3));
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    box.SendMessage(WM_KEYDOWN, VK_SPACE);
    box.SendMessage(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    box.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
}

TEST(CRectTest, EdgesMoveOnTheirOwn) {
    CRect rect(10, 20, 50, 40);
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 20);
    rect.DeflateRect(2, 3);
    EXPECT_EQ(rect, CRect(12, 23, 48, 37));
    rect.OffsetRect(-12, -23);
    EXPECT_EQ(rect.TopLeft(), CPoint(0, 0));
    EXPECT_TRUE(rect.PtInRect(CPoint(35, 13)));
    EXPECT_FALSE(rect.PtInRect(CPoint(36, 13)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    CString text(L"Menu");
    EXPECT_EQ(text.Left(2), L"Me");
    EXPECT_EQ(text.MakeUpper(), L"MENU");
    EXPECT_EQ(text.ReverseFind(L'N'), 2);
}

} // namespace
