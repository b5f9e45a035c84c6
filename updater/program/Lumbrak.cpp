// Lumbrak, the desktop updater: copies "ruvato.exe" from beside itself onto the device
// connected through the remote API. Its PC's files (the registry with ActiveSync's key)
// lie under the layer's root folder, RUVATO_DEVICE_ROOT; its texts and dialog lie beside
// the program as text files.

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/resources/Resources.h"
#include "updater/CUpdaterApp.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

CUpdaterApp theApp;

// The program's own path as a path under the root folder, or empty when it lies outside.
std::wstring DevicePathOf(const fs::path& host) {
    std::error_code error;
    const fs::path root = fs::canonical(platform::GetDeviceRoot(), error);
    if (error)
        return {};
    const fs::path relative = host.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    std::wstring path = L"\\" + platform::Utf8ToWide(relative.string());
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

} // namespace

int main() {
    std::error_code error;
    const fs::path self = fs::canonical("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "Lumbrak: cannot find its own program file\n");
        return 1;
    }
    const std::wstring devicePath = DevicePathOf(self);
    if (devicePath.empty()) {
        std::fprintf(stderr, "Lumbrak: %s lies outside the root folder %s (RUVATO_DEVICE_ROOT)\n",
                     self.c_str(), platform::GetDeviceRoot().c_str());
        return 1;
    }
    platform::SetModuleFileName(devicePath.c_str());
    const fs::path folder = self.parent_path();
    if (!platform::LoadStringTableFile(nullptr, (folder / "Lumbrak.strings").string()) ||
        !platform::LoadDialogTemplateFile(nullptr, (folder / "Lumbrak.dialogs").string())) {
        std::fprintf(stderr, "Lumbrak: its texts and dialog are missing beside it\n");
        return 1;
    }
    return AfxWinMain();
}
