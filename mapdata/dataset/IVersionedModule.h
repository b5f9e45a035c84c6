#pragma once
// The versioned-module face of an engine module: its version text and the calling
// thread's module error record.

#include "framework/core/IErrorInfo.h"

class IVersionedModule {
public:
    virtual ~IVersionedModule() = default;
    virtual const wchar_t* GetVersion() const = 0;
    // The calling thread's record; null when nothing was reported on the thread.
    virtual IErrorInfo* GetLastModuleError() const = 0;
};
