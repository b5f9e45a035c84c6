#pragma once
// One key of the registry tree: its values and its sub-keys in the order they were made.

#include "platform/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::registry {

struct RegistryValue {
    std::wstring name; // empty for the default value
    DWORD type;
    // As the API hands it out: strings as WCHARs with their terminating 0.
    std::vector<BYTE> data;
};

class RegistryKey {
public:
    explicit RegistryKey(std::wstring name) : name(std::move(name)) {}

    // Sub-key or value of that name (compared case-insensitively), or null.
    std::shared_ptr<RegistryKey> FindSubKey(const std::wstring& subName) const;
    // The existing sub-key of that name, or a new one at the end.
    std::shared_ptr<RegistryKey> AddSubKey(const std::wstring& subName);
    // Removes the sub-key and marks it and everything below it deleted.
    bool RemoveSubKey(const std::wstring& subName);
    const RegistryValue* FindValue(const std::wstring& valueName) const;
    void SetValue(const std::wstring& valueName, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(const std::wstring& valueName);
    void MarkDeleted();

    const std::wstring name;
    std::vector<std::shared_ptr<RegistryKey>> subKeys;
    std::vector<RegistryValue> values;
    bool deleted = false;
};

// Names of keys and values compare as the device compares them.
bool SameRegistryName(const std::wstring& a, const std::wstring& b);

} // namespace platform::registry
