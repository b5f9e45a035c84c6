#pragma once
// One map database the server found: its name, the path it is opened by, and the operation
// that makes it the server's current database. An entry that outlives its server (or its
// list) activates nothing.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "onboardserver/IDatabaseOwner.h"

#include <string>

class DatabaseEntry {
public:
    DatabaseEntry(std::wstring name, std::wstring path, IDatabaseOwner* owner);
    DatabaseEntry(const DatabaseEntry&) = delete;
    DatabaseEntry& operator=(const DatabaseEntry&) = delete;

    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetPath() const { return path_; }
    // Makes the entry the server's current database, recorded as the last used one; false
    // when its map does not open or the server is gone.
    bool Activate();
    // The server ends: later activations answer false.
    void Detach();

private:
    std::wstring name_;
    std::wstring path_;
    CountedCriticalSection lock_;
    IDatabaseOwner* owner_;
};

using DatabaseEntryPtr = vexo::RefCntPtr<DatabaseEntry, vexo::MTModel>;
