#pragma once
// Names of every module's error codes, so that a tool or a log prints a record's code
// by name beside its number. Each module registers its table in the source file that
// reports its errors (its <Module>Errors.cpp), so a program that can report a module's
// errors can also name them.

#include "framework/core/IErrorInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ErrorCodeName {
    std::uint32_t code;
    const char* name;
};

// Registers the module's name and the names of its codes (static tables, kept by
// pointer). Answers true, so that a module can register while initialising a static.
bool RegisterErrorNames(std::uint32_t moduleId, const char* moduleName, const ErrorCodeName* names,
                        std::size_t count);

// The code's name ("NoLevel"), null when the module or the code is not registered.
const char* ErrorName(std::uint32_t moduleId, std::uint32_t code);

// The module's name ("MapDataset"), null when it is not registered.
const char* ModuleName(std::uint32_t moduleId);

// One line for a record: "MapDataset error 3 NoLevel (severity 2)", the module's number
// where it has no name ("module 40 error 3 (severity 1)"), then the texts if any.
std::string DescribeError(const IErrorInfo& record);
