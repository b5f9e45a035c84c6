#include "platform/files/InfoDevice.h"

#include "platform/files/Files.h"
#include "platform/files/detail/FileObject.h"
#include "platform/registry/Registry.h"

#include <mutex>

namespace platform {

namespace {

class InfoDevice final : public FileObject {
public:
    bool Read(void*, DWORD, DWORD& read) override {
        read = 0;
        return Unsupported();
    }
    bool Write(const void*, DWORD, DWORD& written) override {
        written = 0;
        return Unsupported();
    }
    bool IoControl(DWORD code, const void*, DWORD, void* out, DWORD outSize,
                   DWORD& returned) override {
        returned = 0;
        if (code != IOCTL_INFO_FIRMWARE_VERSION)
            return Unsupported();
        if (out == nullptr || outSize < sizeof(DWORD)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        DWORD version = 0;
        if (!ReadVersion(version)) {
            SetLastError(ERROR_FILE_NOT_FOUND); // no version listed
            return false;
        }
        *static_cast<DWORD*>(out) = version;
        returned = sizeof(DWORD);
        return true;
    }

    // The value as it stands in the registry now.
    static bool ReadVersion(DWORD& version) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInfoDeviceKey, 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return false;
        DWORD type = 0;
        DWORD bytes = sizeof(version);
        const LONG result = RegQueryValueExW(key, kFirmwareVersionValue, nullptr, &type,
                                             reinterpret_cast<BYTE*>(&version), &bytes);
        RegCloseKey(key);
        return result == ERROR_SUCCESS && type == REG_DWORD && bytes == sizeof(DWORD);
    }
};

bool DeviceInstalled() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInfoDeviceKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::shared_ptr<FileObject> OpenInfoDevice(LPCWSTR name, DWORD, DWORD, DWORD creation, DWORD) {
    if (creation != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The driver has one unit, and only a device whose registry lists it has the driver.
    if (name == nullptr || name[3] != L'1' || name[4] != L':' || !DeviceInstalled()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return std::make_shared<InfoDevice>();
}

} // namespace

void RegisterInfoDevice() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDeviceOpener(L"INF", OpenInfoDevice); });
}

} // namespace platform
