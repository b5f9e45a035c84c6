#pragma once
// The document's target operations over the navigation library's own targets, stored
// target records, storages and route manager. Every operation on an empty handle answers
// "nothing done", as the document expects of a facade that made no object.

#include "ui/shell/IDocumentTargets.h"

class LibraryDocumentTargets : public IDocumentTargets {
public:
    void LoadStorage(vexo::IntfPtr<TargetStorageImpl>& storage, int capacity) override;
    void SaveStorage(vexo::IntfPtr<TargetStorageImpl>& storage) override;
    int AddTarget(vexo::IntfPtr<TargetStorageImpl>& storage, vexo::IntfPtr<TargetImpl>& target,
                  bool skipCheck) override;
    bool RemoveNamed(vexo::IntfPtr<TargetStorageImpl>& storage, const std::wstring& name) override;
    bool RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>& storage,
                         vexo::IntfPtr<TargetImpl>& target) override;
    int StorageCount(vexo::IntfPtr<TargetStorageImpl>& storage) override;
    std::wstring TargetName(vexo::IntfPtr<TargetImpl>& target) override;
    bool TargetHasCity(vexo::IntfPtr<TargetImpl>& target) override;
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record, const std::wstring& line) override;
    std::wstring FormatRecord(vexo::IntfPtr<StoredTargetRecord>& record) override;
    bool AssignRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                      vexo::IntfPtr<TargetImpl>& target) override;
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record,
                        vexo::IntfPtr<TargetImpl>& target, int flag1, int flag2) override;
    void ClearRoute(vexo::IntfPtr<RouteManagerImpl>& routeManager) override;

    // The one the document uses when the program registered none.
    static LibraryDocumentTargets& Instance();
};
