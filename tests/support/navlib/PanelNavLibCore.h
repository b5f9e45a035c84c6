#pragma once
// The recording facade with what the settings panels read of the library: the maps it
// lists, the open map (selectMap opens it), stored-target records without a map behind
// them, and the GPS and TMC managers a test gives it. Make stands in for CreateNavLibCore.

#include "navlib/GPSManagerImpl.h"
#include "navlib/TMCManagerImpl.h"
#include "tests/support/navlib/RecordingNavLibCore.h"

#include <list>
#include <string>

class PanelNavLibCore : public RecordingNavLibCore {
public:
    static void Make(NavLibCorePtr& out, const std::uint32_t* budgetKB);
    // The facade Make made last (null before the first).
    static PanelNavLibCore* Last();

    std::list<std::wstring> mapNames;
    GPSManagerPtr gps;
    TMCManagerPtr tmc;

    void getMapNames(std::list<std::wstring>& names) override;
    // The open map is RecordingNavLibCore::openMap.
    std::wstring& getOpenMapName(std::wstring& out) override;
    bool isMapOpen() override;
    vexo::IntfPtr<StoredTargetRecord>&
    StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) override;
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                 bool create) override;
};
