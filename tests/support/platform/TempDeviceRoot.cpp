#include "tests/support/platform/TempDeviceRoot.h"

#include "platform/files/Files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TempDeviceRoot::TempDeviceRoot() : previousRoot_(platform::GetDeviceRoot()) {
    std::string pattern = (fs::temp_directory_path() / "ruvato-device-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary device root");
    root_ = pattern;
    platform::SetDeviceRoot(root_);
}

TempDeviceRoot::~TempDeviceRoot() {
    platform::SetDeviceRoot(previousRoot_);
    std::error_code error;
    // Read-only entries are removed as well: the folder's own permissions decide.
    fs::remove_all(root_, error);
}

std::string TempDeviceRoot::HostPath(const std::wstring& devicePath) const {
    return platform::ResolveDevicePath(devicePath.c_str());
}

void TempDeviceRoot::WriteHostFile(const std::wstring& devicePath, std::string_view bytes) const {
    fs::path path = HostPath(devicePath);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string TempDeviceRoot::ReadHostFile(const std::wstring& devicePath) const {
    std::ifstream in(HostPath(devicePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDeviceRoot::HostFileExists(const std::wstring& devicePath) const {
    std::error_code error;
    return fs::exists(HostPath(devicePath), error);
}

void TempDeviceRoot::MakeHostFolder(const std::wstring& devicePath) const {
    fs::create_directories(HostPath(devicePath));
}
