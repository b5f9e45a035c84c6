#include "routing/RouteLog.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>

RouteLog::~RouteLog() {
    Close();
}

void RouteLog::Close() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
}

bool RouteLog::Open() {
    Close();
    if (GetFileAttributesW(kFolder) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryW(kFolder, nullptr);
    }
    // Any descriptor asks for a file of the owner's alone.
    char privateDescriptor = 0;
    SECURITY_ATTRIBUTES owner{sizeof(SECURITY_ATTRIBUTES), &privateDescriptor, FALSE};
    file_ = CreateFileW(kPath, GENERIC_WRITE, FILE_SHARE_READ, &owner, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The text as a text-mode stream writes it.
    static const char kOpened[] = "Map opened\r\n";
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::strlen(kOpened));
    if (!WriteFile(file_, kOpened, size, &written, nullptr) || written != size) {
        Close();
        return false;
    }
    return true;
}
