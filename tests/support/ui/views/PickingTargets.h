#pragma once
// The library's stored-target records as the document reads and writes them, except that
// the place the driver picks on the destination screens is always kPicked; registered for
// as long as the object lives. The home panel's tests start from kOldHome.

#include "navlib/StoredTargetRecord.h"
#include "ui/shell/IDocumentTargets.h"

#include <string>
#include <vector>

namespace test_support {

inline const std::wstring kOldHome =
    L"-|-|49|3|12345|Bramwick|-|Main Street|7|-|-|13.40500|52.50100|-|-|-|-|";
inline const std::wstring kPicked =
    L"-|-|49|3|-|Bramwick|12345|Bramwick Station|-|-|-|13.44000|52.50500|7010|-|-|-|";

inline std::wstring DetailOf(const std::wstring& line) {
    StoredTargetRecord record(nullptr);
    record.parseLine(line);
    return record.getDetailText(true);
}

// Records' lines as the library reads and writes them; the place the driver picks on the
// destination screens is kPicked.
class PickingTargets : public IDocumentTargets {
public:
    PickingTargets() { IDocumentTargets::Set(this); }
    ~PickingTargets() override { IDocumentTargets::Set(nullptr); }

    void LoadStorage(vexo::IntfPtr<TargetStorageImpl>&, int) override {}
    void SaveStorage(vexo::IntfPtr<TargetStorageImpl>&) override {}
    int AddTarget(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&, bool) override {
        return 1;
    }
    bool RemoveNamed(vexo::IntfPtr<TargetStorageImpl>&, const std::wstring&) override {
        return false;
    }
    bool RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&) override {
        return false;
    }
    int StorageCount(vexo::IntfPtr<TargetStorageImpl>&) override { return 0; }
    std::wstring TargetName(vexo::IntfPtr<TargetImpl>&) override { return {}; }
    bool TargetHasCity(vexo::IntfPtr<TargetImpl>&) override { return true; }
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record, const std::wstring& line) override {
        return record && record->parseLine(line);
    }
    std::wstring FormatRecord(vexo::IntfPtr<StoredTargetRecord>& record) override {
        return record ? record->formatLine() : std::wstring();
    }
    bool AssignRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                      vexo::IntfPtr<TargetImpl>&) override {
        calls.push_back("AssignRecord");
        return record && record->parseLine(kPicked);
    }
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record, vexo::IntfPtr<TargetImpl>&,
                        int flag1, int flag2) override {
        calls.push_back("FillFromMapData(" + std::to_string(flag1) + "," + std::to_string(flag2) +
                        ")");
        return record ? StoredTargetRecord::kFilled : StoredTargetRecord::kNothingFound;
    }
    void ClearRoute(vexo::IntfPtr<RouteManagerImpl>&) override {}

    std::vector<std::string> calls;
};

} // namespace test_support
