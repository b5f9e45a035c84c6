#include "platform/files/Files.h"

#include <cwchar>

namespace {
constexpr wchar_t kDocumentsFolder[] = L"\\My Documents";
} // namespace

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    if (path == nullptr || folder != CSIDL_PERSONAL) {
        return FALSE;
    }
    if (create && GetFileAttributesW(kDocumentsFolder) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryW(kDocumentsFolder, nullptr)) {
        return FALSE;
    }
    wcsncpy(path, kDocumentsFolder, MAX_PATH - 1);
    path[MAX_PATH - 1] = L'\0';
    return TRUE;
}
