// Hot keys: registration, keys turned into WM_HOTKEY, releases of MOD_KEYUP keys, and the
// active window's WM_ACTIVATE messages.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window procedure gets no pointer to the fixture, so the messages reach it through this global.
// It is null outside a test, and the procedure then records nothing.
std::vector<MSG>* received = nullptr;

// Keeps the four message kinds under test, so that creation and other housekeeping messages don't
// upset the exact counts.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (received != nullptr && (message == WM_HOTKEY || message == WM_KEYDOWN ||
                                message == WM_KEYUP || message == WM_ACTIVATE))
        received->push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcW(window, message, wParam, lParam);
}

class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        received = &messages;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.lpszClassName = L"HotKeysTestWindow";
        // The result isn't checked, because the class may still be registered from an earlier
        // test.
        RegisterClassW(&windowClass);
        first = CreateWindowExW(0, L"HotKeysTestWindow", L"first", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
        second = CreateWindowExW(0, L"HotKeysTestWindow", L"second", WS_POPUP, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    // The global is cleared before the fixture's vector goes away. The last loop removes messages
    // without dispatching them, so none is left in the thread's queue for the next test.
    void TearDown() override {
        DestroyWindow(first);
        DestroyWindow(second);
        received = nullptr;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    // Posted key and hot key messages reach RecordingProc only when this runs, while sent ones
    // such as WM_ACTIVATE arrive at once.
    void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    std::vector<MSG> messages;
    HWND first = nullptr;
    HWND second = nullptr;
};

TEST_F(HotKeysTest, RegisteredKeyReachesItsWindowWhereverTheFocusIs) {
    ASSERT_TRUE(RegisterHotKey(first, 0xBFD9, 0, VK_UP));
    // The second window is the target of the key, but the registration takes it to the first. The
    // result tells whether a message was posted.
    EXPECT_TRUE(platform::PostKeyMessage(second, true, VK_UP));
    // The release of a key without MOD_KEYUP is dropped.
    EXPECT_FALSE(platform::PostKeyMessage(second, false, VK_UP));
    // A key no one holds goes to the target as a keyboard message.
    EXPECT_TRUE(platform::PostKeyMessage(second, true, VK_DOWN));
    Pump();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, first);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_HOTKEY));
    // wParam carries the registration's id. lParam holds the modifiers in its low word and the key
    // in its high word, so VK_UP (0x26) gives 0x00260000.
    EXPECT_EQ(messages[0].wParam, 0xBFD9u);
    EXPECT_EQ(LOWORD(messages[0].lParam), 0);
    EXPECT_EQ(HIWORD(messages[0].lParam), VK_UP);
    EXPECT_EQ(messages[1].hwnd, second);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_KEYDOWN));
}

TEST_F(HotKeysTest, KeyUpRegistrationReportsPressAndRelease) {
    ASSERT_TRUE(RegisterHotKey(first, 0xC3, MOD_KEYUP, 0xC3));
    // Null is enough as a target here, since the registration names the window.
    platform::PostKeyMessage(nullptr, true, 0xC3);
    platform::PostKeyMessage(nullptr, false, 0xC3);
    Pump();
    ASSERT_EQ(messages.size(), 2u);
    // The low word tells press from release: MOD_KEYUP appears only on the release, although the
    // key was registered with it.
    EXPECT_EQ(LOWORD(messages[0].lParam), 0);
    EXPECT_EQ(LOWORD(messages[1].lParam), MOD_KEYUP);
}

TEST_F(HotKeysTest, TheNewestRegistrationHoldsAKeyUntilItIsReleased) {
    ASSERT_TRUE(RegisterHotKey(first, 38, 0, VK_UP));
    // Both windows now hold VK_UP. The first press goes to this newer one and, once it is
    // unregistered, the second press falls back to the older.
    ASSERT_TRUE(RegisterHotKey(second, 0xBFD9, MOD_KEYUP, VK_UP));
    platform::PostKeyMessage(nullptr, true, VK_UP);
    EXPECT_TRUE(UnregisterHotKey(second, 0xBFD9));
    platform::PostKeyMessage(nullptr, true, VK_UP);
    // The same window and id again replaces the registration.
    EXPECT_TRUE(RegisterHotKey(first, 38, MOD_KEYUP, VK_LEFT));
    // One entry shows that the old registration was replaced; a second one added beside it would
    // make two.
    ASSERT_EQ(platform::RegisteredHotKeys().size(), 1u);
    EXPECT_EQ(platform::RegisteredHotKeys()[0].virtualKey, static_cast<UINT>(VK_LEFT));
    // Pumping this late shows that a hot key message already posted still arrives after its
    // registration has been removed or changed.
    Pump();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, second);
    EXPECT_EQ(messages[0].wParam, 0xBFD9u);
    EXPECT_EQ(messages[1].hwnd, first);
    EXPECT_EQ(messages[1].wParam, 38u);

    SetLastError(0);
    // Id 38 exists, but for the first window. A registration is found by window and id together,
    // so this fails.
    EXPECT_FALSE(UnregisterHotKey(second, 38));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
    EXPECT_TRUE(UnregisterHotKey(first, 38));
    EXPECT_TRUE(platform::RegisteredHotKeys().empty());
}

TEST_F(HotKeysTest, KeysOfADestroyedWindowAreFree) {
    ASSERT_TRUE(RegisterHotKey(second, 1, 0, VK_LEFT));
    DestroyWindow(second);
    EXPECT_TRUE(platform::RegisteredHotKeys().empty());
    EXPECT_TRUE(RegisterHotKey(first, 2, 0, VK_LEFT));
    EXPECT_TRUE(UnregisterHotKey(first, 2));
    // The handle is no longer a window, so it can't take a key, not even a free one.
    EXPECT_FALSE(RegisterHotKey(second, 3, 0, VK_RIGHT));
}

TEST_F(HotKeysTest, ActivationTellsTheLosingWindowFirst) {
    SetActiveWindow(first);
    // Drops the messages of the first activation, so the counts below cover only the switch.
    messages.clear();
    EXPECT_EQ(SetActiveWindow(second), first);
    EXPECT_EQ(GetActiveWindow(), second);
    // No Pump is needed, because activation messages are sent straight to the window procedure.
    // The low word of wParam holds the state.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, first);
    EXPECT_EQ(LOWORD(messages[0].wParam), WA_INACTIVE);
    EXPECT_EQ(messages[1].hwnd, second);
    EXPECT_EQ(LOWORD(messages[1].wParam), WA_ACTIVE);
    // Activating the active window again sends nothing.
    messages.clear();
    SetActiveWindow(second);
    EXPECT_TRUE(messages.empty());
}

} // namespace
