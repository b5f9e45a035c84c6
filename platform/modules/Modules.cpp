#include "platform/modules/Modules.h"

#include "platform/crt/Utf8.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"
#include "platform/modules/Commod02Library.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/RapiLibrary.h"
#include "platform/modules/SimulatedModule.h"

#include <cstring>
#include <mutex>

namespace {

struct LoadedModule {
    const platform::SimulatedModule* module;
    long references;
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
        if (static_cast<HMODULE>(&slots[i]) == module && slots[i].references > 0) {
            return &slots[i];
        }
    }
    return nullptr;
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
    }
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
    return GetProcAddress(module, narrow.c_str());
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::mutex> guard(ModulesLock());
    LoadedModule* loaded = FindLoaded(module);
    if (loaded == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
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
