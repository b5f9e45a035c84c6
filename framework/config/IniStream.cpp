#include "framework/config/detail/IniStream.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

namespace IniStream {

WFILE* OpenOrCreate(const std::wstring& path, DWORD& error) {
    error = ERROR_SUCCESS;
    if (WFILE* stream = _wfopen(path.c_str(), L"rt"))
        return stream;
    // Create only when the file does not exist; an existing file is never truncated.
    HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    CloseHandle(created);
    if (WFILE* stream = _wfopen(path.c_str(), L"rt"))
        return stream;
    error = GetLastError();
    return nullptr;
}

} // namespace IniStream
