#pragma once
// Helpers of the settings-file tests.

#include "platform/files/Files.h"

#include <string>

// Number of temporary files (*.tmp) left in a device folder.
inline size_t TemporaryFilesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*.tmp").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    size_t count = 0;
    do {
        ++count;
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return count;
}
