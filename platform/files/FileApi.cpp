// CreateFileW and the calls on an open file handle.

#include "platform/files/Files.h"
#include "platform/files/InfoDevice.h"
#include "platform/files/detail/DeviceOpeners.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/files/detail/HostFile.h"
#include "platform/kernel/detail/HandleTable.h"
#include "platform/serial/Serial.h"
#include "platform/sound/Sound.h"

namespace {

std::shared_ptr<platform::FileObject> FindFile(HANDLE handle) {
    return platform::FindHandle<platform::FileObject>(handle);
}

} // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES attributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
    std::shared_ptr<platform::FileObject> file;
    std::wstring prefix;
    if (platform::IsDeviceFileName(fileName, prefix)) {
        // Serial ports named by the setting register their openers on first use.
        platform::LoadSerialDeviceSetting();
        platform::RegisterSoundDevices();
        platform::RegisterInfoDevice();
        platform::DeviceOpener opener = platform::FindDeviceOpener(prefix);
        if (!opener) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        file = opener(fileName, desiredAccess, shareMode, creationDisposition, flagsAndAttributes);
    } else {
        const bool ownerOnly = attributes != nullptr && attributes->lpSecurityDescriptor != nullptr;
        file = platform::HostFile::Open(fileName, desiredAccess, shareMode, creationDisposition,
                                        flagsAndAttributes, ownerOnly);
    }
    if (!file)
        return INVALID_HANDLE_VALUE;
    DWORD error = GetLastError(); // ERROR_ALREADY_EXISTS tells the caller what it found
    HANDLE handle = platform::HandleTable::Instance().Insert(std::move(file));
    SetLastError(error);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (buffer == nullptr && bytesToRead != 0)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto file = FindFile(handle);
    if (!file)
        return FALSE;
    DWORD read = 0;
    bool ok = false;
    if (overlapped != nullptr) {
        const ULONGLONG offset =
            (static_cast<ULONGLONG>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
        ok = file->ReadAt(buffer, bytesToRead, offset, read);
        overlapped->Internal = ok ? 0 : GetLastError();
        overlapped->InternalHigh = read;
    } else {
        ok = file->Read(buffer, bytesToRead, read);
    }
    if (bytesRead != nullptr)
        *bytesRead = read;
    return ok;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (overlapped != nullptr || (buffer == nullptr && bytesToWrite != 0))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto file = FindFile(handle);
    if (!file)
        return FALSE;
    DWORD written = 0;
    bool ok = file->Write(buffer, bytesToWrite, written);
    if (bytesWritten != nullptr)
        *bytesWritten = written;
    return ok;
}

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, PLONG distanceToMoveHigh,
                     DWORD moveMethod) {
    auto file = FindFile(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    LONGLONG distance = distanceToMove;
    if (distanceToMoveHigh != nullptr)
        distance = static_cast<LONGLONG>(
            (static_cast<ULONGLONG>(static_cast<DWORD>(*distanceToMoveHigh)) << 32) |
            static_cast<DWORD>(distanceToMove));
    ULONGLONG position = 0;
    if (!file->Seek(distance, moveMethod, position))
        return INVALID_SET_FILE_POINTER;
    if (distanceToMoveHigh != nullptr) {
        *distanceToMoveHigh = static_cast<LONG>(position >> 32);
    } else if (position >= INVALID_SET_FILE_POINTER) {
        // Without the high part the position must fit below the failure value.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A valid position of 0xFFFFFFFF (with a high part) is told apart by the last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
    auto file = FindFile(handle);
    ULONGLONG size = 0;
    if (!file || !file->Size(size))
        return INVALID_FILE_SIZE;
    if (fileSizeHigh != nullptr)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE handle) {
    auto file = FindFile(handle);
    return file && file->SetEnd();
}

BOOL FlushFileBuffers(HANDLE handle) {
    auto file = FindFile(handle);
    return file && file->Flush();
}

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     LPOVERLAPPED overlapped) {
    if (bytesReturned != nullptr)
        *bytesReturned = 0;
    if (overlapped != nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto file = FindFile(device);
    if (!file)
        return FALSE;
    DWORD returned = 0;
    const bool ok =
        file->IoControl(ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, returned);
    if (bytesReturned != nullptr)
        *bytesReturned = returned;
    return ok;
}
