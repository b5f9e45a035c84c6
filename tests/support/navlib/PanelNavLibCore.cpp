#include "tests/support/navlib/PanelNavLibCore.h"

#include "navlib/StoredTargetRecord.h"

#include <atomic>

namespace {
std::atomic<PanelNavLibCore*> last{nullptr};
} // namespace

void PanelNavLibCore::Make(NavLibCorePtr& out, const std::uint32_t* budgetKB) {
    Calls().push_back("CreateNavLibCore(" + std::to_string(budgetKB != nullptr ? *budgetKB : 0) +
                      ")");
    auto* core = new PanelNavLibCore;
    last = core;
    out = NavLibCorePtr(core);
}

PanelNavLibCore* PanelNavLibCore::Last() {
    return last;
}

void PanelNavLibCore::getMapNames(std::list<std::wstring>& names) {
    RecordingNavLibCore::getMapNames(names);
    names = mapNames;
}

std::wstring& PanelNavLibCore::getOpenMapName(std::wstring& out) {
    RecordingNavLibCore::getOpenMapName(out);
    out = openMap;
    return out;
}

bool PanelNavLibCore::isMapOpen() {
    RecordingNavLibCore::isMapOpen();
    return !openMap.empty();
}

vexo::IntfPtr<StoredTargetRecord>&
PanelNavLibCore::StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) {
    RecordingNavLibCore::StoredTargetFactory(out);
    out = StoredTargetRecord::Make(nullptr);
    return out;
}

vexo::IntfPtr<GPSManagerImpl>& PanelNavLibCore::getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                              bool create) {
    RecordingNavLibCore::getGPSManager(out, create);
    out = gps ? vexo::IntfPtr<GPSManagerImpl>(gps) : vexo::IntfPtr<GPSManagerImpl>();
    return out;
}

vexo::IntfPtr<TMCManagerImpl>& PanelNavLibCore::getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                              bool create) {
    RecordingNavLibCore::getTMCManager(out, create);
    out = tmc ? vexo::IntfPtr<TMCManagerImpl>(tmc) : vexo::IntfPtr<TMCManagerImpl>();
    return out;
}
