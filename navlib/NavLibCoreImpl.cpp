/*
 * Implements the facade that owns the map engine, the onboard server and the managers. The
 * constructor settles the paths and settings; Open then builds block cache, engine, drawer,
 * datasets and server in that order and takes them back if the chain breaks. Managers are made on
 * first request and wired to the server and to the managers that already exist, while later ones
 * connect themselves when they are made. Until the schematic drawer exists, the facade itself
 * keeps the latest route state and advice under schemDrawCritSec_. Guidance changes run through
 * applyGuidanceSettings, and the destructor disconnects listeners before it lets go of the
 * objects.
 */
#include "navlib/NavLibCoreImpl.h"

#include "addressindex/AddressTables.h"
#include "framework/core/TraceHook.h"
#include "mapdata/dataset/CoordinateSignMode.h"
#include "maprender/DrawStyleSetFactory.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/GNSDevice.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/LogFacilityImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TMCManagerImpl.h"
#include "navlib/TargetStorageImpl.h"
#include "navlib/detail/GPSManagerLink.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "platform/files/Files.h"
#include "platform/sound/Sound.h"
#include "positioning/ReceiverDevice.h"
#include "traffic/TMCOverlayFeed.h"

#include <cwctype>
#include <mutex>
#include <new>

namespace {

// Guards programFolder, which is shared by all facades of the process and by callers of the free
// function. The mutex is not recursive.
std::mutex programFolderMutex;
std::wstring programFolder; // empty until computed or given

// Equal ignoring letter case.
bool SameText(const std::wstring& a, const std::wstring& b) {
    // Letters are folded one for one, so texts of different length cannot be equal.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) {
            return false;
        }
    }
    return true;
}

// A path of an existing file: a map container or a database's level file.
bool IsMapFile(const std::wstring& name) {
    // A bare map name is turned away before the disk is asked, so a file of that name in the
    // current directory does not count as a map.
    if (name.find(L'\\') == std::wstring::npos) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The folder part of a path, without its last separator.
std::wstring FolderOf(const std::wstring& path) {
    // "C:\maps\eu\level.dat" gives "C:\maps\eu"; a name without a separator gives an empty text.
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// language is the index the user interface passes, pack names the voice files for the sound
// player, and adviceCode is what the server gets as its language. The two numberings differ: index
// 12 has the code 12, but index 3 has 3 and index 4 has 2.
struct LanguagePack {
    std::int32_t language;
    const wchar_t* pack;
    std::int32_t adviceCode;
};

// Guidance language index -> voice pack and advice language code; every other index is German.
constexpr LanguagePack kLanguagePacks[] = {
    {1, L"english", 1},    {3, L"french", 3},      {4, L"spanish", 2},   {5, L"italian", 4},
    {6, L"dutch", 5},      {7, L"portuguese", 15}, {8, L"swedish", 7},   {9, L"danish", 6},
    {10, L"finnish", 13},  {11, L"norwegian", 14}, {12, L"czech", 12},   {20, L"greek", 9},
    {21, L"usenglish", 8}, {22, L"usspanish", 10}, {23, L"turkish", 11}, {24, L"polish", 17},
    {25, L"arabic", 18},   {26, L"flemish", 16},
};

// The wave-out volume word of a volume 0..100: the level in both channels.
DWORD WaveVolume(std::int32_t volume) {
    // The volume must lie within 0 to 100. 50 gives 3276750 / 100 = 32767, so the word is
    // 0x7FFF7FFF; 100 gives 65535 and 0xFFFFFFFF.
    const DWORD level = static_cast<DWORD>(volume) * 65535u / 100u;
    return (level & 0xFFFF) | (level << 16);
}

} // namespace

std::wstring& GetProgramFolder(std::wstring& out) {
    std::lock_guard<std::mutex> lock(programFolderMutex);
    if (programFolder.empty()) {
        wchar_t module[MAX_PATH] = {};
        // If the call fails the buffer stays zeroed, the folder stays empty, and the next caller
        // computes it again.
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        std::wstring path = module;
        const std::size_t cut = path.rfind(L'\\');
        // The cut keeps the backslash: "C:\Nav\app.exe" becomes "C:\Nav\", so callers append file
        // and folder names directly.
        programFolder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    }
    out = programFolder;
    return out;
}

// A null budget becomes 0, and a facade with budget 0 refuses to open. The empty texts select the
// computed program folder and the default settings names.
void CreateNavLibCore(NavLibCorePtr& out, const std::uint32_t* budgetKB) {
    out = NavLibCorePtr(new (std::nothrow)
                            NavLibCoreImpl(budgetKB != nullptr ? *budgetKB : 0, L"", L"", L""));
}

NavLibCoreImpl::NavLibCoreImpl(std::uint32_t budgetKB, const std::wstring& folder,
                               const std::wstring& iniName, const std::wstring& gpsSettingsName)
    : budgetKB_(budgetKB) {
    // A folder given here replaces the cached one for the whole process. It is stored as it is, so
    // it has to end with a backslash like the computed one.
    if (!folder.empty()) {
        // The lock ends with this block because GetProgramFolder below takes the same mutex.
        std::lock_guard<std::mutex> lock(programFolderMutex);
        programFolder = folder;
    }
    // The receiver device lives on as the one instance; made here, on the thread that is to
    // pump its window.
    {
        GNSDevice::Pointer device;
        GNSDevice::getInstance(device);
    }
    std::wstring base;
    GetProgramFolder(base);
    iniPath_ = base + (iniName.empty() ? std::wstring(kIniName) : iniName);
    if (gpsSettingsName.empty()) {
        gpsSettingsPath_ = base + DataFolderSettings::kGpsSettingsName;
        dataFolderSettings_ = CreateDataFolderSettings(iniPath_);
    } else {
        gpsSettingsPath_ = base + gpsSettingsName;
        dataFolderSettings_ = CreateDataFolderSettings(iniPath_, gpsSettingsPath_);
    }
    if (dataFolderSettings_) {
        dataFolderSettings_->setValue(0);
    }
    TraceHook(L"Constructor NavLibCoreImpl\n");
}

NavLibCoreImpl::~NavLibCoreImpl() {
    // Comes first because it does nothing once the server or the engine is gone.
    removeOverlayMaps();
    if (server_) {
        server_->ClearRoute();
    }
    // Needs the log book, the managers and the server still alive: it disconnects by their raw
    // pointers, and the handles are dropped further down.
    unsubscribeAll();
    // The map control was connected by raw pointer, so both of its event sources are cut before
    // its window and the facade's handle go. unsubscribeAll does not cover it.
    if (!mapControl_.IsEmpty()) {
        if (server_) {
            server_->positionEvent.disconnect(mapControl_.get());
        }
        if (routing_) {
            routing_->navigationStateChanged.disconnect(mapControl_.get());
            routing_->routeCalculated.disconnect(mapControl_.get());
        }
        mapControl_->destroyMapWindow();
        mapControl_ = decltype(mapControl_)();
    }
    // The routing manager joins its threads before the server goes.
    routing_ = RoutingImplPtr();
    // Only a facade that got through Open has installed a provider; one that was never opened
    // leaves the process-wide setting alone.
    if (receiverInstalled_) {
        ReceiverDevice::SetProvider({});
    }
    if (tmcManager_) {
        tmcManager_->detach();
    }
    gpsManager_ = GPSManagerPtr();
    tmcManager_ = TMCManagerPtr();
    schematicDrawer_ = decltype(schematicDrawer_)();
    TraceHook(L"Destructor NavLibCoreImpl\n");
    // The members go in reverse order: the player and the map side before the server.
    overlayCatalogues_.clear();
    pendingAdvice_ = AdvicePtr();
    adressSearch_.release();
    soundPlayer_ = SoundPlayerPtr();
    retrievalEngine_.reset();
    drawer_ = decltype(drawer_)();
    overmapEngine_ = OvermapEnginePtr();
    dataFolderSettings_ = DataFolderSettingsPtr();
    blockCache_ = BlockCachePtr();
    // The server was created over datasets_, so its handle is dropped before theirs.
    server_ = OnboardServerPtr();
    datasets_ = MapDatasetPtr();
}

bool NavLibCoreImpl::Open() {
    // Refuses a zero budget, missing settings and a second opening. In the last case the objects
    // of the first opening stay untouched.
    if (budgetKB_ == 0 || !dataFolderSettings_ || overmapEngine_ || server_ || soundPlayer_) {
        return false;
    }
    // Each stage runs only if the one before it gave an object, so a failure anywhere leaves
    // server_ empty and the single test below catches it.
    CreateBlockCache(blockCache_, budgetKB_);
    if (blockCache_) {
        CreateOvermapEngine(overmapEngine_, blockCache_, &DrawStyleSetFactory::Instance());
    }
    if (overmapEngine_) {
        drawer_ = decltype(drawer_)(new (std::nothrow) OvermapDrawer(overmapEngine_));
        CreateDatasets(datasets_, blockCache_);
    }
    if (drawer_ && datasets_) {
        // The drawer the map control's host draws with: overlays draw with the base map.
        server_ = CreateIOnboardServer(vexo::IntfPtr<IMapDrawer>(drawer_), datasets_);
    }
    // Undoes the partial build in reverse order. Emptying overmapEngine_ also matters for the test
    // at the top, which would otherwise refuse another attempt.
    if (!server_) {
        datasets_ = MapDatasetPtr();
        drawer_ = decltype(drawer_)();
        overmapEngine_ = OvermapEnginePtr();
        blockCache_ = BlockCachePtr();
        return false;
    }
    // Connected before the map is opened, so notifications fired during the opening reach the
    // listeners too.
    server_->notificationEvent.connect(this, &NavLibCoreImpl::relayNotification);
    // Null lets the server take its configured map. If that fails the facade still opens, without
    // a map name, and selectMap can choose a map later.
    if (server_->OpenMap(nullptr)) {
        openMapName_ = OpenedMapName();
        server_->GetRetrievalEngine(retrievalEngine_);
    }
    // The GPS side reads the device's own receiver through this provider.
    ReceiverDevice::SetProvider([]() -> std::shared_ptr<ReceiverDevice> {
        GNSDevice::Pointer device;
        GNSDevice::getInstance(device);
        if (!device) {
            return nullptr;
        }
        // The device is counted by its own handle, so the shared pointer must not delete it. The
        // deleter holds a copy of the handle and releases that when the last shared pointer goes.
        GNSDevice::Pointer held = device;
        return std::shared_ptr<ReceiverDevice>(device.get(),
                                               [held](ReceiverDevice*) mutable { held.release(); });
    });
    receiverInstalled_ = true;
    CreateSoundPlayer(soundPlayer_);
    // Language and mode start at -1 so that the call below differs from the stored values. With
    // equal values it would return early and neither send the settings nor open a voice pack.
    language_ = -1;
    adviceMode_ = -1;
    adviceFlag_ = 0;
    applyGuidanceSettings(static_cast<std::int32_t>(server_->GetGuidanceStatus()), 0, 0);
    // The facade listens for itself only until the schematic drawer is made, which then takes over
    // both events.
    server_->newRouteEvent.connect(this, &NavLibCoreImpl::OnNewRoute);
    server_->newAdviceEvent.connect(this, &NavLibCoreImpl::OnNewAdvice);
    // Made last because the control picks up the drawer and the server's position event at its
    // creation. The local handle may go; mapControl_ keeps the control.
    vexo::IntfPtr<MapControlImpl> mapControl;
    getMapControl(mapControl, true);
    TraceHook(L"Open NavLibCoreImpl\n");
    return true;
}

std::wstring NavLibCoreImpl::OpenedMapName() {
    // A map file chosen in the settings is its own name, and the server's list is not searched.
    const std::wstring selected = dataFolderSettings_->getSelectedMapFile();
    if (!selected.empty()) {
        return selected;
    }
    // The server opens its configured map; the database whose folder holds its levels
    // names it.
    const std::wstring opened = FolderOf(datasets_->GetBasePath());
    DatabaseListPtr databases;
    server_->GetDatabaseList(databases, false);
    for (std::size_t i = 0; databases && i < databases->GetCount(); ++i) {
        const DatabaseEntryPtr entry = databases->GetEntry(i);
        // A database whose path is "C:\maps\eu\level.dat" names the map when the opened base path
        // also lies in "C:\maps\eu". The first match wins; without one the name stays empty.
        if (entry && SameText(FolderOf(entry->GetPath()), opened)) {
            return entry->GetName();
        }
    }
    return {};
}

// Cuts the log book, the facade and the schematic drawer from the events they were connected to by
// raw pointer. It has to run before any of these objects is released.
void NavLibCoreImpl::unsubscribeAll() {
    if (logFacility_) {
        if (gpsManager_)
            gpsManager_->statusEvent.disconnect(logFacility_.get());
        if (routing_) {
            routing_->navigationStateChanged.disconnect(logFacility_.get());
            routing_->targetReached.disconnect(logFacility_.get());
            routing_->destinationReached.disconnect(logFacility_.get());
        }
    }
    if (server_) {
        server_->notificationEvent.disconnect(this);
        server_->newRouteEvent.disconnect(this);
        server_->newAdviceEvent.disconnect(this);
        if (schematicDrawer_) {
            server_->newRouteEvent.disconnect(schematicDrawer_.get());
            server_->newAdviceEvent.disconnect(schematicDrawer_.get());
        }
    }
}

// The managers. Each kind answers an empty handle until its manager is built; the facade then
// creates it on first request (with the create flag) and wires it to the server and the
// other managers.

// The one log book, also while the facade is closed; its trips go to "DriverLog" in the
// program folder.
vexo::IntfPtr<LogFacilityImpl>& NavLibCoreImpl::getLogFacility(vexo::IntfPtr<LogFacilityImpl>& out,
                                                               bool create) {
    // Unlike routing, the address search or the schematic drawer, this needs no server.
    if (!logFacility_ && create) {
        std::wstring folder;
        GetProgramFolder(folder);
        logFacility_ =
            decltype(logFacility_)(new (std::nothrow) LogFacilityImpl(folder + L"DriverLog"));
        if (logFacility_) {
            ConnectLogFacilityToGps();
            ConnectLogFacilityToRouting();
            // Later changes of the mode reach the log book through setAdviceMode.
            logFacility_->setUnitMode(adviceMode_);
        }
    }
    out = logFacility_ ? vexo::IntfPtr<LogFacilityImpl>(logFacility_)
                       : vexo::IntfPtr<LogFacilityImpl>();
    return out;
}

void NavLibCoreImpl::ConnectLogFacilityToGps() {
    // Called when the log book is made and when the GPS manager is made. It returns until both
    // exist, so the later of the two makes the connection, once.
    if (!logFacility_ || !gpsManager_)
        return;
    GPSInfo status;
    // The event brings only what happens after connecting, so the present status is handed over
    // first.
    gpsManager_->getGPSInfo(status);
    logFacility_->OnGpsStatus(status);
    gpsManager_->statusEvent.connect(logFacility_.get(), &LogFacilityImpl::OnGpsStatusEvent);
}

void NavLibCoreImpl::ConnectMapControlToRouting() {
    // Runs at the creation of either side, as for the log book, and connects when the second one
    // appears.
    if (!routing_ || mapControl_.IsEmpty())
        return;
    // Hands over the present state, since a drive may have begun before the map control was
    // connected.
    mapControl_->OnNavigationStateChanged(routing_->isNavigating());
    routing_->navigationStateChanged.connect(mapControl_.get(),
                                             &MapControlImpl::OnNavigationStateChanged);
    routing_->routeCalculated.connect(mapControl_.get(), &MapControlImpl::OnRouteCalculated);
}

void NavLibCoreImpl::ConnectLogFacilityToRouting() {
    if (!logFacility_ || !routing_)
        return;
    LogFacilityImpl* log = logFacility_.get();
    // The log book may be made in the middle of a drive, so it gets the running state before it
    // hears of changes.
    log->OnNavigationState(routing_->isNavigating());
    routing_->navigationStateChanged.connect(log, &LogFacilityImpl::OnNavigationState);
    routing_->targetReached.connect(log, &LogFacilityImpl::OnTargetReached);
    routing_->destinationReached.connect(log, &LogFacilityImpl::OnLastTargetReached);
}

vexo::IntfPtr<TMCManagerImpl>& NavLibCoreImpl::getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                             bool create) {
    if (!tmcManager_ && create) {
        tmcManager_ = TMCManagerPtr(new (std::nothrow) TMCManagerImpl(iniPath_));
        if (tmcManager_) {
            tmcManager_->setServer(server_);
            tmcManager_->setSoundPlayer(soundPlayer_);
            // Reads the flag at the time of the query, so a change through setAdviceFlag needs no
            // message to the manager. The query uses this facade and must not outlive it.
            tmcManager_->setAdviceFlagQuery([this] { return adviceFlag_ != 0; });
            // The routing manager, once made, is given to it (setRouting).
        }
    }
    out =
        tmcManager_ ? vexo::IntfPtr<TMCManagerImpl>(tmcManager_) : vexo::IntfPtr<TMCManagerImpl>();
    return out;
}

vexo::IntfPtr<AdressSearchImpl>&
NavLibCoreImpl::getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out, bool create) {
    // Without a server there are no sources to search, so a closed facade answers an empty handle
    // even with create set.
    if (!adressSearch_ && create && server_) {
        adressSearch_ =
            vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>(new AdressSearchImpl(this));
        StreetIndexPtr index;
        getStreetIndex(index);
        adressSearch_->setLanguage(language_);
        adressSearch_->setSources(retrievalEngine_, index);
        // Takes the catalogues that loadOverlayMaps has collected up to now.
        adressSearch_->readCategoryFiles(overlayCatalogues_);
    }
    out = adressSearch_ ? vexo::IntfPtr<AdressSearchImpl>(adressSearch_)
                        : vexo::IntfPtr<AdressSearchImpl>();
    return out;
}

vexo::IntfPtr<MapControlImpl>& NavLibCoreImpl::getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                             bool create) {
    if (mapControl_.IsEmpty() && create) {
        mapControl_ = decltype(mapControl_)(new MapControlImpl());
        mapControl_->SetFacade(this);
        if (!drawer_.IsEmpty()) {
            // The window host shares the server's drawer: the shared pointer keeps a counted
            // reference on it.
            IMapDrawer* drawer = drawer_.get();
            mapControl_->setMapDrawer(
                std::shared_ptr<IMapDrawer>(drawer, [keep = drawer_](IMapDrawer*) {}));
        }
        // The drawer and the position event are picked up at creation only, which is why Open
        // makes the control after both exist.
        if (server_) {
            server_->positionEvent.connect(mapControl_.get(), &MapControlImpl::OnServerPosition);
        }
        std::wstring folder;
        GetProgramFolder(folder);
        mapControl_->SetOverlaySource(
            [this] {
                // Asks the server at each call instead of keeping the store; without a server or a
                // store the answer is an empty feed.
                TMCMessageStorePtr store;
                if (server_)
                    server_->GetTMCMessageStore(store);
                return store ? CreateTMCOverlayFeed(store) : TrafficMessageFeedPtr();
            },
            folder + L"tmc\\");
        // The index is looked up again at each call, so after a change of map the control gets
        // what the server then answers.
        mapControl_->SetStreetIndexSource([this] {
            StreetIndexPtr index;
            getStreetIndex(index);
            return index;
        });
        ConnectMapControlToRouting();
    }
    out = vexo::IntfPtr<MapControlImpl>(mapControl_);
    return out;
}

vexo::IntfPtr<GPSManagerImpl>& NavLibCoreImpl::getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                             bool create) {
    if (!gpsManager_ && create) {
        gpsManager_ = GPSManagerPtr(new (std::nothrow) GPSManagerImpl(iniPath_));
        if (gpsManager_) {
            gpsManager_->setServer(server_, datasets_);
            // The GPS manager is handed the traffic manager, so that one has to be there first.
            ensureTMCManager();
            gpsManager_->setTMCManager(tmcManager_);
            ConnectLogFacilityToGps();
        }
    }
    out =
        gpsManager_ ? vexo::IntfPtr<GPSManagerImpl>(gpsManager_) : vexo::IntfPtr<GPSManagerImpl>();
    return out;
}

vexo::IntfPtr<RoutingImpl>& NavLibCoreImpl::getRouting(vexo::IntfPtr<RoutingImpl>& out,
                                                       bool create) {
    if (!routing_ && create && server_) {
        std::wstring folder;
        GetProgramFolder(folder);
        // Set before the other managers are fetched, because the traffic manager below is handed
        // this very handle.
        routing_ = RoutingImplPtr(new RoutingImpl(folder));
        // The GPS and traffic managers come with it: the routing manager reads the position
        // and replays drives through the one, and pauses the route checks of the other, which
        // passes route collisions back to it.
        vexo::IntfPtr<GPSManagerImpl> gps;
        getGPSManager(gps, true);
        // Making the GPS manager already makes the traffic manager. This call matters when either
        // of them could not be allocated before.
        ensureTMCManager();
        if (tmcManager_) {
            // The two managers know each other, so the link is set in both directions.
            tmcManager_->setRouting(routing_);
            routing_->setTMCManager(tmcManager_);
        }
        routing_->setServer(server_);
        routing_->setSoundPlayer(soundPlayer_);
        if (gpsManager_) {
            routing_->setGPSManager(std::make_shared<GPSManagerLink>(gpsManager_));
        }
        std::wstring pack;
        // Only the returned language code is passed on; the pack name is filled in because the
        // function demands it, and is then dropped.
        routing_->setGuidance(getSoundPackName(language_, pack), adviceMode_, adviceFlag_);
        // The connections come last because they read the navigation state at once and pass it to
        // the log book and the map control.
        ConnectLogFacilityToRouting();
        ConnectMapControlToRouting();
    }
    out = routing_ ? vexo::IntfPtr<RoutingImpl>(routing_) : vexo::IntfPtr<RoutingImpl>();
    return out;
}

vexo::IntfPtr<SchematicViewDrawerImpl>&
NavLibCoreImpl::getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out, bool create) {
    if (!schematicDrawer_ && create && server_) {
        schematicDrawer_ =
            decltype(schematicDrawer_)(new (std::nothrow) SchematicViewDrawerImpl(iniPath_));
        if (schematicDrawer_) {
            std::wstring folder;
            // GetProgramFolder returns its own argument, so the local text has to live until this
            // call is done.
            schematicDrawer_->setProgramFolder(GetProgramFolder(folder));
            vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
            server_->GetRetrievalEngine(engine);
            schematicDrawer_->setRetrievalEngine(engine);
            // The route and the advice that came before the drawer; from now on the drawer
            // hears the server itself.
            EnterSchematicLock(L"getSChematicDrawer");
            // The lock keeps the route state, the pending flag and the advice together while they
            // are handed over, since the server's events change them under the same lock.
            schematicDrawer_->setRouteValid(routeReady_ != 0);
            if (advicePending_ != 0) {
                schematicDrawer_->onNewAdvice(pendingAdvice_);
            }
            LeaveSchematicLock(L"getSChematicDrawer");
            // From here on the facade no longer stores route states or advice; the drawer takes
            // its place as the listener further down.
            server_->newRouteEvent.disconnect(this);
            server_->newAdviceEvent.disconnect(this);
            {
                CriticalSectionGuard guard(schemDrawCritSec_);
                // Lets go of the facade's reference to the advice. pendingAdvice answers an empty
                // handle after this, because the drawer now has the advice.
                pendingAdvice_ = AdvicePtr();
                advicePending_ = 0;
            }
            server_->newRouteEvent.connect(schematicDrawer_.get(),
                                           &SchematicViewDrawerImpl::onNewRoute);
            server_->newAdviceEvent.connect(schematicDrawer_.get(),
                                            &SchematicViewDrawerImpl::onNewAdvice);
        }
    }
    out = schematicDrawer_ ? vexo::IntfPtr<SchematicViewDrawerImpl>(schematicDrawer_)
                           : vexo::IntfPtr<SchematicViewDrawerImpl>();
    return out;
}

vexo::IntfPtr<TargetStorageImpl>&
NavLibCoreImpl::TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                     const std::wstring& fileName) {
    TraceHook(L"TargetStorageFactory\n");
    // A new object for each call. The facade keeps no handle on it, so the caller's handle decides
    // how long it lives; the same holds for the route manager factory below.
    auto* storage = new (std::nothrow) TargetStorageImpl(this, fileName);
    out = storage != nullptr ? vexo::IntfPtr<TargetStorageImpl>(TargetStoragePtr(storage))
                             : vexo::IntfPtr<TargetStorageImpl>();
    return out;
}

vexo::IntfPtr<RouteManagerImpl>&
NavLibCoreImpl::RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) {
    TraceHook(L"RouteManagerFactory\n");
    auto* route = new (std::nothrow) RouteManagerImpl(this);
    out = route != nullptr ? vexo::IntfPtr<RouteManagerImpl>(RouteManagerImplPtr(route))
                           : vexo::IntfPtr<RouteManagerImpl>();
    return out;
}

vexo::IntfPtr<TargetImpl>& NavLibCoreImpl::TargetFactory(vexo::IntfPtr<TargetImpl>& out) {
    TraceHook(L"TargetFactory\n");
    out = TargetImpl::Make(this);
    return out;
}

vexo::IntfPtr<StoredTargetRecord>&
NavLibCoreImpl::StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) {
    TraceHook(L"StoredTargetFactory\n");
    out = StoredTargetRecord::Make(this);
    return out;
}

// Looks without creating first, then creates. The handles are dropped at once because tmcManager_
// keeps the manager; if the allocation fails it stays empty, so callers test or pass on an empty
// handle.
void NavLibCoreImpl::ensureTMCManager() {
    vexo::IntfPtr<TMCManagerImpl> existing;
    if (!getTMCManager(existing, false)) {
        vexo::IntfPtr<TMCManagerImpl> made;
        getTMCManager(made, true);
    }
}

void NavLibCoreImpl::getRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out) {
    if (server_) {
        server_->GetRetrievalEngine(out);
    } else {
        // Clears whatever the caller's handle held before, so an old engine is not mistaken for
        // the answer.
        out.reset();
    }
}

void NavLibCoreImpl::getStreetIndex(StreetIndexPtr& out) {
    if (server_) {
        server_->GetStreetIndex(out);
    } else {
        out = StreetIndexPtr(); // a closed facade has none
    }
}

// The server's events.

void NavLibCoreImpl::relayNotification(Notification notification) {
    notificationEvent.emit(notification);
}

void NavLibCoreImpl::EnterSchematicLock(const wchar_t* where) {
    // The test serves the trace alone. The section may become free or busy right after it, and
    // Enter waits in either case.
    if (schemDrawCritSec_.IsBusy()) {
        TraceHook(L"NavLibCoreImpl::%ls - m_SchemDrawCritSec is busy...\n", where);
    }
    // Each call has to be paired with LeaveSchematicLock on the same path; no guard object
    // releases the section if code in between returns early.
    schemDrawCritSec_.Enter();
    TraceHook(L"locking SchemDrawer in %ls()\n", where);
}

void NavLibCoreImpl::LeaveSchematicLock(const wchar_t* where) {
    // Written while the lock is still held, so this line comes before the next thread's line about
    // locking.
    TraceHook(L"releasing SchemDrawer in %ls()\n", where);
    schemDrawCritSec_.Leave();
}

void NavLibCoreImpl::OnNewRoute(const RouteResult* result) {
    EnterSchematicLock(L"OnNewRoute");
    // A null result or any other code takes the readiness back, so an earlier good route does not
    // linger.
    routeReady_ = result != nullptr && result->code == RouteResult::kCalculated ? 1 : 0;
    LeaveSchematicLock(L"OnNewRoute");
}

void NavLibCoreImpl::OnNewAdvice(AdvicePtr advice) {
    EnterSchematicLock(L"OnNewAdvice");
    // Only the newest advice is kept. The flag is separate from the handle, so it records that an
    // advice event came, whatever the handle holds.
    pendingAdvice_ = advice;
    advicePending_ = 1;
    LeaveSchematicLock(L"OnNewAdvice");
}

bool NavLibCoreImpl::isRouteReady() {
    CriticalSectionGuard guard(schemDrawCritSec_);
    return routeReady_ != 0;
}

AdvicePtr NavLibCoreImpl::pendingAdvice() {
    CriticalSectionGuard guard(schemDrawCritSec_);
    // Flag and handle are read under one lock, and the returned copy is made before the guard lets
    // go, so a new advice cannot slip in between.
    return advicePending_ != 0 ? pendingAdvice_ : AdvicePtr();
}

// Maps.

void NavLibCoreImpl::getMapNames(std::list<std::wstring>& names) {
    // Names are appended and the list is not cleared, so entries the caller had stay in front. A
    // closed facade adds nothing.
    if (!server_) {
        return;
    }
    DatabaseListPtr databases;
    server_->GetDatabaseList(databases, true);
    for (std::size_t i = 0; databases && i < databases->GetCount(); ++i) {
        if (const DatabaseEntryPtr entry = databases->GetEntry(i)) {
            names.push_back(entry->GetName());
        }
    }
}

std::wstring& NavLibCoreImpl::getOpenMapName(std::wstring& out) {
    // openMapName_ may still hold a name while no map is loaded; the caller then gets an empty
    // text.
    out = isMapOpen() ? openMapName_ : std::wstring();
    return out;
}

bool NavLibCoreImpl::selectMap(const std::wstring& name) {
    // Choosing the open map again succeeds without loading anything, whatever the letter case.
    if (SameText(name, openMapName_)) {
        return true;
    }
    if (!server_) {
        return false;
    }
    DatabaseListPtr databases;
    server_->GetDatabaseList(databases, false);
    DatabaseEntryPtr activated;
    for (std::size_t i = 0; databases && i < databases->GetCount() && !activated; ++i) {
        const DatabaseEntryPtr entry = databases->GetEntry(i);
        // An entry counts only if it can also be activated. If that fails the search goes on to
        // later entries of the same name.
        if (entry && SameText(entry->GetName(), name) && entry->Activate()) {
            activated = entry;
        }
    }
    // Takes the list's own spelling: choosing "europe" stores "Europe" if the entry is called
    // that.
    std::wstring opened = activated ? activated->GetName() : std::wstring();
    if (!activated) {
        // A map given by the path of its file, such as the program's demo map beside the
        // program, which lies outside the maps folder: the server opens it, and it stays
        // out of the server's configuration.
        if (!IsMapFile(name) || !server_->OpenMap(name.c_str())) {
            return false;
        }
        opened = name;
    }
    // The managers re-bind to the newly current data here once they exist; the facade's own
    // handle on the retrieval engine follows at once.
    server_->GetRetrievalEngine(retrievalEngine_);
    if (gpsManager_) {
        gpsManager_->setServer(server_, datasets_);
    }
    openMapName_ = opened;
    if (adressSearch_) {
        // The index given to the search earlier came from the previous map, so it is fetched again
        // and passed on together with the new engine.
        StreetIndexPtr index;
        getStreetIndex(index);
        adressSearch_->reset();
        adressSearch_->setSources(retrievalEngine_, index);
    }
    return true;
}

bool NavLibCoreImpl::isMapOpen() {
    return server_ && overmapEngine_ && overmapEngine_->IsMapLoaded();
}

bool NavLibCoreImpl::isOpenMap(const std::wstring& name) {
    // Letter case counts here, unlike in selectMap, so callers should compare with the spelling
    // that getOpenMapName gives.
    return isMapOpen() && name == openMapName_;
}

bool NavLibCoreImpl::resetMapState() {
    {
        // The lock covers the facade's own advice and is released before the drawer is called.
        CriticalSectionGuard guard(schemDrawCritSec_);
        pendingAdvice_ = AdvicePtr();
    }
    if (schematicDrawer_) {
        schematicDrawer_->resetMapState();
    }
    // The map control, the address search and the routing manager reset their map state
    // here once they exist; without a routing manager the answer is false.
    return false;
}

bool NavLibCoreImpl::loadOverlayMaps(const std::wstring& folderText) {
    if (!server_ || !overmapEngine_) {
        return false;
    }
    // Remembers the process-wide value of the base map, because loading an overlay can replace it.
    const std::uint32_t capability = GetCoordinateSignMode();
    std::wstring folder = folderText;
    // An empty text means the overlay folder beside the program. Otherwise one trailing separator
    // is cut, since the search adds its own: "D:\ovl\" becomes "D:\ovl".
    if (folder.empty()) {
        GetProgramFolder(folder);
        folder += kOverlayFolder;
    } else if (folder.back() == L'\\' || folder.back() == L'/') {
        folder.pop_back();
    }
    bool result = true;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    // A folder that is missing or cannot be read holds no overlays, and the answer stays true.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            // Each overlay has a folder of its own, so loose files and the two dot entries are
            // passed over.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || name == L"." ||
                name == L"..") {
                continue;
            }
            // Folder and files share a name: "alps" stands for "alps\alps.ovm" and
            // "alps\alps.cat".
            const std::wstring base = folder + L"\\" + name + L"\\" + name;
            // The first overlay that fails ends the search. Those added before it stay loaded with
            // their catalogues, and the caller gets false.
            if (!overmapEngine_->AddOverlayMap((base + L".ovm").c_str())) {
                result = false;
                break;
            }
            overlayCatalogues_.push_back(base + L".cat");
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // The address search reads the catalogues here once it exists. The base map's value
    // survives the overlays.
    if (GetCoordinateSignMode() != capability) {
        PublishCoordinateSignMode(capability);
    }
    return result;
}

void NavLibCoreImpl::removeOverlayMaps() {
    // Maps and catalogues go together, so the address search is not given catalogues of overlays
    // that are no longer loaded.
    if (server_ && overmapEngine_) {
        overmapEngine_->RemoveAllOverlayMaps();
        overlayCatalogues_.clear();
    }
}

// Guidance settings.

std::int32_t NavLibCoreImpl::getSoundPackName(std::int32_t language, std::wstring& packName) {
    // Index 21 gives "usenglish" and the code 8. Index 2 is not in the table and gives "german"
    // and 0.
    for (const LanguagePack& entry : kLanguagePacks) {
        if (entry.language == language) {
            packName = entry.pack;
            return entry.adviceCode;
        }
    }
    packName = L"german";
    return 0;
}

void NavLibCoreImpl::applyGuidanceSettings(std::int32_t language, std::int32_t mode,
                                           std::uint8_t flag) {
    // The setters pass the stored values for the two settings they do not change, so an unchanged
    // set ends here. Without a server nothing is stored either: a value set before Open is not
    // kept.
    if (!server_ || (language == language_ && mode == adviceMode_ && flag == adviceFlag_)) {
        return;
    }
    std::wstring pack;
    AdviceSettings settings;
    settings.reserved = 0;
    settings.language = getSoundPackName(language, pack);
    settings.mode = mode;
    settings.flag = flag;
    // Modes 4 and 5 set the extra flag to 1, all others to 0.
    settings.extraFlag = mode == 4 || mode == 5 ? 1 : 0;
    server_->SetAdviceSettings(settings);
    // Compares with the language still stored, so it must come before language_ is overwritten
    // below. A change of mode or flag alone leaves the open voice pack as it is.
    if (language != language_ && soundPlayer_) {
        std::wstring folder;
        GetProgramFolder(folder);
        // A pack that does not open leaves the player closed; the guidance goes on silent.
        soundPlayer_->close();
        soundPlayer_->open(0, folder + kSoundFolder, pack);
    }
    language_ = language;
    if (adressSearch_) {
        adressSearch_->setLanguage(language);
    }
    adviceMode_ = mode;
    adviceFlag_ = flag;
}

void NavLibCoreImpl::setSoundLanguage(std::int32_t language) {
    applyGuidanceSettings(language, adviceMode_, adviceFlag_);
    // The address search and the routing manager take the language here once they exist.
}

void NavLibCoreImpl::setAdviceMode(std::int32_t mode) {
    applyGuidanceSettings(language_, mode, adviceFlag_);
    // The log book gets the mode even if the settings were unchanged or the facade is closed.
    if (logFacility_)
        logFacility_->setUnitMode(mode);
    // The routing manager takes the mode here once it exists.
}

std::uint8_t NavLibCoreImpl::setAdviceFlag(std::uint8_t flag) {
    applyGuidanceSettings(language_, adviceMode_, flag);
    // The routing manager takes the flag here once it exists; without one the answer is 0.
    return 0;
}

// Spoken confirmations and volume.

bool NavLibCoreImpl::Say(const wchar_t* beeped, const wchar_t* plain, bool stopFirst) {
    if (!server_ || !soundPlayer_) {
        return false;
    }
    // The two volume confirmations cut off what is being spoken; the attention call leaves it
    // running.
    if (stopFirst) {
        soundPlayer_->stop();
    }
    // The advice flag picks the text with the beep in front.
    return soundPlayer_->say(adviceFlag_ != 0 ? beeped : plain);
}

bool NavLibCoreImpl::announceLouder() {
    return Say(L"[Beep] [lauter][EOF]", L"[lauter][EOF]", true);
}

bool NavLibCoreImpl::announceQuieter() {
    return Say(L"[Beep] [leiser][EOF]", L"[leiser][EOF]", true);
}

bool NavLibCoreImpl::playAttention() {
    return Say(L"[Beep] [Attention][EOF]", L"[Attention][EOF]", false);
}

std::uint32_t NavLibCoreImpl::setVolume(std::int32_t volume) {
    if (!server_ || !soundPlayer_) {
        return 0;
    }
    // Sets two levels: the player's own and the wave-out device's. The answer is the result of the
    // device call, where 0 means success; a closed facade also answers 0.
    soundPlayer_->setVolume(volume);
    return waveOutSetVolume(nullptr, WaveVolume(volume));
}

std::int32_t NavLibCoreImpl::getVolume() {
    if (!server_ || !soundPlayer_) {
        // Lies outside the range 0 to 100, so a caller can tell a closed facade from a muted one.
        return -1;
    }
    const std::int32_t volume = soundPlayer_->getVolume();
    // Reading the volume also writes it to the wave-out device again, which brings the device back
    // to the player's level if it was changed elsewhere.
    waveOutSetVolume(nullptr, WaveVolume(volume));
    return volume;
}

// Caches and capabilities.

void NavLibCoreImpl::clearCaches() {
    if (!server_) {
        return;
    }
    // The address search drops its current result set here once it exists.
    StreetIndexPtr index;
    server_->GetStreetIndex(index);
    if (index) {
        index->ResetStreetSet();
    }
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    server_->GetRetrievalEngine(engine);
    BlockCachePtr cache;
    // The cache is reached through the retrieval engine. Without an engine or a cache the work
    // ends after the street set was reset.
    if (engine) {
        engine->GetBlockCache(cache);
    }
    if (!cache) {
        return;
    }
    // Has to be read before the budget is lowered. The pool counts in bytes and the setter takes
    // KB: 1048576 becomes 1024.
    const std::uint32_t previousKB = cache->Pool().getBudget() / 1024;
    // The clearing rests on this short drop to a small budget; the next line gives the old one
    // back, so the cache ends with the limit it began with.
    cache->setBudgetKB(kClearedBudgetKB);
    cache->setBudgetKB(previousKB);
    TraceHook(L"Clear up cache: Previous:%d, Current:%d\n", static_cast<int>(previousKB),
              static_cast<int>(cache->Pool().getUsed() / 1024));
}

std::uint32_t NavLibCoreImpl::getInstanceValue() {
    // The same value that loadOverlayMaps saves and puts back, so loading overlays leaves this
    // answer unchanged.
    return GetCoordinateSignMode();
}

bool NavLibCoreImpl::hasStreetIndexFlag() {
    if (!server_) {
        return false;
    }
    StreetIndexPtr index;
    server_->GetStreetIndex(index);
    if (!index) {
        return false;
    }
    // Starts at zero so that the answer is false if the index leaves it unset.
    std::uint32_t flags = 0;
    index->GetTableFlags(flags);
    return (flags & StreetTableFlags::kGeoStreets) != 0;
}
