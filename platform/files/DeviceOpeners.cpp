#include "platform/files/detail/DeviceOpeners.h"

#include "platform/files/detail/DevicePath.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Entry {
    std::wstring prefix;
    DeviceOpener opener;
};

std::mutex openersMutex;
std::vector<Entry> openers;

bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

} // namespace

bool IsDeviceFileName(LPCWSTR name, std::wstring& prefix) {
    if (name == nullptr)
        return false;
    const wchar_t* p = name;
    while (IsLetter(*p))
        ++p;
    const wchar_t* digits = p;
    while (IsDigit(*p))
        ++p;
    if (digits == name || p == digits || p[0] != L':' || p[1] != 0)
        return false;
    prefix.assign(name, digits);
    return true;
}

DeviceOpener FindDeviceOpener(const std::wstring& prefix) {
    std::lock_guard<std::mutex> lock(openersMutex);
    for (const Entry& entry : openers) {
        if (SameName(entry.prefix, prefix))
            return entry.opener;
    }
    return {};
}

void RegisterDeviceOpener(const std::wstring& prefix, DeviceOpener opener) {
    std::lock_guard<std::mutex> lock(openersMutex);
    std::erase_if(openers, [&](const Entry& entry) { return SameName(entry.prefix, prefix); });
    if (opener)
        openers.push_back(Entry{prefix, std::move(opener)});
}

} // namespace platform
