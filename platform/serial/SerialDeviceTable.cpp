// The table of allowed serial devices and the opener that CreateFileW calls for them.

#include "platform/serial/Serial.h"
#include "platform/serial/detail/SerialDevice.h"

#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/files/detail/HostErrors.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace platform {

namespace {

std::mutex tableMutex;
std::map<std::wstring, std::string> devices; // upper-case device name -> host device
std::set<std::wstring> registeredPrefixes;   // upper case

bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// "COM3:" -> true with the upper-case name and prefix; false for anything else.
bool SplitName(const std::wstring& name, std::wstring& key, std::wstring& prefix) {
    size_t i = 0;
    while (i < name.size() && IsLetter(name[i]))
        ++i;
    const size_t letters = i;
    while (i < name.size() && IsDigit(name[i]))
        ++i;
    if (letters == 0 || i == letters || i + 1 != name.size() || name[i] != L':')
        return false;
    key = name;
    for (wchar_t& c : key) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    prefix = key.substr(0, letters);
    return true;
}

std::shared_ptr<FileObject> OpenSerial(LPCWSTR name, DWORD access, DWORD, DWORD creation, DWORD) {
    if (creation != OPEN_EXISTING) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string hostPath = FindSerialDevice(name);
    if (hostPath.empty()) {
        Fail(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return SerialDevice::Open(hostPath, access);
}

// Caller holds tableMutex.
void AddLocked(const std::wstring& key, const std::wstring& prefix, const std::string& host) {
    devices[key] = host;
    if (registeredPrefixes.insert(prefix).second)
        RegisterDeviceOpener(prefix, OpenSerial);
}

std::once_flag settingOnce;

} // namespace

bool SetSerialDevice(const std::wstring& deviceName, const std::string& hostPath) {
    LoadSerialDeviceSetting();
    std::wstring key, prefix;
    if (!SplitName(deviceName, key, prefix))
        return false;
    std::lock_guard<std::mutex> lock(tableMutex);
    if (hostPath.empty())
        devices.erase(key);
    else
        AddLocked(key, prefix, hostPath);
    return true;
}

void ClearSerialDevices() {
    LoadSerialDeviceSetting();
    std::lock_guard<std::mutex> lock(tableMutex);
    devices.clear();
    for (const std::wstring& prefix : registeredPrefixes)
        RegisterDeviceOpener(prefix, {});
    registeredPrefixes.clear();
}

std::string FindSerialDevice(const std::wstring& deviceName) {
    LoadSerialDeviceSetting();
    std::wstring key, prefix;
    if (!SplitName(deviceName, key, prefix))
        return {};
    std::lock_guard<std::mutex> lock(tableMutex);
    auto it = devices.find(key);
    return it == devices.end() ? std::string() : it->second;
}

int AddSerialDevicesFromSetting(const std::string& text) {
    // "NAME:=host path" entries separated by ";"; malformed entries are skipped.
    int added = 0;
    std::lock_guard<std::mutex> lock(tableMutex);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = text.substr(start, end - start);
        const size_t equals = entry.find(":=");
        if (equals != std::string::npos && equals + 2 < entry.size()) {
            std::wstring name;
            for (size_t i = 0; i <= equals; ++i)
                name.push_back(static_cast<unsigned char>(entry[i]));
            std::wstring key, prefix;
            if (SplitName(name, key, prefix)) {
                AddLocked(key, prefix, entry.substr(equals + 2));
                ++added;
            }
        }
        start = end + 1;
    }
    return added;
}

void LoadSerialDeviceSetting() {
    std::call_once(settingOnce, [] {
        if (const char* setting = std::getenv("RUVATO_SERIAL_DEVICES"))
            AddSerialDevicesFromSetting(setting);
    });
}

} // namespace platform
