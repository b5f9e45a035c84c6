/*
 * Puts a null check in front of each call into the navigation library, so the document can pass
 * handles that hold no object. When the handles are set, the call goes on to the storage, record,
 * target or route manager, and its answer comes back as it is or converted to a plain type. The
 * lists and records live in the objects behind the handles and not in this class, which lets one
 * shared instance serve its callers.
 */
#include "ui/shell/LibraryDocumentTargets.h"

#include "navlib/RouteManagerImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "navlib/TargetStorageImpl.h"

#include <vector>

void LibraryDocumentTargets::LoadStorage(vexo::IntfPtr<TargetStorageImpl>& storage, int capacity) {
    if (!storage)
        return;
    storage->load(); // a missing file leaves the list empty
    // Zero and negative values leave the storage's own limit alone; without the test, -1 would be
    // cast to 4294967295. The limit is set after loading, so it meets the list already read.
    if (capacity > 0)
        storage->setCapacity(static_cast<std::uint32_t>(capacity));
}

void LibraryDocumentTargets::SaveStorage(vexo::IntfPtr<TargetStorageImpl>& storage) {
    if (storage)
        storage->save(); // a failed write keeps the list marked changed for the next save
}

int LibraryDocumentTargets::AddTarget(vexo::IntfPtr<TargetStorageImpl>& storage,
                                      vexo::IntfPtr<TargetImpl>& target, bool skipCheck) {
    if (!storage || !target)
        return TargetStorageImpl::kNotStored;
    return storage->addTarget(target, skipCheck);
}

bool LibraryDocumentTargets::RemoveNamed(vexo::IntfPtr<TargetStorageImpl>& storage,
                                         const std::wstring& name) {
    if (!storage)
        return false;
    std::vector<StoredTargetHandle> entries;
    // Only the first entry with this label goes; a later one with the same name stays. Returning
    // at once also ends the walk before it could go on over a changed list.
    for (StoredTargetHandle& entry : storage->getTargets(entries)) {
        if (entry && entry->label == name)
            return storage->removeStoredTarget(entry);
    }
    return false;
}

bool LibraryDocumentTargets::RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>& storage,
                                             vexo::IntfPtr<TargetImpl>& target) {
    return storage && target && storage->removeTarget(target);
}

// An empty handle and an empty list both give 0, so callers cannot tell them apart here.
int LibraryDocumentTargets::StorageCount(vexo::IntfPtr<TargetStorageImpl>& storage) {
    return storage ? static_cast<int>(storage->size()) : 0;
}

std::wstring LibraryDocumentTargets::TargetName(vexo::IntfPtr<TargetImpl>& target) {
    return target ? target->getLabel() : std::wstring();
}

bool LibraryDocumentTargets::TargetHasCity(vexo::IntfPtr<TargetImpl>& target) {
    return target && target->hasCity();
}

bool LibraryDocumentTargets::ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                                         const std::wstring& line) {
    return record && !line.empty() && record->parseLine(line);
}

std::wstring LibraryDocumentTargets::FormatRecord(vexo::IntfPtr<StoredTargetRecord>& record) {
    return record ? record->formatLine() : std::wstring();
}

bool LibraryDocumentTargets::AssignRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                                          vexo::IntfPtr<TargetImpl>& target) {
    return record && target && record->assignFrom(target);
}

int LibraryDocumentTargets::FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record,
                                            vexo::IntfPtr<TargetImpl>& target, int flag1,
                                            int flag2) {
    if (!record || !target)
        return StoredTargetRecord::kNothingFound;
    // The record takes the first candidate only when both flags ask for it; otherwise its
    // choice event asks the listeners.
    return record->fillTarget(target, flag1 != 0 && flag2 != 0);
}

void LibraryDocumentTargets::ClearRoute(vexo::IntfPtr<RouteManagerImpl>& routeManager) {
    if (routeManager)
        routeManager->clear();
}

LibraryDocumentTargets& LibraryDocumentTargets::Instance() {
    // Built on the first call, and only once even if several threads call together.
    static LibraryDocumentTargets instance;
    return instance;
}
