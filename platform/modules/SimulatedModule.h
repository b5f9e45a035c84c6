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
    const wchar_t* name;
    const ModuleExport* exports;
    std::size_t exportCount;
};

} // namespace platform
