#include "onboardserver/DatabaseEntry.h"

#include "framework/core/CriticalSectionGuard.h"

#include <utility>

DatabaseEntry::DatabaseEntry(std::wstring name, std::wstring path, IDatabaseOwner* owner)
    : name_(std::move(name)), path_(std::move(path)), owner_(owner) {}

bool DatabaseEntry::Activate() {
    // The lock is held for the whole activation, so the server's destructor (Detach) waits
    // for an activation that has already begun.
    CriticalSectionGuard guard(lock_);
    return owner_ != nullptr && owner_->ActivateDatabase(path_);
}

void DatabaseEntry::Detach() {
    CriticalSectionGuard guard(lock_);
    owner_ = nullptr;
}
