#pragma once
// The device port of eGML: the instance that is actually created and its screen class,
// which adds RGB565 bitmaps and can show itself on a window.

#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "platform/user/User.h"

class eGML_PocketInstance : public eGML_Instance {
public:
    eGML_PocketInstance() = default;

    eGML_Screen* CreateScreenOverBuffers(std::uint32_t format, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t bufferCount,
                                         void* const* buffers, bool external) override;
    eGML_Screen* CreateScreen(bool present, std::uint32_t format, std::uint32_t width,
                              std::uint32_t height, std::uint32_t bufferCount,
                              std::uint32_t bitsPerPixel) override;
    std::uint8_t QueryFlags() const override { return 0; }
    void OnStartup() override {}
    // A one-buffer RGB565 screen on a DIB section of the window's client size; setting its
    // display buffer copies it to the window. Only one window screen exists at a time.
    virtual eGML_Screen* CreateWindowScreen(HWND window);
};

class eGML_PocketScreen : public eGML_Screen {
public:
    eGML_PocketScreen(eGML_Instance* instance, std::uint32_t width, std::uint32_t height);
    ~eGML_PocketScreen() override;

    // Adds RGB565 bitmaps (format 4) to the formats of the base screen.
    eGML_Bitmap* CreateBitmap(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                              bool external, void* buffer) override;

protected:
    void ShowDisplayBuffer() override;

private:
    friend class eGML_PocketInstance;
    bool windowScreen_ = false;
};
