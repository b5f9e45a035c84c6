/*
 * Hands out module handles from two pools: a fixed table of simulated modules, whose exports are
 * found by name, and a list of language libraries, which carry only a string table. LoadLibraryW
 * searches the table first and turns to the list only for a language file name. GetProcAddress
 * serves the table alone, while FreeLibrary looks through both. One mutex covers both pools, and
 * the helpers that touch them rely on the caller holding it.
 */
#include "platform/modules/Modules.h"

#include "platform/crt/Utf8.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"
#include "platform/modules/Commod02Library.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/RapiLibrary.h"
#include "platform/modules/SimulatedModule.h"

#include "platform/files/Files.h"
#include "platform/resources/Resources.h"

#include <cstring>
#include <list>
#include <mutex>
#include <string>

namespace {

struct LoadedModule {
    const platform::SimulatedModule* module;
    long references;
    // Checked only when loading, so handles given out earlier keep working after it is set.
    bool unavailable;
};

std::mutex& ModulesLock() {
    static std::mutex lock;
    return lock;
}

// One slot per known library; the handle is the slot's address.
LoadedModule* Slots(std::size_t& count) {
    static LoadedModule slots[] = {{&platform::GpsTmcModule(), 0, false},
                                   {&platform::RapiModule(), 0, false},
                                   {&platform::Commod02Module(), 0, false}};
    count = sizeof slots / sizeof slots[0];
    return slots;
}

LoadedModule* FindLoaded(HMODULE module) {
    std::size_t count = 0;
    LoadedModule* slots = Slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The handle is compared, not dereferenced, so a stale or foreign value simply matches
        // nothing. A slot whose count fell to 0 does not match either.
        if (static_cast<HMODULE>(&slots[i]) == module && slots[i].references > 0) {
            return &slots[i];
        }
    }
    return nullptr;
}

// A language resource library: data only, its string table a text file of the library's
// name. Its handle is the record's address.
struct ResourceLibrary {
    std::wstring path;
    long references;
};

std::list<ResourceLibrary>& ResourceLibraries() {
    // A list keeps its elements in place when others come and go; a growing vector would change
    // the addresses callers hold as handles.
    static std::list<ResourceLibrary> libraries;
    return libraries;
}

// The program's language libraries are named "lang<code>.dll".
bool IsLanguageLibrary(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // The fixed parts take 8 characters, so at least one must remain for the code: "lang.dll" has
    // 8 and fails, "lang1.dll" has 9 and passes.
    return name.size() > 8 && _wcsnicmp(name.c_str(), L"lang", 4) == 0 &&
           _wcsicmp(name.c_str() + name.size() - 4, L".dll") == 0;
}

// The file's text; false when it cannot be read or is larger than a string table can be.
bool ReadText(const std::wstring& path, std::string& text) {
    constexpr DWORD kLargest = 4u << 20;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    text.clear();
    char buffer[4096];
    DWORD read = 0;
    bool ok = true;
    // A failed read leaves ok false; a successful read of 0 bytes is the end of the file and
    // leaves it true, so an empty file counts as read.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE) && read > 0) {
        text.append(buffer, read);
        if (text.size() > kLargest) {
            ok = false;
            break;
        }
    }
    CloseHandle(file);
    return ok;
}

HMODULE LoadResourceLibrary(const std::wstring& path) {
    for (ResourceLibrary& library : ResourceLibraries()) {
        // A repeated load shares the record and does not read the file again. Paths are compared
        // as spelled, so another spelling of the same path gets its own record.
        if (_wcsicmp(library.path.c_str(), path.c_str()) == 0) {
            ++library.references;
            return static_cast<HMODULE>(&library);
        }
    }
    std::string text;
    if (!ReadText(path, text))
        return nullptr;
    // The record comes before its table because its address is the table's key; if the table is
    // refused, the record is taken out again.
    ResourceLibraries().push_back({path, 1});
    HMODULE module = static_cast<HMODULE>(&ResourceLibraries().back());
    if (!platform::SetStringTable(module, text)) {
        ResourceLibraries().pop_back();
        return nullptr;
    }
    return module;
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (fileName != nullptr) {
        std::lock_guard<std::mutex> guard(ModulesLock());
        std::size_t count = 0;
        LoadedModule* slots = Slots(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots[i].unavailable && _wcsicmp(slots[i].module->name, fileName) == 0) {
                ++slots[i].references;
                return static_cast<HMODULE>(&slots[i]);
            }
        }
        if (IsLanguageLibrary(fileName)) {
            if (HMODULE library = LoadResourceLibrary(fileName))
                return library;
        }
    }
    // Replaces whatever error a failed read of a language file left behind.
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    std::lock_guard<std::mutex> guard(ModulesLock());
    const LoadedModule* loaded = FindLoaded(module);
    if (loaded != nullptr && procName != nullptr) {
        for (std::size_t i = 0; i < loaded->module->exportCount; ++i) {
            if (std::strcmp(loaded->module->exports[i].name, procName) == 0) {
                return loaded->module->exports[i].function;
            }
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    if (procName == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const std::string narrow = platform::WideToUtf8(procName);
    // No lock is taken here, since GetProcAddress takes it and a std::mutex must not be locked
    // twice by one thread.
    return GetProcAddress(module, narrow.c_str());
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::mutex> guard(ModulesLock());
    auto& libraries = ResourceLibraries();
    for (auto it = libraries.begin(); it != libraries.end(); ++it) {
        if (static_cast<HMODULE>(&*it) == module) {
            if (--it->references == 0) {
                // The table goes while the address still belongs to this record; a later record
                // may be allocated at the same address.
                platform::RemoveStringTable(module);
                libraries.erase(it);
            }
            return TRUE;
        }
    }
    LoadedModule* loaded = FindLoaded(module);
    if (loaded == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // FindLoaded matches only counts above 0, so this cannot go negative: after two loads, two
    // calls succeed and a third answers FALSE.
    --loaded->references;
    return TRUE;
}

void platform::SetModuleUnavailable(const wchar_t* name, bool unavailable) {
    std::lock_guard<std::mutex> guard(ModulesLock());
    std::size_t count = 0;
    LoadedModule* slots = Slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (name != nullptr && _wcsicmp(slots[i].module->name, name) == 0)
            slots[i].unavailable = unavailable;
    }
}
