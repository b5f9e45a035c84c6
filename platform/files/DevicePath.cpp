#include "platform/files/detail/DevicePath.h"

#include "platform/crt/CaseFolding.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::mutex rootMutex;
std::string deviceRoot; // empty until set or first asked for

std::string DefaultRoot() {
    if (const char* fromEnvironment = std::getenv("RUVATO_DEVICE_ROOT"))
        if (*fromEnvironment != 0)
            return fs::absolute(fromEnvironment).lexically_normal().string();
    std::error_code error;
    fs::path current = fs::current_path(error);
    return (current / "device").lexically_normal().string();
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Splits at "\" and "/", dropping empty and "." components and applying ".." without
// ever going above the root.
std::vector<std::wstring> Components(const wchar_t* path) {
    std::vector<std::wstring> parts;
    std::wstring current;
    auto finish = [&] {
        if (current.empty() || current == L".") {
        } else if (current == L"..") {
            if (!parts.empty())
                parts.pop_back();
        } else {
            parts.push_back(current);
        }
        current.clear();
    };
    for (const wchar_t* p = path; *p != 0; ++p) {
        if (*p == L'\\' || *p == L'/')
            finish();
        else
            current += *p;
    }
    finish();
    return parts;
}

// The entry of the folder that carries the name: the exact one if there is one, else
// the first in byte order that matches case-insensitively. Empty when none does.
std::string MatchEntry(const fs::path& folder, const std::wstring& name) {
    std::string exact = WideToUtf8(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder / exact, error)))
        return exact;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (SameName(Utf8ToWide(entry), name))
            matches.push_back(entry);
    }
    if (matches.empty())
        return {};
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

void SetDeviceRoot(const std::string& hostFolder) {
    std::lock_guard<std::mutex> lock(rootMutex);
    deviceRoot = WithoutTrailingSlash(fs::absolute(hostFolder).lexically_normal().string());
}

std::string GetDeviceRoot() {
    std::lock_guard<std::mutex> lock(rootMutex);
    if (deviceRoot.empty())
        deviceRoot = WithoutTrailingSlash(DefaultRoot());
    return deviceRoot;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperChar(a[i]) != ToUpperChar(b[i]))
            return false;
    }
    return true;
}

ResolvedPath ResolvePath(LPCWSTR devicePath) {
    return ResolvePathUnder(GetDeviceRoot(), devicePath);
}

ResolvedPath ResolvePathUnder(const std::string& hostRoot, LPCWSTR devicePath) {
    ResolvedPath result;
    fs::path host = hostRoot;
    if (devicePath == nullptr || *devicePath == 0) {
        result.empty = true;
        result.isRoot = true;
        result.host = host.string();
        return result;
    }
    std::vector<std::wstring> parts = Components(devicePath);
    result.isRoot = parts.empty();
    bool folderExists = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string entry;
        if (folderExists)
            entry = MatchEntry(host, parts[i]);
        bool last = i + 1 == parts.size();
        if (entry.empty()) {
            entry = WideToUtf8(parts[i]);
            if (!last)
                folderExists = false;
        }
        host /= entry;
        if (!last && folderExists) {
            std::error_code error;
            folderExists = fs::is_directory(host, error);
        }
    }
    result.parentExists = folderExists;
    if (!parts.empty())
        result.lastName = parts.back();
    result.host = host.string();
    return result;
}

std::string ResolveDevicePath(LPCWSTR devicePath) {
    return ResolvePath(devicePath).host;
}

} // namespace platform
