#pragma once
// A navigation library facade for the user interface's tests: it records every call by
// name (with its arguments) in one list shared by all such facades, and hands out no
// managers but the map control and the log book a test gives it. Make stands in for
// CreateNavLibCore and records "CreateNavLibCore(<budget>)". Calls may come from several threads.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/LogFacilityImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/NavLibCore.h"

#include <string>
#include <vector>

class RecordingNavLibCore : public NavLibCore {
public:
    // The calls so far, in order; a test clears them when it begins.
    static std::vector<std::string>& Calls();
    static void Make(NavLibCorePtr& out, const std::uint32_t* budgetKB);
    // The facade Make made last (null before the first).
    static RecordingNavLibCore* Last();
    ~RecordingNavLibCore() override;

    bool openResult = true;
    // isOpenMap answers whether the name is this; a successful selectMap sets it.
    std::wstring openMap;
    bool selectResult = true;
    std::int32_t soundLanguage = 0;
    std::uint32_t instanceValue = 0;
    // setVolume stores it; -1: no sound player.
    std::int32_t volume = -1;
    // Handed out by getMapControl when set.
    vexo::RefCntPtr<MapControlImpl, vexo::MTModel> mapControl;
    // The map control the next facade Make makes starts with (a test clears it).
    static vexo::RefCntPtr<MapControlImpl, vexo::MTModel>& NextMapControl();
    // Handed out by getLogFacility when set; the next facade starts with NextLogFacility.
    vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel> logFacility;
    static vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel>& NextLogFacility();

    bool Open() override;
    vexo::IntfPtr<LogFacilityImpl>& getLogFacility(vexo::IntfPtr<LogFacilityImpl>& out,
                                                   bool create) override;
    vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool create) override;
    vexo::IntfPtr<MapControlImpl>& getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool create) override;
    vexo::IntfPtr<SchematicViewDrawerImpl>&
    getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out, bool create) override;
    vexo::IntfPtr<TargetStorageImpl>& TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                                           const std::wstring& fileName) override;
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override;
    vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) override;
    vexo::IntfPtr<StoredTargetRecord>&
    StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) override;
    void getMapNames(std::list<std::wstring>& names) override;
    std::wstring& getOpenMapName(std::wstring& out) override;
    bool selectMap(const std::wstring& name) override;
    bool isMapOpen() override;
    bool isOpenMap(const std::wstring& name) override;
    bool resetMapState() override;
    bool loadOverlayMaps(const std::wstring& folder) override;
    void removeOverlayMaps() override;
    void setSoundLanguage(std::int32_t language) override;
    std::int32_t getSoundLanguage() override;
    void setAdviceMode(std::int32_t mode) override;
    std::uint8_t setAdviceFlag(std::uint8_t flag) override;
    bool announceLouder() override;
    bool announceQuieter() override;
    bool playAttention() override;
    std::uint32_t setVolume(std::int32_t volume) override;
    std::int32_t getVolume() override;
    std::wstring& getProgramFolder(std::wstring& out) override;
    void clearCaches() override;
    std::uint32_t getInstanceValue() override;
    bool hasStreetIndexFlag() override;

private:
    static void Record(const std::string& call);
};
