// The SDL2 display backend on SDL's dummy video driver: the screen's window shows, and a
// pushed key and tap arrive as the device's window messages.

#include "platform/user/SdlDisplayBackend.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

// The tests read messages out of the queue themselves, so this procedure only has to answer what
// creating and destroying the windows sends.
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class SdlDisplayBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so the variable has to be set before
        // Create.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        backend_ = platform::SdlDisplayBackend::Create("ruvato test", error);
        // A failure here ends the test before its body; TearDown still runs, with both window
        // handles null.
        ASSERT_NE(backend_, nullptr) << error;
        platform::SetDisplayBackend(backend_);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Plain;
        windowClass.lpszClassName = L"SdlBackendTest";
        RegisterClassW(&windowClass);
        const SIZE screen = platform::GetScreenSize();
        // The frame covers the screen from (0, 0), so its coordinates are those of the screen, and
        // the child takes x 20 to 69 and y 30 to 69.
        top_ = CreateWindowExW(0, L"SdlBackendTest", L"Strivane", WS_POPUP | WS_VISIBLE, 0, 0,
                               screen.cx, screen.cy, nullptr, nullptr, nullptr, nullptr);
        child_ = CreateWindowExW(0, L"SdlBackendTest", L"", WS_CHILD | WS_VISIBLE, 20, 30, 50, 40,
                                 top_, nullptr, nullptr, nullptr);
    }
    // The windows go while the backend is still installed, and the backend is taken out of use
    // before the fixture drops its own reference.
    void TearDown() override {
        DestroyWindow(top_);
        platform::SetDisplayBackend(nullptr);
        backend_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    std::shared_ptr<platform::SdlDisplayBackend> backend_;
    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(SdlDisplayBackendTest, KeysAndTapsArriveAsWindowMessages) {
    EXPECT_EQ(backend_->MainWindow(), top_) << "the screen's window shows";

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // The point (25, 40) lies inside the child, whose corner is at (20, 30), so the child should
    // see it as (5, 10).
    press.button.x = 25;
    press.button.y = 40;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    // Turns the SDL events queued above into window messages; the peeks below filter by message,
    // so others in the queue do not disturb them.
    backend_->PumpEvents();

    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_LEFT));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child_) << "the window under the pointer takes the tap";
    // The y goes in the high word and the x in the low one: 40 - 30 = 10 and 25 - 20 = 5.
    EXPECT_EQ(message.lParam, static_cast<LPARAM>((10 << 16) | 5)) << "in its own coordinates";
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child_);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    backend_->PumpEvents();
    // The close request is taken from the queue and not dispatched, so the frame still exists for
    // TearDown.
    ASSERT_TRUE(PeekMessageW(&message, top_, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// A name of its own makes this a separate suite, so the threaded setup below applies to it and not
// to the base fixture's tests.
class SdlDisplayBackendThreadTest : public SdlDisplayBackendTest {};
RUVATO_THREADED_SUITE(SdlDisplayBackendThreadTest);

// SDL's input and window belong to the thread that made the backend: the message loop of
// another thread (the voice's player runs one) neither takes SDL's events nor draws.
TEST_F(SdlDisplayBackendThreadTest, OnlyTheThreadThatMadeTheWindowPumpsSdl) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    std::thread other([] {
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    });
    other.join();
    // With no array to fill, SDL_PEEKEVENT only counts the matching events and leaves them queued.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1)
        << "the key is still SDL's";

    MSG message{};
    // PumpEvents is not called here: the peek on the owning thread fetches the key itself, and the
    // count below drops to 0.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
}

// A key that the device lacks, such as a letter, maps to 0.
TEST(SdlDisplayBackendKeysTest, DeviceKeysOnly) {
    EXPECT_EQ(platform::SdlDisplayBackend::VirtualKey(SDLK_RETURN), static_cast<UINT>(VK_RETURN));
    EXPECT_EQ(platform::SdlDisplayBackend::VirtualKey(SDLK_F2), 0x71u);
    EXPECT_EQ(platform::SdlDisplayBackend::VirtualKey(SDLK_a), 0u);
}

} // namespace
