#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;
bool paintValidates = true;
LRESULT eraseAnswer = 1;

LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({window, message, wParam, lParam});
    if (message == WM_PAINT && paintValidates) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &paint.rcPaint, red);
        EndPaint(window, &paint);
        DeleteObject(red);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return eraseAnswer;
    return DefWindowProcW(window, message, wParam, lParam);
}

LPCWSTR ClassName() {
    static const bool registered = [] {
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = Painter;
        wndClass.lpszClassName = L"PaintingTestWindow";
        return RegisterClassW(&wndClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"PaintingTestWindow";
}

int Count(HWND window, UINT message) {
    int count = 0;
    for (const Seen& s : seen)
        count += s.window == window && s.message == message;
    return count;
}

// Takes every message of the thread that is there now.
void Drain() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

class PaintingTest : public testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        paintValidates = true;
        eraseAnswer = 1;
        platform::SetScreenSize(240, 320);
        parent = CreateWindowExW(0, ClassName(), L"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
        child = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, parent,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        Drain();
        seen.clear();
    }
    void TearDown() override {
        DestroyWindow(parent);
        Drain();
        ReleaseCapture();
        SetFocus(nullptr);
    }
    HWND parent = nullptr;
    HWND child = nullptr;
};

TEST_F(PaintingTest, InvalidatedWindowGetsOnePaintThatDrawsAtItsScreenPosition) {
    ASSERT_TRUE(InvalidateRect(child, nullptr, FALSE));
    ASSERT_TRUE(InvalidateRect(child, nullptr, FALSE));
    Drain();
    EXPECT_EQ(Count(child, WM_PAINT), 1);
    EXPECT_EQ(Count(child, WM_ERASEBKGND), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 10, 20), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(screen, 109, 69), RGB(248, 0, 0));
    EXPECT_NE(GetPixel(screen, 110, 70), RGB(248, 0, 0));
    EXPECT_NE(GetPixel(screen, 9, 19), RGB(248, 0, 0));
    ReleaseDC(nullptr, screen);
}

TEST_F(PaintingTest, AHiddenChildOrOneInsideItPaintsOnlyOnceShown) {
    HWND inner = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, child,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(inner, nullptr);
    Drain();
    ShowWindow(child, SW_HIDE);
    seen.clear();
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(inner, nullptr, FALSE);
    Drain();
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_TRUE(UpdateWindow(inner));
    EXPECT_EQ(Count(child, WM_PAINT), 0);
    EXPECT_EQ(Count(inner, WM_PAINT), 0) << "its parent is hidden";
    HDC screen = GetDC(nullptr);
    EXPECT_NE(GetPixel(screen, 10, 20), RGB(248, 0, 0));
    EXPECT_TRUE(GetUpdateRect(inner, nullptr, FALSE)) << "the update waits";
    EXPECT_TRUE(platform::IsMessageIdle()) << "a hidden window keeps no one busy";

    ShowWindow(child, SW_SHOW);
    Drain();
    EXPECT_EQ(Count(child, WM_PAINT), 1);
    EXPECT_EQ(Count(inner, WM_PAINT), 1);
    EXPECT_EQ(GetPixel(screen, 10, 20), RGB(248, 0, 0));
    ReleaseDC(nullptr, screen);

    // The top-level window paints whether shown or not: the program composes the screen.
    seen.clear();
    InvalidateRect(parent, nullptr, FALSE);
    Drain();
    EXPECT_EQ(Count(parent, WM_PAINT), 1);
}

// The screen is one surface without clipping: what a window draws through its DC covers the
// windows above it, which therefore paint again afterwards.
TEST_F(PaintingTest, AWindowThatDrewLetsTheShownWindowsAboveItPaintAgain) {
    // The fixture's child (10, 20)-(110, 70) lies below the drawing window, made later at the
    // same place.
    HWND drawing = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50,
                                   parent, nullptr, nullptr, nullptr);
    HWND inner = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, drawing,
                                 nullptr, nullptr, nullptr);
    HWND over = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 60, 40, 100, 50, parent,
                                nullptr, nullptr, nullptr);
    HWND apart = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 10, 200, 50, 50,
                                 parent, nullptr, nullptr, nullptr);
    HWND hiddenOver = CreateWindowExW(0, ClassName(), L"", WS_CHILD, 10, 20, 50, 50, parent,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(hiddenOver, nullptr);
    Drain();
    seen.clear();

    // The drawing window draws green over its whole client outside a paint.
    HDC dc = GetDC(drawing);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 100, 50};
    FillRect(dc, &all, green);
    DeleteObject(green);
    ReleaseDC(drawing, dc);
    Drain();
    EXPECT_EQ(Count(inner, WM_PAINT), 1) << "a child lies above its parent";
    EXPECT_EQ(Count(over, WM_PAINT), 1) << "a later sibling lies above";
    EXPECT_EQ(Count(child, WM_PAINT), 0) << "an earlier sibling lies below";
    EXPECT_EQ(Count(apart, WM_PAINT), 0) << "no overlap";
    EXPECT_EQ(Count(hiddenOver, WM_PAINT), 0) << "not on the screen";
    EXPECT_EQ(Count(drawing, WM_PAINT), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 12, 22), RGB(0, 252, 0)) << "the drawing window's own area";
    EXPECT_EQ(GetPixel(screen, 16, 26), RGB(248, 0, 0)) << "its inner window painted again";
    EXPECT_EQ(GetPixel(screen, 70, 50), RGB(248, 0, 0)) << "the sibling above painted again";

    // A DC that only measures or reads lets nothing paint.
    seen.clear();
    dc = GetDC(drawing);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"Mill Street", 11, &extent);
    GetPixel(dc, 1, 1);
    ReleaseDC(drawing, dc);
    Drain();
    EXPECT_TRUE(seen.empty());

    // A window that is not on the screen draws nowhere.
    dc = GetDC(hiddenOver);
    ASSERT_NE(dc, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT box{0, 0, 50, 50};
    FillRect(dc, &box, blue);
    DeleteObject(blue);
    ReleaseDC(hiddenOver, dc);
    Drain();
    EXPECT_EQ(GetPixel(screen, 12, 22), RGB(0, 252, 0));
    EXPECT_TRUE(seen.empty());
    ReleaseDC(nullptr, screen);
}

TEST_F(PaintingTest, UpdateAreaIsClippedToTheClientAndGrowsToCoverEveryRequest) {
    const RECT first{5, 5, 10, 10};
    const RECT second{50, 30, 200, 200};
    InvalidateRect(child, &first, FALSE);
    InvalidateRect(child, &second, FALSE);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.bottom, 50);
    const RECT outside{300, 300, 400, 400};
    ValidateRect(child, nullptr);
    InvalidateRect(child, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(PaintingTest, EraseIsSentByBeginPaintAndItsAnswerSetsFErase) {
    struct Case {
        LRESULT answer;
        bool expectErase;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        eraseAnswer = c.answer;
        InvalidateRect(child, nullptr, TRUE);
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(child, &paint);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(paint.fErase != FALSE, c.expectErase);
        EXPECT_EQ(paint.rcPaint.right, 100);
        EXPECT_EQ(paint.rcPaint.bottom, 50);
        EndPaint(child, &paint);
        EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    }
    EXPECT_EQ(Count(child, WM_ERASEBKGND), 2);
}

TEST_F(PaintingTest, UnpaintedAreaIsValidatedByTheDefaultProcedure) {
    paintValidates = false;
    InvalidateRect(child, nullptr, FALSE);
    Drain();
    EXPECT_EQ(Count(child, WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

TEST_F(PaintingTest, PaintComesAfterPostedMessagesAndUpdateWindowPaintsAtOnce) {
    InvalidateRect(child, nullptr, FALSE);
    PostMessageW(child, WM_USER, 7, 0);
    Drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_PAINT));
    seen.clear();
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_EQ(Count(child, WM_PAINT), 0);
    InvalidateRect(child, nullptr, FALSE);
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_EQ(Count(child, WM_PAINT), 1);
}

TEST_F(PaintingTest, KeyStateFollowsTheKeyboardMessagesTaken) {
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    PostMessageW(child, WM_KEYDOWN, VK_CONTROL, 0);
    PostMessageW(child, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0); // still in the queue
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    PostMessageW(child, WM_KEYUP, VK_CONTROL, 0);
    Drain();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_LEFT), 0);
    PostMessageW(child, WM_KEYUP, VK_LEFT, 0);
    Drain();
    EXPECT_GE(GetKeyState(VK_LEFT), 0);
}

TEST_F(PaintingTest, CaptureAndFocusEndWithTheirWindow) {
    EXPECT_EQ(SetCapture(child), nullptr);
    EXPECT_EQ(GetCapture(), child);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(Count(child, WM_SETFOCUS), 1);
    EXPECT_EQ(SetFocus(parent), child);
    EXPECT_EQ(Count(child, WM_KILLFOCUS), 1);
    SetFocus(child);
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(PaintingTest, GeometryTextAndScrollSettings) {
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 70);
    POINT point{3, 4};
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 13);
    EXPECT_EQ(point.y, 24);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 3);

    ASSERT_TRUE(SetWindowPos(child, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(Count(child, WM_SIZE), 0);
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 60, 25, SWP_NOMOVE));
    ASSERT_EQ(Count(child, WM_SIZE), 1);
    // WM_SIZE, then the position change of both moves.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_WINDOWPOSCHANGED));
    EXPECT_EQ(Count(child, WM_WINDOWPOSCHANGED), 2);
    EXPECT_EQ(seen[seen.size() - 2].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(seen[seen.size() - 2].lParam, (25 << 16) | 60);
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right, 90);

    ASSERT_TRUE(SetWindowTextW(child, L"Hello map"));
    WCHAR text[6]{};
    EXPECT_EQ(GetWindowTextW(child, text, 6), 5);
    EXPECT_EQ(std::wstring(text), L"Hello");

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 32768, 1000, 500, 0};
    EXPECT_EQ(SetScrollInfo(child, SB_VERT, &info, TRUE), 500);
    SCROLLINFO back{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(child, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 32768);
    EXPECT_EQ(back.nPage, 1000u);
    EXPECT_EQ(back.nPos, 500);
    EXPECT_FALSE(GetScrollInfo(child, 7, &back));
}

} // namespace
