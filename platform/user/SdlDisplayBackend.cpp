#include "platform/user/SdlDisplayBackend.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {

// The deepest visible window under the screen point, and the point in its coordinates.
HWND WindowAt(HWND top, POINT screen, POINT& local) {
    using user::UserState;
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    HWND found = nullptr;
    for (HWND current = top; current != nullptr;) {
        auto record = state.FindWindowRecord(current);
        if (!record || !record->visible)
            break;
        const POINT origin = state.ScreenOrigin(*record);
        const int w = record->rect.right - record->rect.left;
        const int h = record->rect.bottom - record->rect.top;
        if (screen.x < origin.x || screen.y < origin.y || screen.x >= origin.x + w ||
            screen.y >= origin.y + h)
            break;
        found = current;
        local = POINT{screen.x - origin.x, screen.y - origin.y};
        HWND next = nullptr;
        for (HWND child : state.ChildrenOf(current)) {
            auto childRecord = state.FindWindowRecord(child);
            if (!childRecord || !childRecord->visible)
                continue;
            const POINT o = state.ScreenOrigin(*childRecord);
            if (screen.x >= o.x && screen.y >= o.y &&
                screen.x < o.x + childRecord->rect.right - childRecord->rect.left &&
                screen.y < o.y + childRecord->rect.bottom - childRecord->rect.top)
                next = child; // the last made lies on top
        }
        current = next;
    }
    return found;
}

LPARAM PointParam(POINT point) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(point.y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(point.x & 0xFFFF));
}

} // namespace

std::shared_ptr<SdlDisplayBackend> SdlDisplayBackend::Create(const std::string& title,
                                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlDisplayBackend> backend(new SdlDisplayBackend);
    backend->thread_ = GetCurrentThreadId();
    const SIZE size = GetScreenSize();
    backend->width_ = size.cx;
    backend->height_ = size.cy;
    backend->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.cx,
                         size.cy, SDL_WINDOW_HIDDEN);
    if (backend->window_ != nullptr)
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    if (backend->renderer_ != nullptr)
        backend->texture_ = SDL_CreateTexture(backend->renderer_, SDL_PIXELFORMAT_RGB888,
                                              SDL_TEXTUREACCESS_STREAMING, size.cx, size.cy);
    if (backend->texture_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    return backend;
}

SdlDisplayBackend::~SdlDisplayBackend() {
    if (waitCursor_ != nullptr)
        SDL_FreeCursor(waitCursor_);
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplayBackend::WindowShown(HWND window, bool visible) {
    if (visible && main_ == nullptr && GetParent(window) == nullptr) {
        main_ = window;
        SDL_ShowWindow(window_);
    } else if (!visible && window == main_) {
        SDL_HideWindow(window_);
    }
}

void SdlDisplayBackend::CursorChanged(HCURSOR cursor) {
    if (IsWaitCursor(cursor)) {
        if (waitCursor_ == nullptr)
            waitCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (waitCursor_ != nullptr)
            SDL_SetCursor(waitCursor_);
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

void SdlDisplayBackend::WindowDestroyed(HWND window) {
    if (window == main_) {
        main_ = nullptr;
        SDL_HideWindow(window_);
    }
    if (window == pressed_)
        pressed_ = nullptr;
}

UINT SdlDisplayBackend::VirtualKey(int sdlKey) {
    switch (sdlKey) {
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_F1:
        return 0x70;
    case SDLK_F2:
        return 0x71;
    case SDLK_F3:
        return 0x72;
    case SDLK_F4:
        return 0x73;
    default:
        return 0;
    }
}

void SdlDisplayBackend::PumpEvents() {
    // SDL's event queue and its renderer are not safe on two threads at once.
    if (GetCurrentThreadId() != thread_)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            if (main_ != nullptr)
                PostMessageW(main_, WM_CLOSE, 0, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (main_ == nullptr)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const bool up = event.type == SDL_MOUSEBUTTONUP;
            if ((down || up) && event.button.button != SDL_BUTTON_LEFT)
                break;
            const POINT screen = event.type == SDL_MOUSEMOTION
                                     ? POINT{event.motion.x, event.motion.y}
                                     : POINT{event.button.x, event.button.y};
            if (event.type == SDL_MOUSEMOTION && pressed_ == nullptr)
                break; // a touch screen knows no hovering
            POINT local{};
            HWND target = down || pressed_ == nullptr ? WindowAt(main_, screen, local) : pressed_;
            if (target == nullptr)
                break;
            if (target == pressed_ && !down) {
                RECT rect{};
                GetWindowRect(target, &rect);
                local = POINT{screen.x - rect.left, screen.y - rect.top};
            }
            const UINT message = down ? WM_LBUTTONDOWN : up ? WM_LBUTTONUP : WM_MOUSEMOVE;
            PostMessageW(target, message, up ? 0 : MK_LBUTTON, PointParam(local));
            pressed_ = down ? target : up ? nullptr : pressed_;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const UINT key = VirtualKey(event.key.keysym.sym);
            HWND target = GetFocus() != nullptr ? GetFocus() : main_;
            if (key != 0)
                PostKeyMessage(target, event.type == SDL_KEYDOWN, key);
            break;
        }
        default:
            break;
        }
    }
    Present();
}

void SdlDisplayBackend::Present() {
    const SIZE size = GetScreenSize();
    if (size.cx != width_ || size.cy != height_)
        return; // the window keeps the size it was made with
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy != nullptr && bits != nullptr) {
        HGDIOBJ old = SelectObject(memory, copy);
        BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        SDL_UpdateTexture(texture_, nullptr, bits, width_ * 4);
        SelectObject(memory, old);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }
    if (copy != nullptr)
        DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace platform
