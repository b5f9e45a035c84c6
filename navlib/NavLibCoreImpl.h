#pragma once
// The navigation library facade. Open builds the map-data side (the shared block cache, the
// overmap engine and its drawer, the map dataset), creates the onboard server on them, opens
// the map the server is configured for, installs the receiver device, creates the sound
// player and applies the guidance language, which opens that language's voice pack.
//
// Open, the getters, the factories and the destructor run on the user interface thread; the
// handlers of the server's events run on its worker thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "maprender/OvermapDrawer.h"
#include "navlib/DataFolderSettings.h"
#include "navlib/NavLibCore.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SchematicViewDrawerImpl.h"
#include "navlib/SoundPlayer.h"

#include <cstdint>
#include <list>
#include <string>

class NavLibCoreImpl : public NavLibCore {
public:
    static constexpr const wchar_t* kIniName = L"NavLib.ini";
    static constexpr const wchar_t* kSoundFolder = L"sound";
    static constexpr const wchar_t* kOverlayFolder = L"poi";
    // The block-cache budget clearCaches shrinks to, in KB, evicting every block not in use.
    static constexpr std::uint32_t kClearedBudgetKB = 8;

    // Empty texts: the program's own folder, "NavLib.ini" and "duzed.ini" in that folder.
    NavLibCoreImpl(std::uint32_t budgetKB, const std::wstring& programFolder,
                   const std::wstring& iniName, const std::wstring& gpsSettingsName);
    ~NavLibCoreImpl() override;
    NavLibCoreImpl(const NavLibCoreImpl&) = delete;
    NavLibCoreImpl& operator=(const NavLibCoreImpl&) = delete;

    // False, changing nothing, with a budget of 0, without data folder settings, or when the
    // facade is open already; false too when the cache, the engine or the server cannot be
    // made (what was made is let go, so a later Open may try again). A map that does not
    // open leaves the facade open without a map.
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
    // A database of the server's list by its name, ignoring letter case, or a map outside
    // the list by the path of its file; re-binds the managers to the newly current map.
    bool selectMap(const std::wstring& name) override;
    bool isMapOpen() override;
    // Case-sensitive, unlike selectMap.
    bool isOpenMap(const std::wstring& name) override;
    bool resetMapState() override;
    // Adds folder\N\N.ovm for every sub-folder N of the folder (program folder + "poi" when
    // the text is empty); stops at the first that does not load.
    bool loadOverlayMaps(const std::wstring& folder) override;
    void removeOverlayMaps() override;
    void setSoundLanguage(std::int32_t language) override;
    std::int32_t getSoundLanguage() override { return language_; }
    void setAdviceMode(std::int32_t mode) override;
    std::uint8_t setAdviceFlag(std::uint8_t flag) override;
    bool announceLouder() override;
    bool announceQuieter() override;
    bool playAttention() override;
    // The wave-out call's result; 0 without server or player.
    std::uint32_t setVolume(std::int32_t volume) override;
    // -1 without server or player.
    std::int32_t getVolume() override;
    std::wstring& getProgramFolder(std::wstring& out) override { return GetProgramFolder(out); }
    void clearCaches() override;
    std::uint32_t getInstanceValue() override;
    bool hasStreetIndexFlag() override;
    virtual std::uint8_t getAdviceFlag() { return adviceFlag_; }
    virtual void ensureTMCManager();

    // For the managers, which hold the facade as a back-pointer.
    void getRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out);
    void getStreetIndex(StreetIndexPtr& out);
    void getServer(OnboardServerPtr& out) { out = server_; }
    const SoundPlayerPtr& soundPlayer() const { return soundPlayer_; }
    const DataFolderSettingsPtr& dataFolderSettings() const { return dataFolderSettings_; }
    const std::wstring& iniPath() const { return iniPath_; }
    const std::wstring& gpsSettingsPath() const { return gpsSettingsPath_; }
    const std::list<std::wstring>& overlayCatalogues() const { return overlayCatalogues_; }

    // The voice pack name of a guidance language index; answers the advice language code.
    static std::int32_t getSoundPackName(std::int32_t language, std::wstring& packName);
    // Hands changed guidance settings to the server and, for a new language, reopens the
    // sound player on its pack.
    void applyGuidanceSettings(std::int32_t language, std::int32_t mode, std::uint8_t flag);

    // The server's events.
    void relayNotification(Notification notification);
    void OnNewRoute(const RouteResult* result);
    void OnNewAdvice(AdvicePtr advice);
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // The route and advice state kept for the schematic view until its drawer exists.
    bool isRouteReady();
    AdvicePtr pendingAdvice();

private:
    bool Say(const wchar_t* beeped, const wchar_t* plain, bool stopFirst);
    void unsubscribeAll();
    // The name of the database whose map the server opened.
    std::wstring OpenedMapName();
    void EnterSchematicLock(const wchar_t* where);
    void LeaveSchematicLock(const wchar_t* where);

    OnboardServerPtr server_;
    BlockCachePtr blockCache_;
    DataFolderSettingsPtr dataFolderSettings_;
    OvermapEnginePtr overmapEngine_;
    vexo::RefCntPtr<OvermapDrawer, vexo::MTModel> drawer_;
    MapDatasetPtr datasets_;
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrievalEngine_;
    SoundPlayerPtr soundPlayer_;
    vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel> adressSearch_;
    vexo::RefCntPtr<MapControlImpl, vexo::MTModel> mapControl_;
    std::wstring iniPath_;
    std::wstring gpsSettingsPath_;
    std::wstring openMapName_;
    std::int32_t language_ = -1;
    std::int32_t adviceMode_ = -1;
    std::uint8_t adviceFlag_ = 0;
    CountedCriticalSection schemDrawCritSec_;
    std::uint8_t routeReady_ = 0;
    std::uint8_t advicePending_ = 0;
    AdvicePtr pendingAdvice_;
    std::list<std::wstring> overlayCatalogues_;
    std::uint32_t budgetKB_;
    bool receiverInstalled_ = false;
    RoutingImplPtr routing_;
    vexo::ConnectionList connections_;
    vexo::RefCntPtr<GPSManagerImpl, vexo::MTModel> gpsManager_;
    vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel> tmcManager_;
    vexo::RefCntPtr<SchematicViewDrawerImpl, vexo::MTModel> schematicDrawer_;
    vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel> logFacility_;
    // Hands the log book the GPS manager's status and the routing manager's events.
    void ConnectLogFacilityToGps();
    void ConnectLogFacilityToRouting();
    // The map control follows the routing manager's navigation state and routes, whichever
    // of the two came first.
    void ConnectMapControlToRouting();
};
