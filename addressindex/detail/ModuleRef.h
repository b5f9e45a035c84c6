#pragma once
// The street index module behind a result or a source, held counted: a street result kept
// beyond its search (a stored target) still reads its module after the caller released
// it. A module not made by CreateStreetIndex has no count; it is then only pointed to.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

class StreetIndexModule;

class ModuleRef {
public:
    ModuleRef(StreetIndexModule* module); // NOLINT: stands where a plain pointer stood
    ModuleRef(const ModuleRef& other);
    ModuleRef& operator=(const ModuleRef& other);
    ~ModuleRef();

    operator StreetIndexModule*() const { return module_; }
    StreetIndexModule* operator->() const { return module_; }

private:
    StreetIndexModule* module_ = nullptr;
    vexo::RefCntPtr<StreetIndexModule, vexo::MTModel>::Rep* rep_ = nullptr;
};
