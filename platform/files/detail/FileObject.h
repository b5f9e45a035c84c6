#pragma once
// A handle that ReadFile, WriteFile and their siblings work on: a host file here, a
// serial port or another device in other parts of the layer. Every operation sets the
// last error when it fails.

#include "platform/WinTypes.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/KernelObject.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class FileObject : public KernelObject {
public:
    virtual bool Read(void* buffer, DWORD size, DWORD& read) = 0;
    virtual bool Write(const void* buffer, DWORD size, DWORD& written) = 0;
    // Reads at the byte offset and leaves the position after the bytes read; objects without
    // a position refuse it.
    virtual bool ReadAt(void* buffer, DWORD size, ULONGLONG offset, DWORD& read) {
        (void)buffer, (void)size, (void)offset;
        read = 0;
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Moves the position (method FILE_BEGIN, FILE_CURRENT or FILE_END).
    virtual bool Seek(LONGLONG distance, DWORD method, ULONGLONG& position) {
        (void)distance, (void)method, (void)position;
        return Unsupported();
    }
    virtual bool Size(ULONGLONG& size) {
        (void)size;
        return Unsupported();
    }
    virtual bool SetEnd() { return Unsupported(); }
    virtual bool Flush() { return true; }
    // A device's control operation (DeviceIoControl).
    virtual bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                           DWORD& returned) {
        (void)code, (void)in, (void)inSize, (void)out, (void)outSize;
        returned = 0;
        return Unsupported();
    }

protected:
    static bool Unsupported() {
        SetLastError(ERROR_INVALID_FUNCTION);
        return false;
    }
};

// Opens a device file such as "COM1:" (name, access, share, creation, flags); answers
// null with the last error set when it cannot.
using DeviceOpener =
    std::function<std::shared_ptr<FileObject>(LPCWSTR, DWORD, DWORD, DWORD, DWORD)>;

// CreateFileW hands names of the form <prefix><digits>":" to the opener registered
// for the prefix (compared case-insensitively); an empty opener removes it.
void RegisterDeviceOpener(const std::wstring& prefix, DeviceOpener opener);

} // namespace platform
