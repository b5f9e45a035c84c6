// skinview: draws the controls of a layout file with a skin into a PNG file, each control
// at its place in its four states (normal, focused, pressed, disabled: four panels side by
// side), and the on-screen keyboards its "keyboard" sections name, so that a person can
// look at a skin without the program.
//
//   skinview <skins folder> <skin> <layout.ini> <output.png> [-size WIDTHxHEIGHT]
//
// <skins folder>: the folder holding the skin folders; <skin>: the skin's name (the folder
// <skins folder>/<skin> with <skin>.ini, its bitmaps and SkinIcons.sfs). -size: the screen
// whose layout scale applies (default 240x320). The exit status is 0 when the picture was
// written, 1 when the layout or the skin is missing or the file cannot be written, 2 for
// bad arguments.

#include "tools/skinview/SkinView.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long kMaxSide = 2048;

int Usage() {
    std::fprintf(stderr, "usage: skinview <skins folder> <skin> <layout.ini> <output.png> "
                         "[-size WIDTHxHEIGHT]\n");
    return 2;
}

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    while (path.size() > 1 && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool ParseSize(const std::string& text, long& width, long& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    width = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x)
        return false;
    height = std::strtol(text.c_str() + x + 1, &end, 10);
    return *end == '\0' && width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7)
        return Usage();
    long width = 240;
    long height = 320;
    if (argc == 7 && (std::string(argv[5]) != "-size" || !ParseSize(argv[6], width, height)))
        return Usage();
    const std::wstring skin = platform::Utf8ToWide(argv[2]);
    if (skin.empty() || skin.find_first_of(L"/\\") != std::wstring::npos || skin == L"..")
        return Usage();
    // Host paths are the device's paths below "/".
    platform::SetDeviceRoot("/");
    SkinView view;
    std::string error;
    if (!view.Render(ToDevicePath(argv[1]), skin, ToDevicePath(argv[3]), static_cast<int>(width),
                     static_cast<int>(height), error)) {
        std::fprintf(stderr, "skinview: %s\n", error.c_str());
        return 1;
    }
    if (!view.WritePng(argv[4], error)) {
        std::fprintf(stderr, "skinview: %s: %s\n", argv[4], error.c_str());
        return 1;
    }
    std::printf("%zu controls, %d x %d pixels\n", view.Controls().size(), view.Width(),
                view.Height());
    return 0;
}
