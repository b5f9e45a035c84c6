#pragma once
// Resolution of device paths onto host paths under the device root.

#include "platform/WinTypes.h"

#include <string>

namespace platform {

struct ResolvedPath {
    std::string host;         // the host path
    bool empty = false;       // the device path named nothing at all
    bool isRoot = false;      // the device path is the root "\"
    bool parentExists = true; // every component but the last exists as a folder
    std::wstring lastName;    // the last component as written (empty for the root)
};

ResolvedPath ResolvePath(LPCWSTR devicePath);
// The same under another host folder standing for "\\" (a remote device's store).
ResolvedPath ResolvePathUnder(const std::string& hostRoot, LPCWSTR devicePath);

// Compares two names as the device's storage does (case-insensitively).
bool SameName(const std::wstring& a, const std::wstring& b);

} // namespace platform
