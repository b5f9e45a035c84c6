#pragma once
// The display backend of a desktop: an SDL2 window the size of the device's screen shows
// the screen surface; the mouse is the touch screen (button presses, moves and releases
// go to the window under the pointer) and the keyboard the device's keys (arrows, Return,
// Escape, Backspace, + and -, F1 to F4 as the hardware keys). SDL's events and its window
// belong to the thread that made the backend, the program's main thread: the message loops of
// other threads (the voice's player runs one) pump nothing.

#include "platform/user/DisplayBackend.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace platform {

class SdlDisplayBackend : public DisplayBackend {
public:
    // A window for the screen's current size; null with the reason when SDL has no display.
    static std::shared_ptr<SdlDisplayBackend> Create(const std::string& title, std::string& error);
    ~SdlDisplayBackend() override;

    void WindowShown(HWND window, bool visible) override;
    void WindowDestroyed(HWND window) override;
    void PumpEvents() override;
    // The wait cursor shows as the desktop's busy pointer.
    void CursorChanged(HCURSOR cursor) override;
    DWORD PumpIntervalMs() const override { return 15; }

    // The virtual key of an SDL key code, 0 for keys the device lacks.
    static UINT VirtualKey(int sdlKey);
    // Copies the screen surface into the window.
    void Present();
    HWND MainWindow() const { return main_; }

private:
    SdlDisplayBackend() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* waitCursor_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    HWND main_ = nullptr;
    HWND pressed_ = nullptr; // the window a press went to gets the moves and the release
    DWORD thread_ = 0;       // the thread that made the window
};

} // namespace platform
