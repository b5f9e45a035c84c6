/*
 * Plays the navigation library from one shared MenuWorld: its countries feed the targets, records
 * and address search, its scripted results decide how routing ends, and its calls list collects
 * what was asked of routing and map. Make creates a core over that world and Current finds it
 * again. Lookups read the world afresh, so a test can change it between calls. The world outlives
 * the cores, so ResetWorld is what separates one test from the next.
 */
#include "tests/support/ui/views/MenuNavLibCore.h"

#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetStorageImpl.h"

#include <atomic>

namespace test_support {

namespace {
// Cleared by the core's own destructor, so Current gives null once the newest core is gone.
std::atomic<MenuNavLibCore*> current{nullptr};
} // namespace

const MenuCountry* MenuWorld::Country(std::uint32_t id) const {
    // The pointer leads into the world's own list, so it must not be kept across ResetWorld or a
    // change to the countries.
    for (const MenuCountry& country : countries)
        if (country.id == id)
            return &country;
    return nullptr;
}

MenuWorld& World() {
    static MenuWorld world;
    return world;
}

void ResetWorld() {
    // Assigns in place: references obtained from World stay valid and see the default values.
    World() = MenuWorld();
}

void MenuTarget::clear() {
    country_ = 0;
    region_ = 0;
    city_.clear();
}

void MenuTarget::setCountry(std::uint32_t id) {
    // Region and city belong to the old country, so they go first; an unlisted id then leaves
    // country 0.
    clear();
    if (World().Country(id) != nullptr)
        country_ = id;
}

void MenuTarget::setFederalState(std::uint32_t id) {
    // Reset before the search, so a region the country does not list leaves none chosen.
    region_ = 0;
    if (const MenuCountry* country = World().Country(country_))
        for (const auto& [regionId, name] : country->regions)
            if (regionId == static_cast<std::uint16_t>(id))
                region_ = regionId;
}

std::wstring MenuTarget::getCountryName() {
    const MenuCountry* country = World().Country(country_);
    return country != nullptr ? country->name : std::wstring();
}

std::wstring MenuTarget::getFederalStateName() {
    // Region 0 means none, so no name is returned even if the country lists a region with that id.
    if (const MenuCountry* country = World().Country(country_))
        for (const auto& [regionId, name] : country->regions)
            if (regionId == region_ && region_ != 0)
                return name;
    return {};
}

TargetHandle MenuTarget::clone() {
    auto* copy = new MenuTarget;
    // Copied field by field, because setCountry would look the id up again and drop it if the
    // world no longer lists it.
    copy->country_ = country_;
    copy->region_ = region_;
    copy->city_ = city_;
    return TargetHandle(TargetPtr(copy));
}

TargetHandle MenuTarget::Make() {
    return TargetHandle(TargetPtr(new MenuTarget));
}

int MenuRecord::fillTarget(TargetHandle target, bool) {
    MenuTarget* place = MenuTarget::Of(target);
    // Checked before anything is written, so a failed fill leaves the target as it was.
    if (place == nullptr || World().Country(countryId) == nullptr)
        return kNothingFound;
    place->setCountry(countryId);
    // The city has to come second, as setCountry clears it.
    place->setCityName(cityName);
    return kFilled;
}

StoredTargetHandle MenuRecord::Make(const std::wstring& label, std::uint32_t country,
                                    const std::wstring& city, float x) {
    auto* record = new MenuRecord;
    record->label = label;
    record->countryId = country;
    record->cityName = city;
    record->x = x;
    record->y = 50.0f;
    return StoredTargetHandle(StoredTargetPtr(record));
}

void MenuAddressSearch::getCountryNames(std::list<std::pair<std::wstring, std::uint32_t>>& out) {
    out.clear();
    for (const MenuCountry& country : World().countries)
        out.emplace_back(country.name, country.id);
}

void MenuAddressSearch::getRegionNames(std::list<std::pair<std::wstring, std::uint16_t>>& out) {
    out.clear();
    // If the world does not list country_, the result is an empty list.
    if (const MenuCountry* country = World().Country(country_))
        for (const auto& [id, name] : country->regions)
            out.emplace_back(name, id);
}

void MenuRouting::stopNavigation() {
    World().calls.push_back("stopNavigation");
    World().navigating = false;
}

namespace {
std::int32_t NextRouteResult() {
    std::vector<int>& results = World().routeResults;
    // Results are used up from the front and an empty list means 8: with {3, 8}, three starts
    // return 3, 8 and 8, and only the first leaves navigating false.
    if (results.empty())
        return 8;
    const int result = results.front();
    results.erase(results.begin());
    return result;
}
} // namespace

std::int32_t MenuRouting::startNavigation(const RouteManagerPtr&, IRouteTarget*& failedTarget,
                                          IProgressCallback*, std::uint8_t) {
    World().calls.push_back("startNavigation");
    failedTarget = nullptr;
    const std::int32_t result = NextRouteResult();
    World().navigating = result == 8;
    return result;
}

std::int32_t MenuRouting::calculateRoute(const RouteManagerPtr&, IRouteTarget*& failedTarget,
                                         IProgressCallback*) {
    World().calls.push_back("calculateRoute");
    failedTarget = nullptr;
    // Takes from the same queue as startNavigation, so a test scripts results in call order across
    // both; navigating is left alone.
    return NextRouteResult();
}

void MenuMapControl::setRoute(const RouteManagerPtr&) {
    World().calls.push_back("setRoute");
}

void MenuMapControl::clearRoute() {
    World().calls.push_back("clearRoute");
}

MenuNavLibCore::MenuNavLibCore()
    : gps(new MenuGpsManager), routing(new MenuRouting), search(new MenuAddressSearch) {
    mapControl = vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(new MenuMapControl);
}

void MenuNavLibCore::Make(NavLibCorePtr& out, const std::uint32_t*) {
    auto* core = new MenuNavLibCore;
    current = core;
    out = NavLibCorePtr(core);
}

MenuNavLibCore* MenuNavLibCore::Current() {
    return current.load();
}

MenuNavLibCore::~MenuNavLibCore() {
    // Only this core's own entry is cleared: if a newer core has taken its place, the exchange
    // fails and Current still finds that one. The local copy is needed because a failed exchange
    // overwrites it.
    MenuNavLibCore* self = this;
    current.compare_exchange_strong(self, nullptr);
}

vexo::IntfPtr<AdressSearchImpl>&
MenuNavLibCore::getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out, bool) {
    out = vexo::IntfPtr<AdressSearchImpl>(search);
    return out;
}

vexo::IntfPtr<GPSManagerImpl>& MenuNavLibCore::getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                             bool) {
    out = vexo::IntfPtr<GPSManagerImpl>(gps);
    return out;
}

vexo::IntfPtr<RoutingImpl>& MenuNavLibCore::getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) {
    out = vexo::IntfPtr<RoutingImpl>(routing);
    return out;
}

vexo::IntfPtr<MapControlImpl>& MenuNavLibCore::getMapControl(vexo::IntfPtr<MapControlImpl>& out,
                                                             bool) {
    out = vexo::IntfPtr<MapControlImpl>(mapControl);
    return out;
}

vexo::IntfPtr<TargetStorageImpl>&
MenuNavLibCore::TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                     const std::wstring& fileName) {
    // A real storage object, new for every call, unlike the getters above, which share one manager
    // each.
    out = vexo::IntfPtr<TargetStorageImpl>(vexo::RefCntPtr<TargetStorageImpl, vexo::MTModel>(
        new TargetStorageImpl(nullptr, fileName)));
    return out;
}

vexo::IntfPtr<RouteManagerImpl>&
MenuNavLibCore::RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) {
    out = vexo::IntfPtr<RouteManagerImpl>(
        vexo::RefCntPtr<RouteManagerImpl, vexo::MTModel>(new RouteManagerImpl(nullptr)));
    return out;
}

vexo::IntfPtr<TargetImpl>& MenuNavLibCore::TargetFactory(vexo::IntfPtr<TargetImpl>& out) {
    out = MenuTarget::Make();
    return out;
}

vexo::IntfPtr<StoredTargetRecord>&
MenuNavLibCore::StoredTargetFactory(vexo::IntfPtr<StoredTargetRecord>& out) {
    // A blank record: fillTarget reports kNothingFound for it as long as the world lists no
    // country with id 0.
    out = MenuRecord::Make(L"", 0, L"", 0.0f);
    return out;
}

} // namespace test_support
