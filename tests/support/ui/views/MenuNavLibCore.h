#pragma once
// A navigation library facade for the menu views' tests, over a small made-up world: the
// countries of the open map with their regions, whether a map is open and has a street index,
// whether navigation runs, the GPS status. It hands out an address search, targets and
// stored records over that world, a routing manager, a GPS manager and a map control that
// record what is done to them, a real route manager and real target storages (files in the
// test's device root). Everything else is the recording facade's.

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "navlib/records/GPSInfo.h"
#include "tests/support/navlib/RecordingNavLibCore.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct MenuCountry {
    std::uint32_t id;
    std::wstring name;
    std::vector<std::pair<std::uint16_t, std::wstring>> regions;
};

// What the fakes read and record; Reset before each test.
struct MenuWorld {
    std::vector<MenuCountry> countries;
    bool mapOpen = true;
    bool streetIndex = false;
    bool navigating = false;
    GPSInfo gps;
    // "stopNavigation", "clearRoute", "setRoute", "calculateRoute", "startNavigation" in
    // order.
    std::vector<std::string> calls;
    // The answers of the route requests in turn (8 once they are used up).
    std::vector<int> routeResults;

    const MenuCountry* Country(std::uint32_t id) const;
};
MenuWorld& World();
void ResetWorld();

// A target of the world: a country, a region of it, a city name (no map behind it).
class MenuTarget : public TargetImpl {
public:
    MenuTarget() : TargetImpl(nullptr) {}
    void clear() override;
    void setCountry(std::uint32_t id) override;
    void setFederalState(std::uint32_t id) override;
    std::uint32_t getCountryId() override { return country_; }
    std::uint32_t getFederalStateId() override { return region_; }
    bool hasCountry() override { return country_ != 0; }
    bool hasFederalState() override { return region_ != 0; }
    bool hasCity() override { return !city_.empty(); }
    std::wstring getCountryName() override;
    std::wstring getFederalStateName() override;
    std::wstring getCityName() override { return city_; }
    std::wstring getDisplayText(int) override { return city_; }
    TargetHandle clone() override;
    void setCityName(const std::wstring& city) { city_ = city; }

    static TargetHandle Make();
    static MenuTarget* Of(const TargetHandle& target) {
        return dynamic_cast<MenuTarget*>(target.get());
    }

private:
    std::uint32_t country_ = 0;
    std::uint16_t region_ = 0;
    std::wstring city_;
};

// A stored record that fills a world target with its country and city; without a country
// it finds nothing (0), as a place missing from the map.
class MenuRecord : public StoredTargetRecord {
public:
    MenuRecord() : StoredTargetRecord(nullptr) {}
    int fillTarget(TargetHandle target, bool takeFirst) override;
    // A record named label in the country and city (its position tells records apart).
    static StoredTargetHandle Make(const std::wstring& label, std::uint32_t country,
                                   const std::wstring& city, float x = 1.0f);
};

class MenuAddressSearch : public AdressSearchImpl {
public:
    MenuAddressSearch() : AdressSearchImpl(nullptr) {}
    void getCountryNames(std::list<std::pair<std::wstring, std::uint32_t>>& out) override;
    void setCountry(std::uint32_t country) override { country_ = country; }
    void getRegionNames(std::list<std::pair<std::wstring, std::uint16_t>>& out) override;

private:
    std::uint32_t country_ = 0;
};

class MenuRouting : public RoutingImpl {
public:
    MenuRouting() : RoutingImpl(L"\\") {}
    bool isNavigating() override { return World().navigating; }
    void stopNavigation() override;
    std::int32_t startNavigation(const RouteManagerPtr& routeManager, IRouteTarget*& failedTarget,
                                 IProgressCallback* progress, std::uint8_t flag) override;
    std::int32_t calculateRoute(const RouteManagerPtr& routeManager, IRouteTarget*& failedTarget,
                                IProgressCallback* progress) override;
};

class MenuGpsManager : public GPSManagerImpl {
public:
    MenuGpsManager() : GPSManagerImpl(L"") {}
    void getGPSInfo(GPSInfo& out) override { out = World().gps; }
    bool hasValidFix() override { return World().gps.status == GPSInfo::kValidFix; }
};

class MenuMapControl : public MapControlImpl {
public:
    void setRoute(const RouteManagerPtr& routeManager) override;
    void clearRoute() override;
};

class MenuNavLibCore : public RecordingNavLibCore {
public:
    MenuNavLibCore();
    static void Make(NavLibCorePtr& out, const std::uint32_t* budgetKB);
    // The facade Make made last (null before the first).
    static MenuNavLibCore* Current();
    ~MenuNavLibCore() override;

    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool create) override;
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool create) override;
    vexo::IntfPtr<MapControlImpl>& getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                 bool create) override;
    vexo::IntfPtr<TargetStorageImpl>& TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                                           const std::wstring& fileName) override;
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override;
    vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) override;
    vexo::IntfPtr<StoredTargetRecord>&
    StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) override;
    bool isMapOpen() override { return World().mapOpen; }
    bool hasStreetIndexFlag() override { return World().streetIndex; }

    // The managers handed out (the GPS manager's event is fired by the tests).
    vexo::RefCntPtr<MenuGpsManager, vexo::MTModel> gps;
    vexo::RefCntPtr<MenuRouting, vexo::MTModel> routing;
    vexo::RefCntPtr<MenuAddressSearch, vexo::MTModel> search;
};

} // namespace test_support
