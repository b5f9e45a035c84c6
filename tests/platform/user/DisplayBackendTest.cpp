/*
 * Puts a recording display backend under the window layer and checks which window, message box and
 * cursor changes reach it. The fake turns each reported change into a short string, and the tests
 * compare the whole list, so an extra report fails as surely as a missing one. Input goes the
 * other way: the message loop pumps the backend, which posts a tap that GetMessageW then returns.
 * The backend is a process-wide setting, so each test removes its own at the end.
 */
#include "platform/user/DisplayBackend.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the window layer reports, and brings in one tap as a posted message.
class FakeBackend : public platform::DisplayBackend {
public:
    void WindowShown(HWND window, bool visible) override {
        events.push_back((visible ? "shown " : "hidden ") + Name(window));
    }
    void WindowDestroyed(HWND window) override { events.push_back("destroyed " + Name(window)); }
    // The tap is posted once: clearing the target keeps later pumps from posting it again.
    void PumpEvents() override {
        ++pumps;
        if (tapTarget != nullptr) {
            PostMessageW(tapTarget, WM_LBUTTONDOWN, 0, MAKELONG(3, 4));
            tapTarget = nullptr;
        }
    }
    // No regular pumping is asked for, so GetMessageW has to pump before it blocks, or the tap
    // would never arrive.
    DWORD PumpIntervalMs() const override { return INFINITE; }
    // The text is assigned to a wstring, which must not be given null, so the caller has to
    // replace a null text first. A null caption does arrive here and is recorded as "(none)".
    int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) override {
        events.push_back("box " + std::string(owner == top ? "over top" : "alone"));
        boxText = text;
        boxCaption = caption != nullptr ? caption : L"(none)";
        boxType = type;
        // IDCANCEL differs from the headless answers, so a test can tell who answered. The 0 means
        // that no box was shown and passes the question on.
        return showsBoxes ? IDCANCEL : 0;
    }

    void CursorChanged(HCURSOR cursor) override {
        events.push_back(platform::IsWaitCursor(cursor) ? "wait cursor"
                         : cursor == nullptr            ? "no cursor"
                                                        : "arrow");
    }

    // Windows are told apart only by comparison with top, so a test must set it before the first
    // report it wants to see named.
    std::string Name(HWND window) const { return window == top ? "top" : "other"; }

    HWND top = nullptr;
    HWND tapTarget = nullptr;
    bool showsBoxes = true;
    std::wstring boxText, boxCaption;
    UINT boxType = 0;
    std::vector<std::string> events;
    int pumps = 0;
};

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(DisplayBackendTest, TopLevelWindowsAreReportedAndInputArrivesAsMessages) {
    // The test shares ownership with the platform, so it can still read the records while the
    // backend is installed.
    auto backend = std::make_shared<FakeBackend>();
    platform::SetDisplayBackend(backend);
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = Quiet;
    wndClass.lpszClassName = L"Shown";
    RegisterClassW(&wndClass);

    // Created without WS_VISIBLE, so showing it is a separate step that comes after its handle is
    // stored in the backend.
    HWND top =
        CreateWindowExW(0, L"Shown", L"", 0, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    backend->top = top;
    // The child is created visible and hidden later, which gives two changes that must not be
    // reported.
    HWND child = CreateWindowExW(0, L"Shown", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top,
                                 nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    ShowWindow(child, SW_HIDE);
    ValidateRect(top, nullptr); // the paint that showing asks for is not this test's

    backend->tapTarget = top;
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.hwnd, top);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_LBUTTONDOWN));
    // MAKELONG puts x = 3 in the low word and y = 4 in the high word, so lParam is 0x00040003.
    EXPECT_EQ(message.lParam, MAKELONG(3, 4));
    EXPECT_GE(backend->pumps, 1);

    // Destroying the parent destroys the child too, yet only the parent may appear in the list.
    DestroyWindow(top);
    EXPECT_EQ(backend->events, (std::vector<std::string>{"shown top", "destroyed top"}))
        << "child windows are the top-level window's business";
    platform::SetDisplayBackend(nullptr);
}

TEST(DisplayBackendTest, MessageBoxesGoToTheBackend) {
    auto backend = std::make_shared<FakeBackend>();
    platform::SetDisplayBackend(backend);
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = Quiet;
    wndClass.lpszClassName = L"Owner";
    RegisterClassW(&wndClass);
    HWND top =
        CreateWindowExW(0, L"Owner", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    backend->top = top;

    EXPECT_EQ(MessageBoxW(top, L"Card removed", L"ERROR", MB_OKCANCEL | MB_TOPMOST), IDCANCEL);
    EXPECT_EQ(backend->boxText, L"Card removed");
    EXPECT_EQ(backend->boxCaption, L"ERROR");
    EXPECT_EQ(backend->boxType, MB_OKCANCEL | MB_TOPMOST);
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDCANCEL);
    EXPECT_EQ(backend->boxText, L"") << "no text is an empty text";
    // Compared before the boxes below, which are recorded as well.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"box over top", "box alone"}));

    // A backend that shows no boxes leaves them to the headless answer.
    backend->showsBoxes = false;
    EXPECT_EQ(MessageBoxW(nullptr, L"text", nullptr, MB_YESNO), IDYES);
    // An owner that is no window fails the call.
    DestroyWindow(top);
    EXPECT_EQ(MessageBoxW(top, L"text", nullptr, MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    platform::SetDisplayBackend(nullptr);
}

} // namespace

TEST(DisplayBackendTest, TheWaitCursorOfNestedWaitsShowsUntilTheLastEnds) {
    auto backend = std::make_shared<FakeBackend>();
    platform::SetDisplayBackend(backend);
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), nullptr);
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), LoadCursorW(nullptr, IDC_ARROW));
    // An id that names no known cursor gives null and not a default cursor.
    EXPECT_EQ(LoadCursorW(nullptr, MakeCursorId(1)), nullptr);
    // Gives the wait a cursor to go back to, and accounts for the first "arrow" in the list.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    {
        CWinApp app;
        app.BeginWaitCursor();
        {
            CWaitCursor inner;
            EXPECT_TRUE(platform::IsWaitCursor(GetCursor()));
            inner.End();
            // If this second End counted, it would use up the outer wait's begin and the arrow
            // would return too early.
            inner.End(); // once only
            EXPECT_TRUE(platform::IsWaitCursor(GetCursor())) << "the outer wait goes on";
        }
        app.EndWaitCursor();
        app.EndWaitCursor(); // more ends than begins change nothing
        EXPECT_EQ(app.m_nWaitCursorCount, 0);
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    // The nested wait and the surplus ends add no entries: the cursor changes when the first wait
    // begins and when the last one ends.
    EXPECT_EQ(backend->events, (std::vector<std::string>{"arrow", "wait cursor", "arrow"}));
    SetCursor(nullptr);
    platform::SetDisplayBackend(nullptr);
}
