#include "framework/config/SerialPortList.h"

#include "platform/registry/Registry.h"

#include <cwchar>
#include <utility>

namespace {

constexpr wchar_t kActiveDrivers[] = L"\\Drivers\\Active";
// The device's buffers, in characters: 256 for a sub-key name, 256 bytes (128
// characters) for "Name", 260 bytes (130 characters) for "Key" and "FriendlyName". A value
// that does not fit is not read.
constexpr DWORD kSubKeyChars = 256;
constexpr DWORD kNameChars = 128;
constexpr DWORD kPathChars = 130;

// Reads a string value that fits the buffer, terminated even when stored without its 0.
bool QueryString(HKEY key, LPCWSTR name, WCHAR* buffer, DWORD chars) {
    DWORD bytes = chars * sizeof(WCHAR);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) !=
        ERROR_SUCCESS)
        return false;
    const DWORD stored = bytes / sizeof(WCHAR);
    buffer[stored < chars ? stored : chars - 1] = 0;
    return true;
}

// The key name and friendly name of an active driver, from the driver's own key; false
// (both empty) when there is none.
bool ReadPortDetails(HKEY activeDriver, SerialPortInfo& info) {
    WCHAR path[kPathChars];
    HKEY driver = nullptr;
    if (!QueryString(activeDriver, L"Key", path, kPathChars) ||
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &driver) != ERROR_SUCCESS) {
        info = SerialPortInfo{};
        return false;
    }
    const std::wstring fullPath(path);
    const size_t slash = fullPath.rfind(L'\\');
    info.keyName = slash == std::wstring::npos ? fullPath : fullPath.substr(slash + 1);
    WCHAR friendly[kPathChars];
    if (QueryString(driver, L"FriendlyName", friendly, kPathChars))
        info.friendlyName = friendly;
    RegCloseKey(driver);
    return true;
}

} // namespace

SerialPortList::SerialPortList() : cursor(ports.end()) {
    Enumerate();
}

SerialPortList::~SerialPortList() {
    Clear();
}

LONG SerialPortList::Enumerate() {
    Clear();
    HKEY active = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kActiveDrivers, 0, 0, &active);
    if (opened != ERROR_SUCCESS)
        return opened;
    for (DWORD index = 0;; ++index) {
        WCHAR subName[kSubKeyChars];
        DWORD chars = kSubKeyChars;
        if (RegEnumKeyExW(active, index, subName, &chars, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY driver = nullptr;
        if (RegOpenKeyExW(active, subName, 0, 0, &driver) != ERROR_SUCCESS)
            continue;
        WCHAR name[kNameChars];
        int number = 0;
        if (QueryString(driver, L"Name", name, kNameChars) &&
            std::swscanf(name, L"COM%d:", &number) == 1) {
            SerialPortInfo info;
            ReadPortDetails(driver, info);
            // The first driver of a number stays.
            ports.emplace(number, std::move(info));
        }
        RegCloseKey(driver);
    }
    // Listing afresh puts the cursor on the lowest port, as construction does.
    cursor = ports.begin();
    return RegCloseKey(active);
}

void SerialPortList::Clear() {
    ports.clear();
    cursor = ports.end();
}

int SerialPortList::GetPortNumber() const {
    return cursor == ports.end() ? -1 : cursor->first;
}

std::wstring SerialPortList::GetKeyName() const {
    return cursor == ports.end() ? std::wstring() : cursor->second.keyName;
}

std::wstring SerialPortList::GetFriendlyName() const {
    return cursor == ports.end() ? std::wstring() : cursor->second.friendlyName;
}

bool SerialPortList::Next() {
    if (cursor == ports.end())
        return false;
    ++cursor;
    return true;
}
