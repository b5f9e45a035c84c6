// FormatMessageW with FORMAT_MESSAGE_FROM_SYSTEM: a short English text per error code.

#include "platform/kernel/Kernel.h"

#include <cwchar>

namespace {

struct Message {
    DWORD code;
    const wchar_t* text;
};

const Message kMessages[] = {
    {ERROR_SUCCESS, L"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, L"Invalid function."},
    {ERROR_FILE_NOT_FOUND, L"The file was not found."},
    {ERROR_PATH_NOT_FOUND, L"The path was not found."},
    {ERROR_TOO_MANY_OPEN_FILES, L"Too many files are open."},
    {ERROR_ACCESS_DENIED, L"Access is denied."},
    {ERROR_INVALID_HANDLE, L"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory is available for this command."},
    {ERROR_INVALID_ACCESS, L"The access code is invalid."},
    {ERROR_INVALID_DATA, L"The data is invalid."},
    {ERROR_OUTOFMEMORY, L"Not enough storage is available to complete this operation."},
    {ERROR_NO_MORE_FILES, L"There are no more files."},
    {ERROR_WRITE_PROTECT, L"The media is write protected."},
    {ERROR_WRITE_FAULT, L"The device cannot write."},
    {ERROR_READ_FAULT, L"The device cannot read."},
    {ERROR_GEN_FAILURE, L"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, L"The file is being used by another handle."},
    {ERROR_LOCK_VIOLATION, L"A part of the file is locked."},
    {ERROR_HANDLE_EOF, L"The end of the file has been reached."},
    {ERROR_HANDLE_DISK_FULL, L"The disk is full."},
    {ERROR_NOT_SUPPORTED, L"The request is not supported."},
    {ERROR_FILE_EXISTS, L"The file exists."},
    {ERROR_CANNOT_MAKE, L"The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
    {ERROR_DISK_FULL, L"There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported."},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed is too small."},
    {ERROR_INVALID_NAME, L"The file name, directory name or volume label is incorrect."},
    {ERROR_NEGATIVE_SEEK, L"The file pointer cannot be moved before the start of the file."},
    {ERROR_DIR_NOT_EMPTY, L"The directory is not empty."},
    {ERROR_BAD_PATHNAME, L"The path is invalid."},
    {ERROR_ALREADY_EXISTS, L"The file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, L"The file name is too long."},
    {ERROR_MORE_DATA, L"More data is available."},
    {ERROR_NO_MORE_ITEMS, L"No more data is available."},
    {ERROR_DIRECTORY, L"The directory name is invalid."},
    {ERROR_NOT_OWNER, L"The mutex is not owned by the caller."},
    {ERROR_OPERATION_ABORTED, L"The I/O operation has been aborted."},
    {ERROR_NOACCESS, L"Invalid access to a memory location."},
    {ERROR_NO_MEDIA_IN_DRIVE, L"No media in the drive."},
    {ERROR_TIMEOUT, L"The operation timed out."},
};

const wchar_t* FindMessage(DWORD code) {
    for (const Message& message : kMessages) {
        if (message.code == code)
            return message.text;
    }
    return nullptr;
}

} // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     va_list*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const wchar_t* text = FindMessage(messageId);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    size_t length = std::wcslen(text) + 2; // the text ends with "\r\n"
    if (length + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(buffer, text, length - 2);
    buffer[length - 2] = L'\r';
    buffer[length - 1] = L'\n';
    buffer[length] = 0;
    return static_cast<DWORD>(length);
}
