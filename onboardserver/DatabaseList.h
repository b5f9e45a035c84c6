#pragma once
// The map databases of the server's database folder, in name order.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "onboardserver/DatabaseEntry.h"

#include <cstddef>
#include <vector>

class DatabaseList {
public:
    explicit DatabaseList(std::vector<DatabaseEntryPtr> entries) : entries_(std::move(entries)) {}

    std::size_t GetCount() const { return entries_.size(); }
    // The entry at the index; empty past the end.
    DatabaseEntryPtr GetEntry(std::size_t index) const {
        return index < entries_.size() ? entries_[index] : DatabaseEntryPtr();
    }

private:
    std::vector<DatabaseEntryPtr> entries_;
};

using DatabaseListPtr = vexo::RefCntPtr<DatabaseList, vexo::MTModel>;
