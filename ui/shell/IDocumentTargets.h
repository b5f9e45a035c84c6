#pragma once
// What the document calls on the library's targets, stored target records, storages and
// route manager: the operations the document's target services are built on. The program
// registers the library's own (LibraryDocumentTargets), which is also what Get answers
// while none is registered; tests register their own.

#include "framework/core/IntfPtr.h"

#include <string>

class TargetImpl;
class TargetStorageImpl;
class StoredTargetRecord;
class RouteManagerImpl;

class IDocumentTargets {
public:
    virtual ~IDocumentTargets() = default;

    // TargetStorageImpl::load and, with a capacity above 0, setCapacity.
    virtual void LoadStorage(vexo::IntfPtr<TargetStorageImpl>& storage, int capacity) = 0;
    virtual void SaveStorage(vexo::IntfPtr<TargetStorageImpl>& storage) = 0;
    // addTarget: 1 added, 2 an entry of the same name, 3 an entry of the same place.
    virtual int AddTarget(vexo::IntfPtr<TargetStorageImpl>& storage,
                          vexo::IntfPtr<TargetImpl>& target, bool skipCheck) = 0;
    // Removes the first stored entry named so (getTargets, removeTarget); false when none.
    virtual bool RemoveNamed(vexo::IntfPtr<TargetStorageImpl>& storage,
                             const std::wstring& name) = 0;
    // Removes the entry that names the same place as the target; false when none.
    virtual bool RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>& storage,
                                 vexo::IntfPtr<TargetImpl>& target) = 0;
    virtual int StorageCount(vexo::IntfPtr<TargetStorageImpl>& storage) = 0;

    virtual std::wstring TargetName(vexo::IntfPtr<TargetImpl>& target) = 0;
    virtual bool TargetHasCity(vexo::IntfPtr<TargetImpl>& target) = 0;

    // StoredTargetRecord::parseLine, formatLine, assignFrom.
    virtual bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                             const std::wstring& line) = 0;
    virtual std::wstring FormatRecord(vexo::IntfPtr<StoredTargetRecord>& record) = 0;
    virtual bool AssignRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                              vexo::IntfPtr<TargetImpl>& target) = 0;
    // StoredTargetRecord::setFromMapData with a copy of the target and the two flags.
    virtual int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record,
                                vexo::IntfPtr<TargetImpl>& target, int flag1, int flag2) = 0;

    virtual void ClearRoute(vexo::IntfPtr<RouteManagerImpl>& routeManager) = 0;

    // Never null.
    static IDocumentTargets* Get();
    // The object must outlive its registration; null restores the library's own.
    static void Set(IDocumentTargets* targets);
};
