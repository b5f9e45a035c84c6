#pragma once
// The facade of the navigation library as the user interface sees it: opening the map and
// the onboard server, the managers handed out on request, the factories of the short-lived
// objects, the map, overlay, guidance, volume and cache operations, and the notification
// event that relays the server's questions to the user interface.
//
// Handles: every getter and factory answers a fresh vexo::IntfPtr (the caller deletes it); an
// empty handle means "not available". The managers themselves are built by their own parts
// of the library; a getter answers an empty handle for a kind not built yet.

#include "framework/core/EventPublisher.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "onboardserver/IOnboardServer.h"

#include <cstdint>
#include <list>
#include <string>

class LogFacilityImpl;
class TMCManagerImpl;
class AdressSearchImpl;
class MapControlImpl;
class GPSManagerImpl;
class RoutingImpl;
class SchematicViewDrawerImpl;
class TargetStorageImpl;
class RouteManagerImpl;
class TargetImpl;
class StoredTargetRecord;

class NavLibCore {
public:
    // A code and a text a listener may rewrite, as the server fires them.
    using Notification = Onboard::IOnboardServer::Notification;

    virtual ~NavLibCore() = default;

    virtual bool Open() = 0;

    virtual vexo::IntfPtr<LogFacilityImpl>& getLogFacility(vexo::IntfPtr<LogFacilityImpl>& out,
                                                           bool create) = 0;
    virtual vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                         bool create) = 0;
    virtual vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                             bool create) = 0;
    virtual vexo::IntfPtr<MapControlImpl>& getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                         bool create) = 0;
    virtual vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                         bool create) = 0;
    virtual vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out,
                                                   bool create) = 0;
    virtual vexo::IntfPtr<SchematicViewDrawerImpl>&
    getSchematicViewDrawer(vexo::IntfPtr<SchematicViewDrawerImpl>& out, bool create) = 0;
    virtual vexo::IntfPtr<TargetStorageImpl>&
    TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out, const std::wstring& fileName) = 0;
    virtual vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) = 0;
    virtual vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) = 0;
    virtual vexo::IntfPtr<StoredTargetRecord>&
    StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) = 0;

    virtual void getMapNames(std::list<std::wstring>& names) = 0;
    virtual std::wstring& getOpenMapName(std::wstring& out) = 0;
    virtual bool selectMap(const std::wstring& name) = 0;
    virtual bool isMapOpen() = 0;
    virtual bool isOpenMap(const std::wstring& name) = 0;
    virtual bool resetMapState() = 0;
    virtual bool loadOverlayMaps(const std::wstring& folder) = 0;
    virtual void removeOverlayMaps() = 0;
    virtual void setSoundLanguage(std::int32_t language) = 0;
    virtual std::int32_t getSoundLanguage() = 0;
    virtual void setAdviceMode(std::int32_t mode) = 0;
    virtual std::uint8_t setAdviceFlag(std::uint8_t flag) = 0;
    virtual bool announceLouder() = 0;
    virtual bool announceQuieter() = 0;
    virtual bool playAttention() = 0;
    virtual std::uint32_t setVolume(std::int32_t volume) = 0;
    virtual std::int32_t getVolume() = 0;
    virtual std::wstring& getProgramFolder(std::wstring& out) = 0;
    virtual void clearCaches() = 0;
    virtual std::uint32_t getInstanceValue() = 0;
    virtual bool hasStreetIndexFlag() = 0;

    // The server's notifications, relayed unchanged on the server's worker thread.
    vexo::EventPublisher<Notification> notificationEvent;
};

using NavLibCorePtr = vexo::RefCntPtr<NavLibCore, vexo::MTModel>;

// A closed facade with the block-cache budget in KB (the document passes 1024); empty when it
// cannot be allocated.
void CreateNavLibCore(NavLibCorePtr& out, const std::uint32_t* budgetKB);

// The program's folder with its trailing "\", cached process-wide: the folder of the program's
// module file unless a facade was constructed with a folder of its own.
std::wstring& GetProgramFolder(std::wstring& out);
