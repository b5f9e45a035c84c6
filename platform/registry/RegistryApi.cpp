// The Reg* functions over the registry store.

#include "platform/registry/Registry.h"

#include "platform/registry/RegistryFile.h"
#include "platform/registry/detail/RegistryStore.h"

#include <cstring>
#include <vector>

using platform::registry::RegistryKey;
using platform::registry::RegistryStore;

namespace {

using Lock = std::lock_guard<std::mutex>;

// The components of a key path; empty ones (a leading, doubled or trailing "\") are
// skipped. False for a name the registry file cannot hold (control characters).
bool SplitPath(LPCWSTR path, std::vector<std::wstring>& parts) {
    if (path == nullptr)
        return true;
    std::wstring part;
    for (const WCHAR* c = path; *c != 0; ++c) {
        if (*c == L'\\') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else if (*c < 0x20) {
            return false;
        } else {
            part += *c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return true;
}

std::shared_ptr<RegistryKey> Walk(std::shared_ptr<RegistryKey> key,
                                  const std::vector<std::wstring>& parts) {
    for (const std::wstring& part : parts) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

LONG Saved(RegistryStore& store) {
    return store.Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

} // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Lock lock(RegistryStore::Instance().Mutex());
    RegistryStore& store = RegistryStore::Instance();
    LONG error = ERROR_SUCCESS;
    auto base = store.Resolve(key, error);
    if (!base)
        return error;
    std::vector<std::wstring> parts;
    if (!SplitPath(subKey, parts))
        return ERROR_FILE_NOT_FOUND;
    auto found = Walk(base, parts);
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    *result = store.Open(std::move(found));
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Lock lock(RegistryStore::Instance().Mutex());
    RegistryStore& store = RegistryStore::Instance();
    LONG error = ERROR_SUCCESS;
    auto current = store.Resolve(key, error);
    if (!current)
        return error;
    std::vector<std::wstring> parts;
    if (!SplitPath(subKey, parts))
        return ERROR_INVALID_PARAMETER;
    bool created = false;
    for (const std::wstring& part : parts) {
        auto next = current->FindSubKey(part);
        if (!next) {
            next = current->AddSubKey(part);
            created = true;
        }
        current = std::move(next);
    }
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = store.Open(std::move(current));
    return created ? Saved(store) : ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    Lock lock(RegistryStore::Instance().Mutex());
    return RegistryStore::Instance().Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR keyClass,
                   LPDWORD classChars, LPFILETIME lastWriteTime) {
    if (name == nullptr || nameChars == nullptr)
        return ERROR_INVALID_PARAMETER;
    Lock lock(RegistryStore::Instance().Mutex());
    LONG error = ERROR_SUCCESS;
    auto found = RegistryStore::Instance().Resolve(key, error);
    if (!found)
        return error;
    if (index >= found->subKeys.size())
        return ERROR_NO_MORE_ITEMS;
    const std::wstring& subName = found->subKeys[index]->name;
    if (subName.size() >= *nameChars)
        return ERROR_MORE_DATA;
    std::memcpy(name, subName.c_str(), (subName.size() + 1) * sizeof(WCHAR));
    *nameChars = static_cast<DWORD>(subName.size());
    if (keyClass != nullptr && classChars != nullptr && *classChars > 0)
        keyClass[0] = 0;
    if (classChars != nullptr)
        *classChars = 0;
    if (lastWriteTime != nullptr)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataBytes) {
    if (data != nullptr && dataBytes == nullptr)
        return ERROR_INVALID_PARAMETER;
    Lock lock(RegistryStore::Instance().Mutex());
    LONG error = ERROR_SUCCESS;
    auto found = RegistryStore::Instance().Resolve(key, error);
    if (!found)
        return error;
    const auto* value = found->FindValue(valueName != nullptr ? valueName : L"");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (type != nullptr)
        *type = value->type;
    const auto needed = static_cast<DWORD>(value->data.size());
    if (dataBytes == nullptr)
        return ERROR_SUCCESS;
    if (data == nullptr) {
        *dataBytes = needed;
        return ERROR_SUCCESS;
    }
    if (*dataBytes < needed) {
        *dataBytes = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0) // an empty value has no bytes to copy from
        std::memcpy(data, value->data.data(), needed);
    *dataBytes = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataBytes) {
    if (data == nullptr && dataBytes != 0)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> stored(data, data + dataBytes);
    if (IsString(type)) {
        std::vector<BYTE> text(stored);
        stored = platform::registry::StringData(platform::registry::DataString(text));
    }
    Lock lock(RegistryStore::Instance().Mutex());
    RegistryStore& store = RegistryStore::Instance();
    LONG error = ERROR_SUCCESS;
    auto found = store.Resolve(key, error);
    if (!found)
        return error;
    found->SetValue(valueName != nullptr ? valueName : L"", type, std::move(stored));
    return Saved(store);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    Lock lock(RegistryStore::Instance().Mutex());
    RegistryStore& store = RegistryStore::Instance();
    LONG error = ERROR_SUCCESS;
    auto found = store.Resolve(key, error);
    if (!found)
        return error;
    if (!found->RemoveValue(valueName != nullptr ? valueName : L""))
        return ERROR_FILE_NOT_FOUND;
    return Saved(store);
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    Lock lock(RegistryStore::Instance().Mutex());
    RegistryStore& store = RegistryStore::Instance();
    LONG error = ERROR_SUCCESS;
    auto base = store.Resolve(key, error);
    if (!base)
        return error;
    std::vector<std::wstring> parts;
    if (!SplitPath(subKey, parts) || parts.empty())
        return ERROR_INVALID_PARAMETER;
    const std::wstring last = parts.back();
    parts.pop_back();
    auto parent = Walk(base, parts);
    if (!parent || !parent->RemoveSubKey(last))
        return ERROR_FILE_NOT_FOUND;
    return Saved(store);
}

LONG RegFlushKey(HKEY key) {
    Lock lock(RegistryStore::Instance().Mutex());
    LONG error = ERROR_SUCCESS;
    return RegistryStore::Instance().Resolve(key, error) ? ERROR_SUCCESS : error;
}

DWORD platform::OpenRegistryKeyCount() {
    Lock lock(RegistryStore::Instance().Mutex());
    return static_cast<DWORD>(RegistryStore::Instance().OpenCount());
}
