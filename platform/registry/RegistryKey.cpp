#include "platform/registry/detail/RegistryKey.h"

#include "platform/crt/CaseFolding.h"

#include <algorithm>

namespace platform::registry {

bool SameRegistryName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return platform::ToUpperChar(x) == platform::ToUpperChar(y);
           });
}

std::shared_ptr<RegistryKey> RegistryKey::FindSubKey(const std::wstring& subName) const {
    for (const auto& key : subKeys)
        if (SameRegistryName(key->name, subName))
            return key;
    return nullptr;
}

std::shared_ptr<RegistryKey> RegistryKey::AddSubKey(const std::wstring& subName) {
    if (auto existing = FindSubKey(subName))
        return existing;
    subKeys.push_back(std::make_shared<RegistryKey>(subName));
    return subKeys.back();
}

bool RegistryKey::RemoveSubKey(const std::wstring& subName) {
    for (auto it = subKeys.begin(); it != subKeys.end(); ++it) {
        if (SameRegistryName((*it)->name, subName)) {
            (*it)->MarkDeleted();
            subKeys.erase(it);
            return true;
        }
    }
    return false;
}

void RegistryKey::MarkDeleted() {
    deleted = true;
    for (const auto& key : subKeys)
        key->MarkDeleted();
}

const RegistryValue* RegistryKey::FindValue(const std::wstring& valueName) const {
    for (const RegistryValue& value : values)
        if (SameRegistryName(value.name, valueName))
            return &value;
    return nullptr;
}

void RegistryKey::SetValue(const std::wstring& valueName, DWORD type, std::vector<BYTE> data) {
    for (RegistryValue& value : values) {
        if (SameRegistryName(value.name, valueName)) {
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    values.push_back(RegistryValue{valueName, type, std::move(data)});
}

bool RegistryKey::RemoveValue(const std::wstring& valueName) {
    return std::erase_if(values, [&](const RegistryValue& value) {
               return SameRegistryName(value.name, valueName);
           }) > 0;
}

} // namespace platform::registry
