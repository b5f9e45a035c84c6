#pragma once
// What a simulated device library offers the module loader: its name and its exports.

#include "platform/modules/Modules.h"

#include <cstddef>

namespace platform {

struct ModuleExport {
    const char* name;
    FARPROC function;
};

struct SimulatedModule {
    // The name LoadLibraryW knows it by: a bare file name, or the module's full path (a
    // module of the system folder), which then is the only name that loads it.
    const wchar_t* name;
    const ModuleExport* exports;
    std::size_t exportCount;
};

} // namespace platform
