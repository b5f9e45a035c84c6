/*
 * Checks window classes, creation, stored window values, procedures, destruction, visibility, the
 * screen's DC and the search for a window at a point. Most windows here use one recording
 * procedure, which appends what it receives to a shared list; a test clears that list just before
 * the step it checks and then compares messages and their order. Class registrations last as long
 * as the process, so tests register the same name again and mostly ignore the answer. The value
 * answered to WM_CREATE is shared too, and has to be back at 0 before another test creates a
 * window.
 */
#include "platform/kernel/Kernel.h"
#include "platform/user/Controls.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

// The lParam is not kept, since for WM_CREATE it points to data that is good only during the call.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};
// Filled on whichever thread runs Record and guarded by no lock, so a test that creates a window
// on another thread joins it before touching the list.
std::vector<Seen> seen;
LPVOID createParam = nullptr;
// Record's answer to WM_CREATE: 0 lets the window live, -1 makes CreateWindowExW fail for every
// window of a recorded class.
LRESULT createResult = 0;

// The message is noted before it is handled, so messages sent from within the handling, as when
// WM_CLOSE destroys the window, come after it in the list.
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({window, message, wParam});
    if (message == WM_CREATE) {
        createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        return createResult;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Answers 0 when the name is already taken. Callers can ignore that, because the class registered
// earlier under that name has the same procedure.
ATOM Register(LPCWSTR name, int extraBytes = 0) {
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = Record;
    wndClass.cbWndExtra = extraBytes;
    wndClass.lpszClassName = name;
    return RegisterClassW(&wndClass);
}

// Keeps the order of arrival and leaves out messages of other windows, such as children.
std::vector<UINT> MessagesOf(HWND window) {
    std::vector<UINT> messages;
    for (const Seen& s : seen)
        if (s.window == window)
            messages.push_back(s.message);
    return messages;
}

// Window classes are the process's: the first registration of a name is seen in a fresh
// run of the test program only.
int CheckClassesAreRegisteredOncePerNameInAnyCase() {
    // Each failing step returns a number of its own; 0 means that all of them held.
    if (Register(L"Probe") == 0)
        return 1;
    if (Register(L"PROBE") != 0 || GetLastError() != static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS))
        return 2;
    WNDCLASSW info{};
    // The answer must carry the very pointer that was asked with, not the registered spelling, so
    // the check below compares addresses and not text.
    const wchar_t* asked = L"pRoBe";
    if (!GetClassInfoW(nullptr, asked, &info) || info.lpfnWndProc != &Record ||
        info.lpszClassName != asked)
        return 3;
    if (GetClassInfoW(nullptr, L"Missing", &info) || GetClassInfoW(nullptr, L"", &info))
        return 4;
    // A class without a window procedure is refused.
    WNDCLASSW bad{};
    bad.lpszClassName = L"NoProcedure";
    if (RegisterClassW(&bad) != 0)
        return 5;
    return 0;
}

RUVATO_THREADED_SUITE(WindowTest);

TEST(WindowTest, ClassesAreRegisteredOncePerNameInAnyCase) {
    EXPECT_IN_FRESH_PROCESS(CheckClassesAreRegisteredOncePerNameInAnyCase);
    // In this process too, however often the test runs: a name is registered once.
    Register(L"Probe");
    EXPECT_EQ(Register(L"PROBE"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST(WindowTest, CreationHandsTheParameterToWmCreate) {
    Register(L"Probe");
    seen.clear();
    // Only the address matters: it has to come through CREATESTRUCTW unchanged.
    int object = 0;
    HWND window =
        CreateWindowExW(0, L"Probe", L"GNS", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &object);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(createParam, &object);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().message, static_cast<UINT>(WM_CREATE));
    EXPECT_TRUE(IsWindow(window));
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(window, &process), GetCurrentThreadId());
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 1);
    EXPECT_EQ(client.bottom, 1);

    // A WM_CREATE result of -1 fails the creation and destroys the window.
    createResult = -1;
    seen.clear();
    EXPECT_EQ(CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // WM_CREATE comes first and two messages of destruction follow, although the caller never got
    // a handle.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_DESTROY));
    // The creation answered null, so the recorded message is the only source of the failed
    // window's handle.
    EXPECT_FALSE(IsWindow(seen[0].window));
    createResult = 0;

    EXPECT_EQ(
        CreateWindowExW(0, L"Nothing", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(
        CreateWindowExW(0, L"Probe", L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr)
        << "a child needs a parent";
    DestroyWindow(window);
}

TEST(WindowTest, WindowLongsHoldWholePointers) {
    // Eight extra bytes allow the indices 0 to 4, because an index must leave room for four bytes:
    // 4 + 4 = 8 still fits.
    Register(L"Extra", 8);
    HWND window =
        CreateWindowExW(0, L"Extra", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowLongW(window, 0), 0) << "extra bytes start zero";

    // A pointer above 4 GiB survives the round trip in four extra bytes' worth of index.
    const auto pointer = static_cast<LONG_PTR>(0x7F12345678ABCDEFLL);
    // SetWindowLongW answers the value it replaces, so the first write to a slot gives 0 and the
    // later write of 7 gives the pointer back.
    EXPECT_EQ(SetWindowLongW(window, 0, pointer), 0);
    EXPECT_EQ(SetWindowLongW(window, 4, 42), 0);
    EXPECT_EQ(GetWindowLongW(window, 0), pointer);
    EXPECT_EQ(GetWindowLongW(window, 4), 42) << "each index is a slot of its own";
    EXPECT_EQ(SetWindowLongW(window, 0, 7), pointer);

    // Index 5 would end at byte 9 of 8, 8 starts past the end, and -100 is no known negative
    // index.
    for (int bad : {5, 8, -100}) {
        // An answer of 0 can also be a replaced zero, so only the error code tells a failure; it
        // is cleared first so that an older one cannot pass for it.
        SetLastError(0);
        EXPECT_EQ(SetWindowLongW(window, bad, 1), 0) << bad;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << bad;
    }
    // The negative indices name values kept apart from the extra bytes.
    EXPECT_EQ(SetWindowLongW(window, GWL_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), pointer);
    EXPECT_EQ(GetWindowLongW(reinterpret_cast<HWND>(0x99), 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(window);
}

// The procedure that Subclass replaced. It has to be assigned before a message is sent, or
// Subclass has nothing to pass it on to.
WNDPROC original = nullptr;
std::vector<UINT> subclassed;

// Notes the message and hands it on, so one sent message shows up once here and once in Record's
// list.
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    subclassed.push_back(message);
    return CallWindowProcW(original, window, message, wParam, lParam);
}

TEST(WindowTest, ReplacedProceduresPassOnThroughCallWindowProc) {
    Register(L"Probe");
    HWND window =
        CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(original, &Record);
    seen.clear();
    subclassed.clear();
    SendMessageW(window, WM_USER + 1, 5, 0);
    EXPECT_EQ(subclassed, std::vector<UINT>{WM_USER + 1});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, 5u);
    // A null procedure is not called; the answer is simply 0.
    EXPECT_EQ(CallWindowProcW(nullptr, window, WM_USER, 0, 0), 0);
    DestroyWindow(window);
}

TEST(WindowTest, DestructionReachesChildrenBetweenDestroyAndNcDestroy) {
    Register(L"Probe");
    HWND parent =
        CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries its id, which GWL_ID reads back below.
    HWND child = CreateWindowExW(0, L"Probe", L"", WS_CHILD, 0, 0, 5, 5, parent,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindowLongW(child, GWL_ID), 7);
    // Set only to see that it ends with the window: KillTimer finds nothing left to kill at the
    // end of the test.
    SetTimer(parent, 1, 100, nullptr);

    seen.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // The parent hears WM_DESTROY while its child still exists, the child then goes completely,
    // and the parent's WM_NCDESTROY comes last.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].window, expected[i].first) << i;
        EXPECT_EQ(seen[i].message, expected[i].second) << i;
    }
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(KillTimer(parent, 1)) << "its timers went with it";
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
    Register(L"Probe");
    HWND window =
        CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        destroyed = DestroyWindow(window);
        // The last error belongs to the thread, so it has to be read on the one whose call failed.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(window));

    // WM_CLOSE reaching the default procedure destroys the window.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST(WindowTest, AThreadsWindowsEndWithTheThread) {
    Register(L"Probe");
    HWND window = nullptr;
    DWORD threadId = 0;
    std::thread owner([&] {
        window =
            CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        threadId = GetCurrentThreadId();
        // Nobody takes this message: the thread ends with it still in the queue.
        PostMessageW(window, WM_USER, 0, 0);
    });
    owner.join(); // the thread's queue has ended when join returns
    ASSERT_NE(window, nullptr);
    // Creation on the other thread was recorded as well, so the list is emptied before checking
    // that nothing more arrives.
    seen.clear();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostThreadMessageW(threadId, WM_USER, 0, 0));
    EXPECT_TRUE(seen.empty()) << "no messages reach a window whose thread has gone";
}

TEST(WindowTest, ShowWindowAnswersThePreviousStateAndTellsTheWindow) {
    Register(L"Probe");
    HWND window =
        CreateWindowExW(0, L"Probe", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    seen.clear();
    // The answer is whether the window was visible before the call, so the first show gives FALSE
    // and the second one TRUE.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window));
    // Three calls give two messages, because showing a window that is already visible changes
    // nothing and sends none.
    ASSERT_EQ(MessagesOf(window), (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(FALSE));

    HWND visible = CreateWindowExW(0, L"Probe", L"", WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr);
    EXPECT_TRUE(IsWindowVisible(visible));
    DestroyWindow(visible);
    DestroyWindow(window);
}

TEST(WindowTest, TheScreenDcDrawsOnTheScreen) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), platform::GetScreenSize().cx);
    // At 16 bits per pixel red keeps its upper five bits: 255 becomes 31 * 8 = 248, and that is
    // the colour answered.
    EXPECT_EQ(SetPixel(screen, 0, 0, RGB(255, 0, 0)), RGB(248, 0, 0));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // A second DC sees what the first drew.
    HDC again = GetDC(nullptr);
    EXPECT_EQ(GetPixel(again, 0, 0), RGB(248, 0, 0));
    ReleaseDC(nullptr, again);
}

} // namespace

namespace {

// The windows overlap on purpose, so that each point tests one rule: depth, stacking order,
// visibility, activation or disabling.
TEST(WindowTest, APointFindsTheDeepestVisibleWindowOnTop) {
    Register(L"PointTest");
    // A parent makes the window a child, with x and y counted from the parent's corner.
    auto make = [](HWND parent, DWORD style, int x, int y, int w, int h) {
        return CreateWindowExW(0, L"PointTest", L"", style | (parent ? WS_CHILD : 0), x, y, w, h,
                               parent, nullptr, nullptr, nullptr);
    };
    HWND top = make(nullptr, WS_VISIBLE, 0, 0, 100, 100);
    HWND first = make(top, WS_VISIBLE, 10, 10, 40, 40);
    HWND over = make(top, WS_VISIBLE, 20, 20, 20, 20); // made later: on top of the first
    HWND inner = make(first, WS_VISIBLE, 2, 2, 5, 5);  // at (12, 12) to (17, 17) on screen
    // Made last and as large as the frame, it would take every point below if hidden windows
    // counted.
    HWND hidden = make(top, 0, 0, 0, 100, 100);
    struct Case {
        POINT point;
        HWND found;
    };
    // Both first (10 to 49) and over (20 to 39) hold (25, 25), and the later one wins; (45, 45) is
    // in first alone. The right edge is outside: a frame 100 wide ends at x = 99, so (100, 50)
    // finds nothing.
    const Case cases[] = {
        {{25, 25}, over}, {{12, 12}, inner},    {{45, 45}, first},
        {{80, 80}, top},  {{100, 50}, nullptr}, {{200, 200}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.point), c.found) << c.point.x << "," << c.point.y;

    // A popup over the frame takes the points it holds while it is the active window.
    HWND popup = make(nullptr, WS_VISIBLE | WS_POPUP, 0, 0, 30, 30);
    SetActiveWindow(popup);
    EXPECT_EQ(WindowFromPoint(POINT{25, 25}), popup);
    EXPECT_EQ(WindowFromPoint(POINT{45, 45}), first);
    // Activating the frame puts it above the popup again, so the same point goes back to the
    // frame's child.
    SetActiveWindow(top);
    EXPECT_EQ(WindowFromPoint(POINT{25, 25}), over);
    // Disabled beneath a modal popup, the active frame gives its points up to the popup, and
    // those of its own to no window; a popup kept as the frame's child is still found.
    HWND owned = CreateWindowExW(0, L"PointTest", L"", WS_VISIBLE | WS_POPUP, 60, 60, 20, 20, top,
                                 nullptr, nullptr, nullptr);
    EnableWindow(top, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{25, 25}), popup);
    // The child here is not disabled itself, but it lies in a disabled frame, so it is not found
    // either.
    EXPECT_EQ(WindowFromPoint(POINT{45, 45}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{65, 65}), owned);
    EnableWindow(top, TRUE);
    // The frame's children are not listed, since they are destroyed along with it.
    for (HWND window : {popup, hidden, top})
        DestroyWindow(window);
    // Empties the thread's queue, so that messages left by these windows do not turn up in a later
    // test.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

} // namespace
