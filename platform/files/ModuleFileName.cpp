// GetModuleFileNameW for the program itself.

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cwchar>
#include <mutex>
#include <string>

namespace {
std::mutex nameMutex;
std::wstring moduleFileName = L"\\Storage Card\\Ruvato\\ruvato.exe";
} // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (module != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(nameMutex);
    if (moduleFileName.size() >= size) {
        // Cut to fit, terminated; the answer is the buffer size.
        std::wmemcpy(fileName, moduleFileName.c_str(), size - 1);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(fileName, moduleFileName.c_str(), moduleFileName.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(moduleFileName.size());
}

void platform::SetModuleFileName(LPCWSTR devicePath) {
    std::lock_guard<std::mutex> lock(nameMutex);
    moduleFileName = devicePath != nullptr ? devicePath : L"";
}
