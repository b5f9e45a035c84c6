#include "framework/core/MessageWindow.h"

#include "framework/core/ConnectionList.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageWindowClass.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Private notification messages, as a receiver library posts them.
constexpr UINT kNotify = 0x9030;
constexpr UINT kQuery = 0x9031;
constexpr UINT kDone = WM_USER + 99;

struct Call {
    std::string who;
    UINT message;
    WPARAM wParam;
    DWORD thread;
};
std::vector<Call> calls;

std::vector<std::string> Who() {
    std::vector<std::string> names;
    for (const Call& call : calls)
        names.push_back(call.who);
    return names;
}

std::vector<UINT> baseMessages;

LRESULT CALLBACK Base(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    baseMessages.push_back(message);
    if (message == kQuery)
        return 555;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A handler target: records its calls; each handler can mark the message handled.
class Target {
public:
    explicit Target(std::string name) : name_(std::move(name)) {}
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    void First(UINT message, WPARAM wParam, LPARAM, LRESULT* result, BYTE*) {
        calls.push_back({name_ + ".First", message, wParam, GetCurrentThreadId()});
        *result = 1;
    }
    // Answers wParam + 1 and marks the message handled.
    int Second(UINT message, WPARAM wParam, LPARAM, LRESULT* result, BYTE* handled) {
        calls.push_back({name_ + ".Second", message, wParam, GetCurrentThreadId()});
        *result = static_cast<LRESULT>(wParam + 1);
        *handled = 1;
        return 12345; // ignored
    }
    void Third(UINT message, WPARAM wParam, LPARAM, LRESULT*, BYTE*) {
        calls.push_back({name_ + ".Third", message, wParam, GetCurrentThreadId()});
    }

private:
    std::string name_;
    vexo::ConnectionList connections_;
};

struct DeviceKind {};
using DeviceClass = MessageWindowClass<DeviceKind>;

// Registers the device kind once per test process, with a base procedure that records.
void RegisterDeviceKind() {
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = Base;
    DeviceClass::Register(wndClass, nullptr);
}

HWND CreateHidden(MessageWindow& window) {
    HWND hwnd = CreateWindowExW(0, DeviceClass::ClassName(), L"GNS", 0, 0, 0, 1, 1, nullptr,
                                nullptr, nullptr, &window);
    ShowWindow(hwnd, SW_HIDE);
    return hwnd;
}

// Window classes and each kind's statics are the process's: the first registration of
// a kind is seen in a fresh run only (and its class then stays out of this process,
// where another kind of the same attributes would get the same name).
int CheckClassNameComesFromTheRecord() {
    struct ZeroKind {};
    using ZeroClass = MessageWindowClass<ZeroKind>;
    int step = 0;
    auto check = [&step](bool holds) {
        ++step;
        if (!holds) {
            std::fprintf(stderr, "check %d failed\n", step);
        }
        return holds;
    };
    if (!check(std::wstring(ZeroClass::ClassName()).empty()))
        return step;

    WNDCLASSW wndClass{};
    const ATOM atom = ZeroClass::Register(wndClass, nullptr);
    const auto brush = reinterpret_cast<std::uintptr_t>(GetStockObject(WHITE_BRUSH));
    const std::wstring expected =
        L"Pwc" + std::to_wstring(CS_DBLCLKS) + L"0" + std::to_wstring(brush) + L"0" + L"0";
    // The caller's record is filled in.
    if (!check(atom != 0) || !check(std::wstring(ZeroClass::ClassName()) == expected) ||
        !check(wndClass.style == static_cast<UINT>(CS_DBLCLKS)) ||
        !check(wndClass.hbrBackground == GetStockObject(WHITE_BRUSH)) ||
        !check(wndClass.cbWndExtra == 4) ||
        !check(wndClass.lpfnWndProc == &ZeroClass::WindowProc) ||
        !check(wndClass.lpszClassName == ZeroClass::ClassName()))
        return step;

    // A second registration of the kind changes nothing, whatever it passes.
    WNDCLASSW other{};
    other.style = CS_HREDRAW;
    other.cbWndExtra = 16;
    if (!check(ZeroClass::Register(other, nullptr) == 0) ||
        !check(std::wstring(ZeroClass::ClassName()) == expected) || !check(other.cbWndExtra == 16))
        return step;

    // Another kind has statics of its own; its attributes give another name.
    struct PopupKind {};
    using PopupClass = MessageWindowClass<PopupKind>;
    WNDCLASSW popup{};
    popup.style = CS_HREDRAW;
    popup.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const auto black = reinterpret_cast<std::uintptr_t>(GetStockObject(BLACK_BRUSH));
    if (!check(PopupClass::Register(popup, nullptr) != 0) ||
        !check(std::wstring(PopupClass::ClassName()) ==
               L"Pwc10" + std::wstring(L"0") + std::to_wstring(black) + L"00"))
        return step;
    return 0;
}

RUVATO_THREADED_SUITE(MessageWindowTest);

TEST(MessageWindowTest, TheClassNameComesFromTheRecord) {
    EXPECT_IN_FRESH_PROCESS(CheckClassNameComesFromTheRecord);
}

TEST(MessageWindowTest, HandlersOfOneMessageRunInTheOrderAdded) {
    RegisterDeviceKind();
    calls.clear();
    baseMessages.clear();
    Target device("device");
    MessageWindow window;
    // Two handlers of the notification, as the receiver device adds them.
    ConnectMessage(window, kNotify, &device, &Target::First);
    ConnectMessage(window, kNotify, &device, &Target::Second);
    ConnectMessage(window, kNotify, &device, &Target::Third);
    ConnectMessage(window, WM_CREATE, &device, &Target::Third);
    EXPECT_EQ(device.GetConnectionList().size(), 4u);

    HWND hwnd = CreateHidden(window);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.hwnd, hwnd) << "set on WM_CREATE";
    ASSERT_EQ(Who(), std::vector<std::string>{"device.Third"}) << "WM_CREATE is dispatched";

    // Second marks it handled: the result is its value, the base procedure is skipped,
    // and Third still runs after it.
    calls.clear();
    baseMessages.clear();
    EXPECT_EQ(SendMessageW(hwnd, kNotify, 41, 0), 42);
    EXPECT_EQ(Who(), (std::vector<std::string>{"device.First", "device.Second", "device.Third"}));
    EXPECT_TRUE(baseMessages.empty());

    // Messages without handlers, or not marked handled, reach the base procedure.
    EXPECT_EQ(SendMessageW(hwnd, kQuery, 0, 0), 555);
    EXPECT_EQ(baseMessages, std::vector<UINT>{kQuery});

    // The window keeps its object in the extra bytes as a whole pointer.
    EXPECT_EQ(GetWindowLongW(hwnd, 0), reinterpret_cast<LONG_PTR>(&window));
    window.disconnect(&device);
    window.destroy();
}

TEST(MessageWindowTest, PostedAndSentMessagesFromAnotherThreadRunOnTheWindowsThread) {
    RegisterDeviceKind();
    calls.clear();
    Target device("device");
    MessageWindow window;
    ConnectMessage(window, kNotify, &device, &Target::First);
    ConnectMessage(window, kNotify, &device, &Target::Third);
    ConnectMessage(window, kQuery, &device, &Target::Second);
    HWND hwnd = CreateHidden(window);
    ASSERT_NE(hwnd, nullptr);
    // The loop below ends on kDone; a timer bounds it should that never come.
    SetTimer(hwnd, 1, 10000, nullptr);

    LRESULT answer = 0;
    std::thread receiver([&] {
        PostMessageW(hwnd, kNotify, 7, 0);
        answer = SendMessageW(hwnd, kQuery, 99, 0);
        PostMessageW(hwnd, kDone, 0, 0);
    });
    MSG message{};
    bool done = false;
    while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        ASSERT_NE(message.message, static_cast<UINT>(WM_TIMER)) << "timed out";
        done = message.message == kDone;
        DispatchMessageW(&message);
    }
    receiver.join();

    EXPECT_EQ(answer, 100);
    // The sent message may overtake the posted one (sent messages are handled first);
    // the two handlers of the notification keep their order.
    std::vector<std::string> notify, query;
    for (const Call& call : calls) {
        EXPECT_EQ(call.thread, GetCurrentThreadId()) << call.who;
        (call.message == kNotify ? notify : query).push_back(call.who);
        EXPECT_EQ(call.wParam, call.message == kNotify ? 7u : 99u) << call.who;
    }
    EXPECT_EQ(notify, (std::vector<std::string>{"device.First", "device.Third"}));
    EXPECT_EQ(query, std::vector<std::string>{"device.Second"});
    KillTimer(hwnd, 1);
    window.disconnect(&device);
    window.destroy();
}

TEST(MessageWindowTest, DisconnectingOneTargetLeavesTheOthersInOrder) {
    RegisterDeviceKind();
    calls.clear();
    Target a("a"), b("b");
    MessageWindow window;
    ConnectMessage(window, kNotify, &a, &Target::First);
    ConnectMessage(window, kNotify, &b, &Target::First);
    ConnectMessage(window, kNotify, &a, &Target::Third);
    ConnectMessage(window, kNotify, &b, &Target::Third);
    ConnectMessage(window, kQuery, &a, &Target::First);
    HWND hwnd = CreateHidden(window);

    window.disconnect(&a);
    EXPECT_TRUE(a.GetConnectionList().empty());
    EXPECT_EQ(b.GetConnectionList().size(), 2u);
    SendMessageW(hwnd, kNotify, 0, 0);
    SendMessageW(hwnd, kQuery, 0, 0);
    EXPECT_EQ(Who(), (std::vector<std::string>{"b.First", "b.Third"}));
    window.disconnect(&a); // nothing left of a: no effect
    EXPECT_EQ(b.GetConnectionList().size(), 2u);
    window.destroy();
}

TEST(MessageWindowTest, ATargetThatGoesFirstTakesItsHandlersAlong) {
    RegisterDeviceKind();
    calls.clear();
    Target stays("stays");
    MessageWindow window;
    ConnectMessage(window, kNotify, &stays, &Target::First);
    Target gone("gone");
    ConnectMessage(window, kNotify, &gone, &Target::Third);
    ConnectMessage(window, kNotify, &stays, &Target::Third);
    HWND hwnd = CreateHidden(window);

    // What the target's connection list does when the target is destroyed: its handlers
    // leave the window's map.
    gone.GetConnectionList().disconnectAll();
    SendMessageW(hwnd, kNotify, 0, 0);
    EXPECT_EQ(Who(), (std::vector<std::string>{"stays.First", "stays.Third"}));
    window.disconnect(&gone); // finds nothing
    EXPECT_EQ(stays.GetConnectionList().size(), 2u);
    window.destroy();
}

TEST(MessageWindowTest, DestroyEndsTheHandlersAndTheWindow) {
    RegisterDeviceKind();
    calls.clear();
    baseMessages.clear();
    Target device("device");
    MessageWindow window;
    ConnectMessage(window, WM_DESTROY, &device, &Target::Third);
    ConnectMessage(window, kNotify, &device, &Target::Second);
    HWND hwnd = CreateHidden(window);
    baseMessages.clear();

    window.destroy();
    EXPECT_EQ(window.hwnd, nullptr);
    EXPECT_EQ(window.enabled, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(device.GetConnectionList().empty());
    EXPECT_TRUE(calls.empty()) << "dispatching stops before the window goes";
    EXPECT_EQ(baseMessages, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST(MessageWindowTest, WithoutAnEnabledObjectTheWindowIsItsBaseProcedure) {
    RegisterDeviceKind();
    calls.clear();
    Target device("device");
    MessageWindow window;
    ConnectMessage(window, kQuery, &device, &Target::Second);
    HWND hwnd = CreateHidden(window);
    window.enabled = 0;
    EXPECT_EQ(SendMessageW(hwnd, kQuery, 1, 0), 555);
    window.enabled = 1;
    EXPECT_EQ(SendMessageW(hwnd, kQuery, 1, 0), 2);

    // A window made without an object answers through the base procedure alone.
    HWND bare = CreateWindowExW(0, DeviceClass::ClassName(), L"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(SendMessageW(bare, kQuery, 1, 0), 555);
    DestroyWindow(bare);
    window.disconnect(&device);
    window.destroy();
}

TEST(MessageWindowTest, AWmCreateWithoutItsRecordKeepsTheObject) {
    RegisterDeviceKind();
    calls.clear();
    Target device("device");
    MessageWindow window;
    ConnectMessage(window, WM_CREATE, &device, &Target::Third);
    ConnectMessage(window, kQuery, &device, &Target::Second);
    HWND hwnd = CreateHidden(window);
    ASSERT_NE(hwnd, nullptr);
    calls.clear();

    // Sent by hand with no creation record: dispatched as any message, nothing stored.
    SendMessageW(hwnd, WM_CREATE, 0, 0);
    EXPECT_EQ(Who(), std::vector<std::string>{"device.Third"});
    EXPECT_EQ(GetWindowLongW(hwnd, 0), reinterpret_cast<LONG_PTR>(&window));
    EXPECT_EQ(window.hwnd, hwnd);
    EXPECT_EQ(SendMessageW(hwnd, kQuery, 4, 0), 5);
    window.disconnect(&device);
    window.destroy();
}

} // namespace
