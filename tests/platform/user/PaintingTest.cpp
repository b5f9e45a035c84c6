/*
 * Checks which windows are asked to paint, over what area and in what order, and which pixels
 * reach the screen when windows overlap, hide, move or go. Two window procedures serve this:
 * Painter logs every message and normally fills the update area red, while Coloured fills its
 * client area in the window's own colour and logs paint areas and erases. A typical test clears
 * the logs, causes a change, calls Drain to dispatch what is waiting, then compares logs and
 * pixels. The fixtures drain and clear once after making their windows, so creation doesn't count.
 * Some tests cover keys, focus, capture, geometry, text and scrolling instead.
 */
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
// When false, Painter hands WM_PAINT to DefWindowProcW instead of painting.
bool paintValidates = true;
// Painter's answer to WM_ERASEBKGND: nonzero says the background is done, zero leaves the erase to
// whoever paints.
LRESULT eraseAnswer = 1;

LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so a message sent from inside BeginPaint, such as
    // WM_ERASEBKGND, stands after its WM_PAINT in seen.
    seen.push_back({window, message, wParam, lParam});
    if (message == WM_PAINT && paintValidates) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // rcPaint is in client coordinates and holds only the area to be updated, so a partial
        // update turns only that part red.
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
    // The lambda runs on the first call and its result is kept. Each call checks it, so a failed
    // registration shows in every test that makes such a window.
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
    // WM_PAINT keeps coming while a window that can paint has an update area, so this loop ends
    // only if each procedure validates what it is asked to paint.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Gives each test a 240 by 320 top-level window, made without WS_VISIBLE, and a visible child at
// (10, 20)-(110, 70) on the screen.
class PaintingTest : public testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        // Tests change these two globals, so they are put back before the first window can use
        // them.
        paintValidates = true;
        eraseAnswer = 1;
        platform::SetScreenSize(240, 320);
        parent = CreateWindowExW(0, ClassName(), L"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
        child = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, parent,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // Lets the first paints happen now, so that a test starts with no update pending.
        Drain();
        seen.clear();
    }
    void TearDown() override {
        DestroyWindow(parent);
        Drain();
        // Capture and focus belong to the thread and not to the fixture, so they are given up here
        // and the next test starts with neither.
        ReleaseCapture();
        SetFocus(nullptr);
    }
    HWND parent = nullptr;
    HWND child = nullptr;
};

TEST_F(PaintingTest, InvalidatedWindowGetsOnePaintThatDrawsAtItsScreenPosition) {
    // Both requests come before any message is taken and merge into one update area, hence a
    // single WM_PAINT. FALSE asks for no erase, hence no WM_ERASEBKGND.
    ASSERT_TRUE(InvalidateRect(child, nullptr, FALSE));
    ASSERT_TRUE(InvalidateRect(child, nullptr, FALSE));
    Drain();
    EXPECT_EQ(Count(child, WM_PAINT), 1);
    EXPECT_EQ(Count(child, WM_ERASEBKGND), 0);
    HDC screen = GetDC(nullptr);
    // The brush's 255 reads back as 248, since the screen keeps only the upper bits of a channel.
    // Right and bottom edges are exclusive: the child ends at 10 + 100 = 110 and 20 + 50 = 70, so
    // (109, 69) is its last pixel.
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
    Drain(); // the parent paints where the child was
    {
        // A black screen, on which any drawing of the hidden windows would show.
        HDC blank = GetDC(nullptr);
        const RECT all{0, 0, 240, 320};
        FillRect(blank, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(nullptr, blank);
    }
    seen.clear();
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(inner, nullptr, FALSE);
    Drain();
    // UpdateWindow reports success although nothing is painted: a hidden window's update area is
    // kept, not used up.
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_TRUE(UpdateWindow(inner));
    EXPECT_EQ(Count(child, WM_PAINT), 0);
    EXPECT_EQ(Count(inner, WM_PAINT), 0) << "its parent is hidden";
    HDC screen = GetDC(nullptr);
    EXPECT_NE(GetPixel(screen, 10, 20), RGB(248, 0, 0));
    EXPECT_TRUE(GetUpdateRect(inner, nullptr, FALSE)) << "the update waits";
    EXPECT_TRUE(platform::IsMessageIdle()) << "a hidden window keeps no one busy";

    ShowWindow(child, SW_SHOW);
    // No further InvalidateRect is needed: showing the child is enough for it and the window
    // inside it to paint.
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

// A window's DC draws neither over the siblings above it nor over their children, but over
// its own children, which therefore paint again afterwards.
TEST_F(PaintingTest, AWindowThatDrewLetsItsChildrenPaintAgainAndLeavesTheWindowsAbove) {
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
    // Made without WS_VISIBLE. If shown, it would cover (10, 20)-(60, 70), the left part of the
    // drawing window. Of the others, over lies at (60, 40)-(160, 90) and cuts off the drawing
    // window's lower right, while apart starts at y = 200 and touches nothing.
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
    EXPECT_EQ(Count(over, WM_PAINT), 0) << "a later sibling lies above: not drawn over";
    EXPECT_EQ(Count(child, WM_PAINT), 0) << "an earlier sibling lies below";
    EXPECT_EQ(Count(apart, WM_PAINT), 0) << "no overlap";
    EXPECT_EQ(Count(hiddenOver, WM_PAINT), 0) << "not on the screen";
    EXPECT_EQ(Count(drawing, WM_PAINT), 0);
    HDC screen = GetDC(nullptr);
    // The first point lies in the drawing window but outside inner, which starts at (15, 25). The
    // second lies in inner, and the third where the drawing window and over overlap.
    EXPECT_EQ(GetPixel(screen, 12, 22), RGB(0, 252, 0)) << "the drawing window's own area";
    EXPECT_EQ(GetPixel(screen, 16, 26), RGB(248, 0, 0)) << "its inner window painted again";
    EXPECT_EQ(GetPixel(screen, 70, 50), RGB(248, 0, 0)) << "the sibling above kept";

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
    // A hidden window still hands out a DC, so callers need no special case. Its drawing is cut to
    // nothing: (12, 22) lies inside its rectangle and stays green.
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
    // One rectangle is reported, gap included: (5, 5)-(10, 10) and (50, 30)-(200, 200) join to (5,
    // 5)-(200, 200), which the 100 by 50 client area cuts to (5, 5)-(100, 50).
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.bottom, 50);
    const RECT outside{300, 300, 400, 400};
    // Empties the update area first, so the next check sees only the request from outside, of
    // which clipping leaves nothing.
    ValidateRect(child, nullptr);
    InvalidateRect(child, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(PaintingTest, EraseIsSentByBeginPaintAndItsAnswerSetsFErase) {
    // An answer of 1 means the erase is done and fErase comes out FALSE. An answer of 0 leaves it
    // undone, and fErase tells the painter to do it.
    struct Case {
        LRESULT answer;
        bool expectErase;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        eraseAnswer = c.answer;
        InvalidateRect(child, nullptr, TRUE);
        PAINTSTRUCT paint{};
        // Called directly, with no WM_PAINT dispatched, so Painter sees the erase but doesn't
        // paint and the test can look at the PAINTSTRUCT itself.
        HDC dc = BeginPaint(child, &paint);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(paint.fErase != FALSE, c.expectErase);
        EXPECT_EQ(paint.rcPaint.right, 100);
        EXPECT_EQ(paint.rcPaint.bottom, 50);
        EndPaint(child, &paint);
        // The area is valid again even where the erase was refused, so an undone erase brings no
        // second paint.
        EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    }
    EXPECT_EQ(Count(child, WM_ERASEBKGND), 2);
}

TEST_F(PaintingTest, UnpaintedAreaIsValidatedByTheDefaultProcedure) {
    // DefWindowProcW now has to validate the area itself; if it did not, Drain would be handed
    // WM_PAINT again and again.
    paintValidates = false;
    for (const BOOL erase : {FALSE, TRUE}) {
        SCOPED_TRACE(erase);
        seen.clear();
        InvalidateRect(child, nullptr, erase);
        Drain();
        EXPECT_EQ(Count(child, WM_PAINT), 1);
        EXPECT_EQ(Count(child, WM_ERASEBKGND), erase ? 1 : 0) << "it erases as BeginPaint does";
        EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    }
}

TEST_F(PaintingTest, PaintComesAfterPostedMessagesAndUpdateWindowPaintsAtOnce) {
    // The paint is asked for first but arrives last: WM_PAINT is given out only when no posted
    // message is left.
    InvalidateRect(child, nullptr, FALSE);
    PostMessageW(child, WM_USER, 7, 0);
    Drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_PAINT));
    seen.clear();
    // With nothing to update this succeeds and sends no paint. After the InvalidateRect below it
    // calls the procedure directly, before any message is taken.
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_EQ(Count(child, WM_PAINT), 0);
    InvalidateRect(child, nullptr, FALSE);
    EXPECT_TRUE(UpdateWindow(child));
    EXPECT_EQ(Count(child, WM_PAINT), 1);
}

TEST_F(PaintingTest, KeyStateFollowsTheKeyboardMessagesTaken) {
    // GetKeyState sets the high bit of its SHORT while a key is down, so a negative value means
    // down. The low bit holds the toggle state, which is why the checks compare with < and >= and
    // not with exact values.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    PostMessageW(child, WM_KEYDOWN, VK_CONTROL, 0);
    PostMessageW(child, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0); // still in the queue
    MSG message;
    // Takes the control key's message alone and never dispatches it: removing it from the queue is
    // what changes the key state.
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
    // SetCapture and SetFocus answer the previous holder, which is null here because no window
    // held either.
    EXPECT_EQ(SetCapture(child), nullptr);
    EXPECT_EQ(GetCapture(), child);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(Count(child, WM_SETFOCUS), 1);
    EXPECT_EQ(SetFocus(parent), child);
    EXPECT_EQ(Count(child, WM_KILLFOCUS), 1);
    // The focus goes back to the child so that destroying it has both a capture and a focus to
    // end.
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
    // Adding the child's corner (10, 20) to (3, 4) gives (13, 24). The child has no border, so its
    // client area starts at its window corner.
    POINT point{3, 4};
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 13);
    EXPECT_EQ(point.y, 24);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 3);

    // SWP_NOSIZE makes the two zeros for the size meaningless, so this only moves and no WM_SIZE
    // follows. SWP_NOMOVE in the next call does the same for the position.
    ASSERT_TRUE(SetWindowPos(child, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(Count(child, WM_SIZE), 0);
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 60, 25, SWP_NOMOVE));
    ASSERT_EQ(Count(child, WM_SIZE), 1);
    // WM_SIZE, then the position change of both moves.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_WINDOWPOSCHANGED));
    EXPECT_EQ(Count(child, WM_WINDOWPOSCHANGED), 2);
    EXPECT_EQ(seen[seen.size() - 2].message, static_cast<UINT>(WM_SIZE));
    // WM_SIZE packs the new client height into the high word and the width into the low word.
    EXPECT_EQ(seen[seen.size() - 2].lParam, (25 << 16) | 60);
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 30);
    // The new left edge 30 plus the new width 60: the resize kept the position set by the earlier
    // move.
    EXPECT_EQ(rect.right, 90);

    ASSERT_TRUE(SetWindowTextW(child, L"Hello map"));
    // Six characters hold five letters and the terminating NUL, so the title is cut to five
    // letters, and the count returned leaves the NUL out.
    WCHAR text[6]{};
    EXPECT_EQ(GetWindowTextW(child, text, 6), 5);
    EXPECT_EQ(std::wstring(text), L"Hello");

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 32768, 1000, 500, 0};
    // Answers the position now in force. With this range and page the highest position is 32768 -
    // 1000 + 1 = 31769, so 500 is kept as given.
    EXPECT_EQ(SetScrollInfo(child, SB_VERT, &info, TRUE), 500);
    SCROLLINFO back{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(child, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 32768);
    EXPECT_EQ(back.nPage, 1000u);
    EXPECT_EQ(back.nPos, 500);
    // 7 names no scroll bar, so the call fails.
    EXPECT_FALSE(GetScrollInfo(child, 7, &back));
}

// Windows in their colours (GWL_USERDATA), each painting its whole client area, and what
// they were told: the paints with their areas, the erases.
struct Painted {
    HWND window;
    // The rcPaint of that paint, in the window's client coordinates.
    RECT area;
};
std::vector<Painted> paints;
std::vector<HWND> erases;

// Fills the whole client area whatever rcPaint says and leaves the cutting to the DC, so a
// clipping mistake shows up as a wrong pixel on the screen.
LRESULT CALLBACK Coloured(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        erases.push_back(window);
        // Claims the erase without drawing anything, so a window's pixels come only from the fill
        // in WM_PAINT.
        return 1;
    }
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    paints.push_back({window, paint.rcPaint});
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(window, GWL_USERDATA)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

// These values read back from the screen unchanged, so GetPixel results can be compared with them
// directly. A full 255 would come back as 248 in red and blue and as 252 in green.
constexpr COLORREF kBlue = RGB(0, 0, 248);
constexpr COLORREF kGreen = RGB(0, 252, 0);
constexpr COLORREF kRed = RGB(248, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A screen of a blue top-level window with a green child, over which a red sibling made later
// lies in part: the green one's (10, 20)-(110, 70), the red one's (60, 40)-(160, 90).
class StackingTest : public testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            WNDCLASSW wndClass{};
            wndClass.lpfnWndProc = Coloured;
            wndClass.lpszClassName = L"StackingTestWindow";
            return RegisterClassW(&wndClass) != 0;
        }();
        ASSERT_TRUE(registered);
        platform::SetScreenSize(240, 320);
        top = Make(kBlue, WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr);
        below = Make(kGreen, WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, top);
        over = Make(kRed, WS_CHILD | WS_VISIBLE, 60, 40, 100, 50, top);
        Drain();
        paints.clear();
        erases.clear();
        // Kept for the whole test, since At reads every probe through it; TearDown releases it.
        screen = GetDC(nullptr);
    }
    void TearDown() override {
        ReleaseDC(nullptr, screen);
        DestroyWindow(top);
        Drain();
    }
    // Creates the window hidden and shows it only once its colour is stored, so no paint can read
    // GWL_USERDATA before it is set. The first paint is still to come on return, and callers run
    // Drain to get it.
    static HWND Make(COLORREF colour, DWORD style, int x, int y, int width, int height,
                     HWND parent) {
        HWND window = CreateWindowExW(0, L"StackingTestWindow", L"", style & ~WS_VISIBLE, x, y,
                                      width, height, parent, nullptr, nullptr, nullptr);
        SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(colour));
        if (style & WS_VISIBLE)
            ShowWindow(window, SW_SHOW);
        return window;
    }
    // The areas the window was asked to paint.
    static std::vector<RECT> PaintsOf(HWND window) {
        std::vector<RECT> areas;
        for (const Painted& p : paints)
            if (p.window == window)
                areas.push_back(p.area);
        return areas;
    }
    COLORREF At(int x, int y) const { return GetPixel(screen, x, y); }

    HWND top = nullptr;
    HWND below = nullptr;
    HWND over = nullptr;
    HDC screen = nullptr;
};

TEST_F(StackingTest, WhatAWindowCoveredIsPaintedAgainBeneathIt) {
    DestroyWindow(over); // each case makes its own red one there
    Drain();
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
        // The red one covers (60, 40)-(110, 70) of the green one on the screen; less the green
        // corner (10, 20) that is (50, 20)-(100, 50). Shrunk to a width of 20, the red one still
        // covers x from 60 to 80, so the freed part starts at 80 - 10 = 70.
        RECT belowArea;   // what the green one paints again, in its client coordinates
        // The blue window starts at (0, 0), so its client coordinates equal the screen's. The area
        // is all that the red one gave up, including the part where the green one lies.
        RECT parentArea;  // what the blue one paints again
        POINT greenProbe; // a pixel of the green one that the red one covered
    };
    const Case cases[] = {
        {"hidden", [](HWND w) { ShowWindow(w, SW_HIDE); }, RECT{50, 20, 100, 50},
         RECT{60, 40, 160, 90}, POINT{70, 50}},
        {"destroyed", [](HWND w) { DestroyWindow(w); }, RECT{50, 20, 100, 50},
         RECT{60, 40, 160, 90}, POINT{70, 50}},
        {"moved", [](HWND w) { MoveWindow(w, 100, 200, 100, 50, FALSE); }, RECT{50, 20, 100, 50},
         RECT{60, 40, 160, 90}, POINT{70, 50}},
        {"shrunk", [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 20, 50, SWP_NOMOVE); },
         RECT{70, 20, 100, 50}, RECT{80, 40, 160, 90}, POINT{90, 50}},
    };
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND cover = Make(kRed, WS_CHILD | WS_VISIBLE, 60, 40, 100, 50, top);
        Drain();
        // Both probes must be red beforehand, or their later colours would prove nothing. (150,
        // 80) lies right of the green one's edge at 110, so only the blue window is beneath the
        // red one there.
        ASSERT_EQ(At(c.greenProbe.x, c.greenProbe.y), kRed);
        ASSERT_EQ(At(150, 80), kRed);
        paints.clear();
        erases.clear();
        c.change(cover);
        Drain();
        // The green one has two reasons to paint: it was uncovered, and its blue parent, which
        // doesn't clip its children, fills over it. Both must end in one paint of just the
        // uncovered part.
        const std::vector<RECT> areas = PaintsOf(below);
        ASSERT_EQ(areas.size(), 1u) << "the green one paints once";
        EXPECT_TRUE(same(areas[0], c.belowArea)) << areas[0].left << "," << areas[0].top << ","
                                                 << areas[0].right << "," << areas[0].bottom;
        const std::vector<RECT> parentAreas = PaintsOf(top);
        ASSERT_EQ(parentAreas.size(), 1u) << "the blue one paints once";
        EXPECT_TRUE(same(parentAreas[0], c.parentArea))
            << parentAreas[0].left << "," << parentAreas[0].top << "," << parentAreas[0].right
            << "," << parentAreas[0].bottom;
        EXPECT_EQ(std::count(erases.begin(), erases.end(), below), 1) << "with erase";
        EXPECT_EQ(At(c.greenProbe.x, c.greenProbe.y), kGreen);
        EXPECT_EQ(At(150, 80), kBlue);
        EXPECT_EQ(At(20, 30), kGreen);
        if (std::string(c.name) == "moved") {
            EXPECT_EQ(At(150, 220), kRed) << "painted at its new place";
        }
        if (std::string(c.name) == "shrunk") {
            EXPECT_EQ(At(70, 50), kRed) << "where it still lies";
        }
        // The destroyed case has nothing left to remove. In the others the red window must go
        // before the next case makes its own at the first place.
        if (IsWindow(cover)) {
            DestroyWindow(cover);
            Drain();
        }
    }
}

TEST_F(StackingTest, SiblingsClipEachOtherInTheirZOrder) {
    HWND inner = Make(kGrey, WS_CHILD | WS_VISIBLE, 40, 10, 40, 30, below); // (50, 30)-(90, 60)
    Drain();
    ASSERT_EQ(At(70, 50), kRed) << "the red sibling lies over the green one's child";
    ASSERT_EQ(At(55, 35), kGrey);
    paints.clear();

    // The green one paints whole, erase and all: the red one above it keeps its pixels and
    // paints nothing; the green one's own child paints again over it.
    InvalidateRect(below, nullptr, TRUE);
    Drain();
    EXPECT_EQ(At(70, 50), kRed);
    EXPECT_EQ(At(20, 30), kGreen);
    EXPECT_EQ(At(55, 35), kGrey);
    EXPECT_EQ(PaintsOf(over).size(), 0u);
    EXPECT_EQ(PaintsOf(inner).size(), 1u);

    // Outside a paint, through GetDC, every drawing call keeps to the visible region.
    HDC dc = GetDC(below);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    const RECT all{0, 0, 100, 50};
    FillRect(dc, &all, white);
    // Rectangle fills with the brush selected into the DC, while FillRect was handed its brush as
    // an argument.
    SelectObject(dc, white);
    Rectangle(dc, 0, 0, 100, 50);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, L"Mill Street", 11, nullptr);
    SetPixel(dc, 60, 25, RGB(255, 255, 255)); // (70, 45) on the screen, under the red one
    DeleteObject(white);
    EXPECT_EQ(At(70, 50), kRed);
    EXPECT_EQ(At(70, 45), kRed);
    // White reads back as (248, 252, 248), which shows that the drawing did reach the part of the
    // green one that nothing covers.
    EXPECT_EQ(At(20, 30), RGB(248, 252, 248));
    ReleaseDC(below, dc);

    // A grandchild lying under a sibling of its parent is cut by it too.
    paints.clear();
    // The white fill also went over the grey child, which may therefore owe a paint already; with
    // this request it still makes one. (70, 50) lies in both the grey and the red window, (55, 35)
    // in the grey one alone.
    InvalidateRect(inner, nullptr, TRUE);
    Drain();
    EXPECT_EQ(PaintsOf(inner).size(), 1u);
    EXPECT_EQ(At(70, 50), kRed);
    EXPECT_EQ(At(55, 35), kGrey);
}

TEST_F(StackingTest, AParentDrawsOverItsChildrenOnlyWithoutClipChildren) {
    struct Case {
        DWORD extra;
        COLORREF afterDrawing; // at (20, 30), the green child, before it paints again
        std::size_t childPaints;
    };
    // Without the style, white covers the green child, which then paints once more. With
    // WS_CLIPCHILDREN the child's area is cut out of the parent's DC, so it stays green and isn't
    // asked to paint.
    for (const Case& c : {Case{0, RGB(248, 252, 248), 1}, Case{WS_CLIPCHILDREN, kGreen, 0}}) {
        SCOPED_TRACE(c.extra);
        SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) | c.extra);
        paints.clear();
        HDC dc = GetDC(top);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        const RECT all{0, 0, 240, 320};
        FillRect(dc, &all, white);
        DeleteObject(white);
        // Read before Drain, while the child has had no chance to cover the white again.
        EXPECT_EQ(At(20, 30), c.afterDrawing);
        EXPECT_EQ(At(5, 5), RGB(248, 252, 248));
        ReleaseDC(top, dc);
        Drain();
        EXPECT_EQ(PaintsOf(below).size(), c.childPaints);
        EXPECT_EQ(At(20, 30), kGreen);
        EXPECT_EQ(At(70, 50), kRed);
        // Takes the style off again so that the window goes back to drawing over its children.
        SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) & ~WS_CLIPCHILDREN);
    }
}

TEST_F(StackingTest, AWindowIsVisibleOnlyWithEveryParentVisible) {
    HWND inner = Make(kGrey, WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, below);
    EXPECT_TRUE(IsWindowVisible(inner));
    ShowWindow(below, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(below));
    EXPECT_FALSE(IsWindowVisible(inner)) << "under a hidden parent";
    // The top-level window is hidden before the green one is shown again. The inner window's own
    // parent is then visible, and only the window two levels up hides it.
    ShowWindow(top, SW_HIDE);
    ShowWindow(below, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(inner)) << "under a hidden top-level window";
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(inner));
    EXPECT_FALSE(IsWindowVisible(nullptr));
}

TEST_F(StackingTest, ANewerTopLevelWindowLiesOverAnOlderOneUntilItGoes) {
    // Covers (20, 100)-(220, 200), so (70, 150) lies under it while (5, 5) shows the older window
    // throughout.
    HWND popup = Make(kGrey, WS_POPUP | WS_VISIBLE, 20, 100, 200, 100, nullptr);
    Drain();
    ASSERT_EQ(At(70, 150), kGrey);
    paints.clear();
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    EXPECT_EQ(At(70, 150), kGrey) << "the older window paints beneath the newer one";
    EXPECT_EQ(At(5, 5), kBlue);
    // No InvalidateRect follows: destroying the popup must by itself make the window beneath paint
    // the part it covered.
    DestroyWindow(popup);
    Drain();
    EXPECT_EQ(At(70, 150), kBlue);
    EXPECT_EQ(At(5, 5), kBlue);
    // A hidden one covers nothing of the others.
    HWND hidden = Make(kGrey, WS_POPUP, 20, 100, 200, 100, nullptr);
    paints.clear();
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    EXPECT_EQ(At(70, 150), kBlue);
    EXPECT_EQ(PaintsOf(hidden).size(), 0u);
    DestroyWindow(hidden);
}

TEST_F(StackingTest, ARedrawPaintsTheWholeTreeAtOnceParentsFirst) {
    HWND inner = Make(kGrey, WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, below);
    Drain();
    const RECT all{0, 0, 240, 320};
    // Blackens everything through the screen's DC, so each colour read below must come from the
    // redraw.
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    paints.clear();
    erases.clear();
    // RDW_UPDATENOW paints before the call returns. The order goes level by level: the top window,
    // then its children below and over, and the grandchild inner last, not directly after its
    // parent. Each paints once, although every parent's fill goes over its children.
    ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW));
    ASSERT_EQ(paints.size(), 4u) << "no message loop needed";
    EXPECT_EQ(paints[0].window, top);
    EXPECT_EQ(paints[1].window, below);
    EXPECT_EQ(paints[2].window, over);
    EXPECT_EQ(paints[3].window, inner);
    EXPECT_EQ(erases.size(), 4u);
    EXPECT_EQ(At(5, 5), kBlue);
    // Lies in the green window, left of the red one and clear of the grey one at (15, 25)-(25,
    // 35).
    EXPECT_EQ(At(40, 60), kGreen);
    EXPECT_EQ(At(16, 26), kGrey);
    EXPECT_EQ(At(70, 50), kRed);
    // Without RDW_ALLCHILDREN only the window itself.
    paints.clear();
    ASSERT_TRUE(RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    ASSERT_EQ(paints.size(), 2u) << "the green one, then its child it drew over";
    EXPECT_EQ(paints[0].window, below);
    EXPECT_EQ(paints[1].window, inner);
}

TEST_F(StackingTest, WindowsAreEnumeratedTopmostFirst) {
    HWND hidden = Make(kGrey, WS_POPUP, 0, 0, 10, 10, nullptr);
    HWND popup = Make(kGrey, WS_POPUP | WS_VISIBLE, 20, 100, 200, 100, nullptr);
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            // TRUE keeps the enumeration going; FALSE would end it after the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    // Turns a window into its place in the list, so that comparing two iterators compares the
    // stacking: the smaller one lies higher.
    const auto at = [&](HWND window) { return std::find(tops.begin(), tops.end(), window); };
    ASSERT_NE(at(popup), tops.end());
    EXPECT_LT(at(popup), at(top)) << "the newer visible one first";
    EXPECT_LT(at(top), at(hidden)) << "hidden ones lie beneath";
    // Eight characters leave room for seven letters and the NUL, and the count returned covers the
    // letters alone.
    wchar_t name[8] = L"";
    EXPECT_EQ(GetClassNameW(popup, name, 8), 7);
    EXPECT_EQ(std::wstring(name), L"Stackin") << "cut, with its NUL";
    DestroyWindow(popup);
    DestroyWindow(hidden);
}

} // namespace
