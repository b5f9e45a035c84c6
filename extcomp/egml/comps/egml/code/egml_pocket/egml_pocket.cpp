#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket.h"

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "platform/gdi/Gdi.h"

#include <cstring>
#include <new>

namespace {

constexpr char reportSource[] = "egml_pocket";

// The one window screen: its window, DIB section and memory context.
HWND windowScreenWindow = nullptr;
HBITMAP windowScreenDib = nullptr;
HDC windowScreenDc = nullptr;
HGDIOBJ windowScreenPrevious = nullptr;

void DestroyWindowScreenObjects() {
    if (windowScreenDc != nullptr) {
        SelectObject(windowScreenDc, windowScreenPrevious);
        DeleteDC(windowScreenDc);
    }
    if (windowScreenDib != nullptr)
        DeleteObject(windowScreenDib);
    windowScreenWindow = nullptr;
    windowScreenDib = nullptr;
    windowScreenDc = nullptr;
    windowScreenPrevious = nullptr;
}

} // namespace

eGML_Screen* eGML_PocketInstance::CreateScreenOverBuffers(std::uint32_t format, std::uint32_t width,
                                                          std::uint32_t height,
                                                          std::uint32_t bufferCount,
                                                          void* const* buffers, bool external) {
    eGML_Screen* screen = new (std::nothrow) eGML_PocketScreen(this, width, height);
    return eGML_Screen::FinishOverBuffers(screen, format, bufferCount, buffers, external);
}

eGML_Screen* eGML_PocketInstance::CreateScreen(bool present, std::uint32_t format,
                                               std::uint32_t width, std::uint32_t height,
                                               std::uint32_t bufferCount,
                                               std::uint32_t bitsPerPixel) {
    eGML_Screen* screen = new (std::nothrow) eGML_PocketScreen(this, width, height);
    return eGML_Screen::FinishOwnBuffers(screen, present, format, bufferCount, bitsPerPixel);
}

eGML_Screen* eGML_PocketInstance::CreateWindowScreen(HWND window) {
    if (!EGML_ASSERT(windowScreenWindow == nullptr, "only one window screen can exist"))
        return nullptr;
    RECT client{};
    if (!GetClientRect(window, &client))
        return nullptr;
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_BITFIELDS;
    info.bmiHeader.biXPelsPerMeter = 2735;
    info.bmiHeader.biYPelsPerMeter = 2735;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.bmiColors, masks, sizeof(masks));

    HDC windowDc = GetDC(window);
    if (windowDc == nullptr)
        return nullptr;
    void* bits = nullptr;
    windowScreenDib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    windowScreenDc = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    if (windowScreenDib == nullptr || windowScreenDc == nullptr || bits == nullptr) {
        DestroyWindowScreenObjects();
        return nullptr;
    }
    windowScreenPrevious = SelectObject(windowScreenDc, windowScreenDib);
    windowScreenWindow = window;

    auto* screen = new (std::nothrow) eGML_PocketScreen(this, static_cast<std::uint32_t>(width),
                                                        static_cast<std::uint32_t>(height));
    if (screen != nullptr)
        screen->windowScreen_ = true;
    void* const buffers[1] = {bits};
    eGML_Screen* result =
        eGML_Screen::FinishOverBuffers(screen, eGML_FormatRGB565, 1, buffers, true);
    if (result == nullptr) {
        if (screen == nullptr)
            DestroyWindowScreenObjects();
        return nullptr;
    }
    result->present = 0;
    return result;
}

eGML_PocketScreen::eGML_PocketScreen(eGML_Instance* owningInstance, std::uint32_t w,
                                     std::uint32_t h)
    : eGML_Screen(owningInstance, w, h) {}

eGML_PocketScreen::~eGML_PocketScreen() {
    if (windowScreen_) {
        // The buffers live in the DIB section: release them before it goes.
        for (eGML_Bitmap*& buffer : buffers) {
            if (buffer != nullptr)
                buffer->Release();
            buffer = nullptr;
        }
        DestroyWindowScreenObjects();
    }
}

eGML_Bitmap* eGML_PocketScreen::CreateBitmap(std::uint32_t newFormat, std::uint32_t w,
                                             std::uint32_t h, bool ext, void* buffer) {
    if (newFormat != eGML_FormatRGB565)
        return eGML_Screen::CreateBitmap(newFormat, w, h, ext, buffer);
    eGML_Bitmap* bitmap = new (std::nothrow) eGML_Bitmap565(this, w, h, ext, buffer);
    if (bitmap != nullptr && bitmap->pixels == nullptr && w != 0 && h != 0) {
        bitmap->Release();
        return nullptr;
    }
    return bitmap;
}

void eGML_PocketScreen::ShowDisplayBuffer() {
    if (!windowScreen_ || windowScreenWindow == nullptr)
        return;
    HDC windowDc = GetDC(windowScreenWindow);
    if (windowDc == nullptr)
        return;
    BitBlt(windowDc, 0, 0, static_cast<int>(width), static_cast<int>(height), windowScreenDc, 0, 0,
           SRCCOPY);
    ReleaseDC(windowScreenWindow, windowDc);
}
