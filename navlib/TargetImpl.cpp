/*
 * Holds one navigation destination and answers questions about its ids, names, position and
 * address text. Setters store a country, city, street, house number, map object, index object or
 * raw point and drop choices that no longer fit; getters read what is stored. Choices go from
 * coarse to fine, country, city, street, house number, because setting a coarser one clears the
 * finer ones. The street index and the map are fetched through the core for each operation, and
 * without a core the lookups find nothing. getPosition resolves the best point and caches it, so
 * the setters that change a choice also drop that cache.
 */
#include "navlib/TargetImpl.h"

#include "addressindex/StreetIndexModule.h"
#include "framework/core/TraceHook.h"
#include "framework/geo/GeoMath.h"
#include "framework/geo/HouseNumber.h"
#include "mapdata/address/AddressPosition.h"
#include "mapdata/address/PolylineDistance.h"
#include "mapdata/dataset/IDatasetAreas.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/RouteShapeCursor.h"
#include "navlib/StoredTargetRecord.h"
#include "platform/crt/WideText.h"

#include <limits>
#include <list>
#include <new>

namespace {

// Guidance languages whose country names are those of languages 1 and 6.
constexpr std::uint32_t kCountryNamesLanguage1 = 21;
constexpr std::uint32_t kCountryNamesLanguage6 = 26;

// Countries that write the house number before the street.
bool UsesNumberFirst(std::uint32_t country) {
    return country == 49 || country == 10;
}

// Two different values stand for "no area", so both are ruled out before an id is used or
// returned.
bool IsArea(std::uint32_t area) {
    return area != MapDataset::kNone && area != MapDataset::kNoArea;
}

std::wstring FirstName(const std::list<std::wstring>& names) {
    return names.empty() ? std::wstring() : names.front();
}

// The first name of the object's primary name list, or of its secondary one.
std::wstring ObjectName(MapObject& object) {
    std::list<std::wstring> names;
    if (object.GetNameComponents(names) && !names.empty()) {
        return names.front();
    }
    // Emptied again because a call that reported failure may still have left entries, and one of
    // them would then be taken for a name.
    names.clear();
    object.GetAlternativeNames(names);
    return FirstName(names);
}

// Gives four decimals for each coordinate: 8.5 and 50.25 become "8.5000 / 50.2500".
// isSameCoordinates compares this text, so changing the format also changes which targets count as
// equal.
std::wstring PointText(float x, float y) {
    wchar_t text[48];
    WideFormat(text, 48, L"%01.4f / %01.4f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

// The street index and the map of the open map, asked of the facade for one operation.
struct TargetImpl::Sources {
    // Either pointer can stay empty. Code that uses the index tests it first, while the helpers
    // below cope with an empty engine themselves.
    StreetIndexPtr index;
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;

    MapObjectPtr Object(std::uint32_t id) const {
        MapObjectPtr object;
        // A dynamic_cast of a null pointer gives null, so a missing engine and an engine without
        // this interface both end in an empty object.
        if (auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
            objects != nullptr && id != kNone) {
            objects->CreateMapObject(object, id);
        }
        return object;
    }
    // The first area of the kind listed for the area; kNone when there is none.
    std::uint32_t AreaOf(std::uint32_t area, std::int32_t kind) const {
        auto* areas = dynamic_cast<IDatasetAreas*>(engine.get());
        if (areas == nullptr || !IsArea(area)) {
            return kNone;
        }
        std::list<std::uint32_t> list;
        areas->ListAreas(list, area, kind);
        // Only the first entry is looked at. If it is one of the "no area" values the answer is
        // kNone, even when later entries would be usable.
        return !list.empty() && IsArea(list.front()) ? list.front() : kNone;
    }
    std::wstring AreaName(std::uint32_t area) const {
        std::wstring name;
        if (auto* areas = dynamic_cast<IDatasetAreas*>(engine.get()); areas && IsArea(area)) {
            areas->GetAreaName(name, area);
        }
        return name;
    }
};

// Nothing fetched here is kept in the target; the pointers live as long as the caller's local
// Sources. With no core both stay empty.
TargetImpl::Sources TargetImpl::Open() const {
    Sources sources;
    if (core_ != nullptr) {
        core_->getStreetIndex(sources.index);
        core_->getRetrievalEngine(sources.engine);
    }
    return sources;
}

// The core pointer is stored as it is and the destructor does not delete it, so the core has to
// outlive this target and its clones, which get the same pointer. The call to clear gives the
// other fields their empty state.
TargetImpl::TargetImpl(NavLibCoreImpl* core) : core_(core) {
    clear();
    TraceHook(L"Constructor TargetImpl\n");
}

TargetImpl::~TargetImpl() {
    TraceHook(L"Destructor TargetImpl\n");
}

// The non-throwing new returns null when the object cannot be allocated; the caller then gets an
// empty handle and has to test for it.
TargetHandle TargetImpl::Make(NavLibCoreImpl* core) {
    TargetImpl* target = new (std::nothrow) TargetImpl(core);
    return target != nullptr ? TargetHandle(TargetPtr(target)) : TargetHandle();
}

// A missing core or a negative language number both become 0, so the cast to unsigned cannot turn
// -1 into a huge number.
std::uint32_t TargetImpl::Language() const {
    const std::int32_t language = core_ != nullptr ? core_->getSoundLanguage() : 0;
    return language < 0 ? 0u : static_cast<std::uint32_t>(language);
}

// Returns the target to its newly built state, including the intermediate targets, the reached
// flag and the route result, which ClearAfterCity leaves alone. cachedPosition_ keeps its old
// value, since it only counts while positionCached_ is true.
void TargetImpl::clear() {
    label_.clear();
    note_.clear();
    postalCodeOverride_.clear();
    country_ = AreaNamePtr();
    federalState_ = AreaNamePtr();
    city_ = PlaceRecordPtr();
    streetEntry_ = NameResultPtr();
    streetObject_ = SearchResultPtr();
    mapPoi_ = MapObjectPtr();
    houseNumberObject_ = MapObjectPtr();
    indexObject_ = SearchResultPtr();
    streetIds_.clear();
    intermediate_.clear();
    houseNumberText_.clear();
    x_ = y_ = 0.0f;
    reached_ = false;
    coordinatesMoved_ = false;
    positionCached_ = false;
    routeResult_ = RouteResult(RouteResult::kNoRoute);
}

// A new country starts the whole target over. The clearing comes before the tests, so id 0, or a
// missing index, still leaves an empty target.
void TargetImpl::setCountry(std::uint32_t id) {
    clear();
    const Sources s = Open();
    if (id == 0 || !s.index) {
        return;
    }
    // Only this local copy is changed: guidance language 21 asks for the country name in language
    // 1, 26 in language 6, and other values go through as they are.
    std::uint32_t language = Language();
    if (language == kCountryNamesLanguage1) {
        language = 1;
    } else if (language == kCountryNamesLanguage6) {
        language = 6;
    }
    s.index->GetCountry(country_, id, language);
}

MapObjectPtr TargetImpl::CityObject() const {
    return city_.get() != nullptr ? Open().Object(city_->GetObjectId()) : MapObjectPtr();
}

// The country the city's map object lies in.
void TargetImpl::CountryOfCity() {
    // Goes from the place record to its map object and from there to the country code the index is
    // asked for.
    const Sources s = Open();
    MapObjectPtr object = city_.get() != nullptr ? s.Object(city_->GetObjectId()) : MapObjectPtr();
    if (object.get() == nullptr || !s.index) {
        // An old country must not stay beside a city it was not derived from. While the country is
        // empty, getCityId and getCityAreaId answer kNone.
        country_ = AreaNamePtr();
        return;
    }
    s.index->GetCountry(country_, object->GetCountryCode(), Language());
}

// Drops what is finer than the city, for setCity and setFederalState. The country, the
// intermediate targets and the route result stay.
void TargetImpl::ClearAfterCity() {
    label_.clear();
    note_.clear();
    streetEntry_ = NameResultPtr();
    streetIds_.clear();
    streetObject_ = SearchResultPtr();
    mapPoi_ = MapObjectPtr();
    indexObject_ = SearchResultPtr();
    houseNumberObject_ = MapObjectPtr();
    houseNumberText_.clear();
    x_ = y_ = 0.0f;
    coordinatesMoved_ = false;
    positionCached_ = false;
}

void TargetImpl::setCity(std::uint32_t id, const std::wstring& postalCode) {
    const Sources s = Open();
    if (id == kNone) {
        city_ = PlaceRecordPtr();
        postalCodeOverride_.clear();
    } else {
        // Emptied before the lookup, so that a missing index leaves no city instead of the
        // previous one.
        city_ = PlaceRecordPtr();
        if (s.index) {
            s.index->GetPlace(city_, id, Language());
        }
        postalCodeOverride_ = postalCode;
    }
    if (city_.get() != nullptr) {
        // The country is derived only when none is set; one chosen earlier is kept and not
        // compared with the city's.
        if (country_.get() == nullptr) {
            CountryOfCity();
        }
        MapObjectPtr object = s.Object(city_->GetObjectId());
        const std::uint32_t state = object.get() != nullptr ? object->GetAreaNumber() : 0;
        federalState_ = AreaNamePtr();
        // A number whose low 16 bits are all zero counts as no state: 0x00310000 is skipped,
        // 0x00310002 is looked up. The state was emptied just before, so a skipped lookup leaves
        // none.
        if ((state & 0xFFFFu) != 0 && s.index) {
            s.index->GetFederalState(federalState_, state, Language());
        }
    }
    // Runs for kNone as well, so taking the city away also takes away the street, house number and
    // point that belonged to it.
    ClearAfterCity();
}

void TargetImpl::setStreet(std::vector<std::uint32_t> ids, const std::wstring& name) {
    // A street by name is looked up inside the city's area, so without a city the call changes
    // nothing.
    if (city_.get() == nullptr) {
        return;
    }
    streetObject_ = SearchResultPtr();
    mapPoi_ = MapObjectPtr();
    indexObject_ = SearchResultPtr();
    houseNumberObject_ = MapObjectPtr();
    streetIds_.clear();
    houseNumberText_.clear();
    x_ = y_ = 0.0f;
    coordinatesMoved_ = false;
    positionCached_ = false;
    // Also needs a country, because getCityAreaId answers kNone without one.
    const std::uint32_t area = getCityAreaId();
    const Sources s = Open();
    if (area != kNone && s.index) {
        NameResultPtr entry;
        s.index->MakeStreetNameList(entry, ids, name.c_str(), area);
        streetEntry_ = entry;
        // The ids may be moved only now, after MakeStreetNameList has read them.
        streetIds_ = std::move(ids);
    }
}

// Selects a street by its key instead of by name, so the name entry and its ids are dropped. City
// and country are not touched.
void TargetImpl::setStreetObject(std::uint32_t id) {
    const Sources s = Open();
    SearchResultPtr street;
    if (s.index) {
        s.index->GetStreetByKey(street, id, 0);
    }
    // Assigned even when the lookup gave nothing, so a failed call does not leave the previous
    // street selected.
    streetObject_ = street;
    label_.clear();
    note_.clear();
    mapPoi_ = MapObjectPtr();
    indexObject_ = SearchResultPtr();
    houseNumberObject_ = MapObjectPtr();
    streetEntry_ = NameResultPtr();
    streetIds_.clear();
    houseNumberText_.clear();
    x_ = y_ = 0.0f;
    coordinatesMoved_ = false;
    positionCached_ = false;
}

// Leaves the street object and the street entry in place, which lets getAddressText print the
// street line and then the name of this object. The house number and the index object are dropped,
// since they would compete with it.
void TargetImpl::setMapPoi(std::uint32_t id, float x, float y) {
    label_.clear();
    note_.clear();
    indexObject_ = SearchResultPtr();
    houseNumberObject_ = MapObjectPtr();
    mapPoi_ = Open().Object(id);
    houseNumberText_.clear();
    x_ = x;
    y_ = y;
    coordinatesMoved_ = false;
    positionCached_ = false;
}

// Works in two ways: an object id with a point is taken over directly, otherwise the street's own
// entries for the number are searched. Both need a street set before. Empty text changes nothing.
void TargetImpl::setHouseNumber(const std::wstring& text, const std::wstring& streetName,
                                std::uint32_t id, float x, float y) {
    if (text.empty()) {
        return;
    }
    HouseNumber number{0, 0};
    ParseHouseNumber(number, text.c_str());
    // Text that parses to the value 0 is not kept for display, but the search below still runs
    // with the parsed number.
    houseNumberText_ = number.value == 0 ? std::wstring() : text;
    const Sources s = Open();
    if (id != kNone && (x != 0.0f || y != 0.0f)) {
        if (streetObject_.get() == nullptr && streetEntry_.get() == nullptr) {
            return;
        }
        houseNumberObject_ = s.Object(id);
        x_ = x;
        y_ = y;
    } else if (streetObject_.get() != nullptr || streetEntry_.get() != nullptr) {
        std::vector<AddressPositionPtr> entries;
        // The street object goes before the name entry when both are set, and the test in the loop
        // below follows the same order.
        if (streetObject_.get() != nullptr) {
            streetObject_->GetHouseNumberLocations(entries, number);
        } else {
            streetEntry_->GetHouseNumberLocations(entries, number);
        }
        for (const AddressPositionPtr& entry : entries) {
            // A street found by its object takes the first entry; one found by name the
            // first whose text is the street's name.
            if (entry.get() != nullptr &&
                (streetObject_.get() != nullptr || streetName == entry->GetName())) {
                houseNumberObject_ = s.Object(entry->GetObjectId());
                const GeoPointF at = entry->GetPosition();
                x_ = at.x;
                y_ = at.y;
                break;
            }
        }
    } else {
        return;
    }
    // Reached only when a street is set. A house number replaces a map object or an index object,
    // and the cached position must go because getPosition now has a more exact source.
    label_.clear();
    note_.clear();
    mapPoi_ = MapObjectPtr();
    indexObject_ = SearchResultPtr();
    positionCached_ = false;
}

// The city of the index object: the place of its first area reference, else the nearest
// place object around its position (in a square that grows up to kCitySearchLimit).
void TargetImpl::CityOfIndexObject() {
    const Sources s = Open();
    city_ = PlaceRecordPtr();
    if (!s.index) {
        return;
    }
    std::uint32_t area = kNone;
    // The kinds are tried in this order, and the first list that begins with a real area ends the
    // search.
    for (std::int32_t kind : {1, 2, -1}) {
        std::vector<std::uint32_t> ids;
        indexObject_->GetAreaIds(ids, kind);
        if (!ids.empty() && IsArea(ids.front())) {
            area = ids.front();
            break;
        }
    }
    // Without an area the method stops here, so the search around the position below is not tried
    // either.
    if (area == kNone) {
        return;
    }
    // The scope belongs to the index, not to this target, so it is replaced by a default one for
    // the place lookups and put back at the end. A return added between these two points would
    // leave the index with the wrong scope.
    const SearchScope saved = s.index->GetSearchScope();
    s.index->SetSearchScope(SearchScope());
    s.index->GetPlaceByAreaReference(city_, area);
    GeoPointF at{};
    auto* objects = dynamic_cast<IDatasetObjects*>(s.engine.get());
    if (city_.get() == nullptr && objects != nullptr && FirstHouseNumberZero(indexObject_, at)) {
        // Half the side grows from 0.001 to 0.005 to 0.009, so the boxes are 0.002, 0.010 and
        // 0.018 wide, and so on while the width is within kCitySearchLimit. The smallest box with
        // a hit decides; within it the first object listed is taken without comparing distances.
        for (float half = 0.001f; 2.0f * half <= kCitySearchLimit; half += 0.004f) {
            const GeoRectF box{at.x - half, at.y - half, at.x + half, at.y + half};
            IMapObjectIteratorPtr found;
            objects->QueryObjects(found, box, 1, 19);
            MapObjectPtr first;
            if (found.get() != nullptr && found->IsValid()) {
                found->Current(first);
            }
            if (first.get() != nullptr) {
                // The search ends with this object even when the index has no place for it, and
                // city_ then stays empty.
                s.index->GetPlace(city_, first->GetId(), 0);
                break;
            }
        }
    }
    s.index->SetSearchScope(saved);
}

// Passing kNone only clears the street, map object, house number and point. A city already chosen
// is kept, and then neither city nor country is derived from the object.
void TargetImpl::setIndexObject(std::uint32_t id) {
    label_.clear();
    note_.clear();
    streetObject_ = SearchResultPtr();
    streetEntry_ = NameResultPtr();
    streetIds_.clear();
    mapPoi_ = MapObjectPtr();
    houseNumberObject_ = MapObjectPtr();
    houseNumberText_.clear();
    x_ = y_ = 0.0f;
    coordinatesMoved_ = false;
    positionCached_ = false;
    indexObject_ = SearchResultPtr();
    if (id == kNone) {
        return;
    }
    const Sources s = Open();
    if (s.index) {
        s.index->GetStreetByKey(indexObject_, id, 0);
    }
    if (indexObject_.get() != nullptr && city_.get() == nullptr) {
        // CountryOfCity reads city_, so the city must be found first. It replaces the country even
        // if one was set before.
        CityOfIndexObject();
        CountryOfCity();
    }
}

void TargetImpl::setCoordinates(const GeoPointF& point) {
    label_.clear();
    note_.clear();
    if (point.x != 0.0f && point.y != 0.0f) {
        x_ = y_ = 0.0f;
        GeoPointF address{};
        // The point counts as moved when the address gives no position or lies at least
        // kMovedDistance away. getPosition then prefers the stored point to the address.
        coordinatesMoved_ =
            !getPosition(address) ||
            SphericalDistance(address.x, address.y, point.x, point.y) >= kMovedDistance;
    }
    // Must come after the comparison: the getPosition call above can fill the cache with the
    // address position, which would then hide the new point.
    positionCached_ = false;
    x_ = point.x;
    y_ = point.y;
}

// The value for "no country" is 0 here, while the place, street and object ids use kNone.
std::uint32_t TargetImpl::getCountryId() {
    return country_.get() != nullptr ? country_->GetCode() : 0;
}

// A city is reported only together with a country, although city_ itself may be set without one.
std::uint32_t TargetImpl::getCityId() {
    return country_.get() != nullptr && city_.get() != nullptr ? city_->GetObjectId() : kNone;
}

std::uint32_t TargetImpl::getCityAreaId() {
    if (country_.get() == nullptr || city_.get() == nullptr) {
        return kNone;
    }
    // The place record's own area reference goes first; the map object is loaded only when there
    // is none.
    if (city_->HasAreaReference()) {
        return city_->GetAreaReference();
    }
    MapObjectPtr object = CityObject();
    if (object.get() == nullptr) {
        return kNone;
    }
    // The order of the kinds is the order of preference. If kind 1 lists nothing and the list for
    // kind 2 begins with area 700, the result is 700 and kinds 20 and 3 are not asked for.
    for (std::uint32_t kind : {1u, 2u, 20u, 3u}) {
        std::list<std::uint32_t> areas;
        object->GetAreas(areas, kind);
        if (!areas.empty() && IsArea(areas.front())) {
            return areas.front();
        }
    }
    return kNone;
}

std::uint32_t TargetImpl::getStreetObjectId() {
    return hasCountry() && hasCity() && streetObject_.get() != nullptr ? streetObject_->GetKey()
                                                                       : kNone;
}

std::uint32_t TargetImpl::getMapPoiId() {
    return hasCountry() && hasCity() && mapPoi_.get() != nullptr ? mapPoi_->GetId() : kNone;
}

std::uint32_t TargetImpl::getHouseNumberObjectId() {
    return hasCountry() && hasCity() && houseNumberObject_.get() != nullptr
               ? houseNumberObject_->GetId()
               : kNone;
}

// On false the caller's point is left untouched.
bool TargetImpl::getCoordinates(GeoPointF& out) {
    if (!hasCoordinates()) {
        return false;
    }
    out = GeoPointF{x_, y_};
    return true;
}

// Asks only for a country, not for a city as the street and map object ids above do.
std::uint32_t TargetImpl::getIndexObjectId() {
    return hasCountry() && indexObject_.get() != nullptr ? indexObject_->GetKey() : kNone;
}

// Here -1 means that there is no index object or no country.
std::int32_t TargetImpl::getIndexObjectType() {
    return hasCountry() && indexObject_.get() != nullptr ? indexObject_->GetTypeCode() : -1;
}

// The position of the street's first entry for house number 0; false when it has none.
bool TargetImpl::FirstHouseNumberZero(const SearchResultPtr& street, GeoPointF& out) const {
    // The pointer is used without a test, so callers check it first.
    std::vector<AddressPositionPtr> entries;
    street->GetHouseNumberLocations(entries, HouseNumber{0, 0});
    if (entries.empty() || entries.front().get() == nullptr) {
        return false;
    }
    out = entries.front()->GetPosition();
    return true;
}

bool TargetImpl::getPosition(GeoPointF& out) {
    // Each source answers only with a position of its own, so that nothing the caller
    // passed in is ever cached.
    bool found = false;
    GeoPointF at{};
    if (positionCached_) {
        out = cachedPosition_;
        return true;
    }
    // A point moved away from the address goes before every stored object, otherwise the address
    // would win again.
    if (coordinatesMoved_ && hasCoordinates()) {
        at = GeoPointF{x_, y_};
        // Both coordinates must be non-zero. A house number or map object without such a point
        // falls through to the street or the index object.
        found = true;
    } else if ((houseNumberObject_.get() != nullptr || mapPoi_.get() != nullptr) && x_ != 0.0f &&
               y_ != 0.0f) {
        at = GeoPointF{x_, y_};
        found = true;
    } else if (streetObject_.get() != nullptr) {
        found = FirstHouseNumberZero(streetObject_, at);
    } else if (streetEntry_.get() != nullptr && hasSingleStreetId()) {
        found = getStreetPosition(at);
    } else if (indexObject_.get() != nullptr) {
        found = FirstHouseNumberZero(indexObject_, at);
    }
    // Only one branch of the chain above is tried. If it fails, the city's first point is used
    // next, not the remaining branches: a street object without an entry for number 0 leads
    // straight here.
    if (!found && city_.get() != nullptr) {
        MapObjectPtr object = CityObject();
        if (object.get() != nullptr && object->GetPointCount() > 0) {
            object->GetPoint(at, 0);
            found = true;
        }
    }
    // The raw point is the last resort when it was not marked as moved, for example for a target
    // without any address.
    if (!found && hasCoordinates()) {
        at = GeoPointF{x_, y_};
        found = true;
    }
    // Only a success is cached. After a failure the next call searches again, and the caller's
    // point stays as it was.
    if (found) {
        out = at;
        cachedPosition_ = at;
        positionCached_ = true;
    }
    return found;
}

std::wstring TargetImpl::getCountryName() {
    return country_.get() != nullptr ? country_->GetName() : std::wstring();
}

std::wstring TargetImpl::CityAreaName(std::uint32_t kind) const {
    MapObjectPtr object = CityObject();
    if (object.get() == nullptr) {
        return std::wstring();
    }
    std::list<std::wstring> names;
    object->GetAreaNames(kind, names);
    return FirstName(names);
}

std::wstring TargetImpl::getFederalStateName() {
    return federalState_.get() != nullptr ? federalState_->GetName() : std::wstring();
}

std::wstring TargetImpl::getCityName() {
    return city_.get() != nullptr ? city_->GetName() : std::wstring();
}

// Names the kind 1 area of the object the target stands on, not the chosen city. The object is the
// map object, else the house number's, else the index object's first segment, else the street
// object's first entry for number 0.
std::wstring TargetImpl::getPlaceName() {
    const Sources s = Open();
    MapObjectPtr object = mapPoi_.get() != nullptr ? mapPoi_ : houseNumberObject_;
    if (object.get() == nullptr && indexObject_.get() != nullptr &&
        !indexObject_->GetSegmentIds().empty()) {
        object = s.Object(indexObject_->GetSegmentIds().front());
    }
    if (object.get() == nullptr && streetObject_.get() != nullptr) {
        std::vector<AddressPositionPtr> entries;
        streetObject_->GetHouseNumberLocations(entries, HouseNumber{0, 0});
        if (!entries.empty() && entries.front().get() != nullptr) {
            object = s.Object(entries.front()->GetObjectId());
        }
    }
    if (object.get() == nullptr) {
        return std::wstring();
    }
    std::list<std::wstring> names;
    object->GetAreaNames(1, names);
    return FirstName(names);
}

std::wstring TargetImpl::getCityPostalCode(bool ignoreOverride) {
    if (city_.get() == nullptr) {
        return std::wstring();
    }
    // The override counts only while a city is set, and the caller can skip it to get the code of
    // the place record.
    if (!postalCodeOverride_.empty() && !ignoreOverride) {
        return postalCodeOverride_;
    }
    return city_->GetPostalCode();
}

std::wstring TargetImpl::getStreetObjectName() {
    return streetObject_.get() != nullptr ? streetObject_->GetName() : std::wstring();
}

// Unless the plain name is asked for, the name of the house number's own map object goes first,
// and the street entry's name is used when that is empty.
std::wstring TargetImpl::getStreetName(bool plain) {
    if (streetEntry_.get() == nullptr) {
        return std::wstring();
    }
    if (!plain && houseNumberObject_.get() != nullptr) {
        const std::wstring name = ObjectName(*houseNumberObject_);
        if (!name.empty()) {
            return name;
        }
    }
    return streetEntry_->GetName();
}

std::wstring TargetImpl::getMapPoiName() {
    return mapPoi_.get() != nullptr ? ObjectName(*mapPoi_) : std::wstring();
}

std::wstring TargetImpl::getIndexObjectName() {
    return indexObject_.get() != nullptr ? indexObject_->GetName() : std::wstring();
}

// The first choice that is set decides alone: a map object without a code gives empty text, not
// the city's code. For a city the place record's code is returned, without the override.
std::wstring TargetImpl::getPostalCode() {
    const wchar_t* code = nullptr;
    if (mapPoi_.get() != nullptr) {
        code = mapPoi_->GetPostalCode();
    } else if (houseNumberObject_.get() != nullptr) {
        code = houseNumberObject_->GetPostalCode();
    } else if (streetObject_.get() != nullptr) {
        code = streetObject_->GetPostalCode();
    } else if (indexObject_.get() != nullptr) {
        code = indexObject_->GetPostalCode();
    } else if (city_.get() != nullptr) {
        return city_->GetPostalCode();
    }
    return code != nullptr ? std::wstring(code) : std::wstring();
}

std::wstring TargetImpl::getCoordinatesText() {
    return hasCoordinates() ? PointText(x_, y_) : std::wstring();
}

// Needs no country, unlike getCityId, and neither reads nor fills the position cache.
bool TargetImpl::getCityPosition(GeoPointF& out) {
    if (city_.get() == nullptr || city_->GetObjectId() == kNone) {
        return false;
    }
    MapObjectPtr object = CityObject();
    if (object.get() == nullptr || object->GetPointCount() <= 0) {
        return false;
    }
    object->GetPoint(out, 0);
    return true;
}

bool TargetImpl::hasHouseNumbers() {
    if (streetEntry_.get() != nullptr) {
        return streetEntry_->HasHouseNumbers();
    }
    return streetObject_.get() != nullptr && streetObject_->HasHouseNumbers();
}

// This is the length of the route, and the next getter gives its travel time. Both answer -1
// unless the result code is kCalculated.
std::int32_t TargetImpl::getRouteFirstValue() {
    return routeResult_.code == RouteResult::kCalculated ? routeResult_.length : -1;
}

std::int32_t TargetImpl::getRouteSecondValue() {
    return routeResult_.code == RouteResult::kCalculated ? routeResult_.travelTime : -1;
}

// The city goes even when the id has no state in its low 16 bits, because a city kept from before
// could lie in another state. The country is kept.
void TargetImpl::setFederalState(std::uint32_t id) {
    federalState_ = AreaNamePtr();
    const Sources s = Open();
    if ((id & 0xFFFFu) != 0 && s.index) {
        s.index->GetFederalState(federalState_, id, Language());
    }
    city_ = PlaceRecordPtr();
    ClearAfterCity();
}

std::uint32_t TargetImpl::getFederalStateId() {
    return federalState_.get() != nullptr ? federalState_->GetCode() : 0;
}

void TargetImpl::setIntermediateTargets(std::vector<TargetHandle> targets) {
    // The parameter is a copy of the list, so clearing here does no harm even when the caller
    // passes this target's own list.
    intermediate_.clear();
    for (const TargetHandle& target : targets) {
        if (target) {
            // Clones are stored, so later changes to the caller's targets do not reach this one.
            intermediate_.push_back(target->clone());
        }
    }
}

bool TargetImpl::clearIntermediateTargets() {
    const bool had = hasIntermediateTargets();
    intermediate_.clear();
    return had;
}

// Finds a point near the middle of the street that is one of the street's own shape points. It
// first works out an anchor, then picks a segment, then that segment's point closest to the
// anchor. The caller's point is written only in the last step.
bool TargetImpl::getStreetPosition(GeoPointF& out) {
    if (streetEntry_.get() == nullptr || !hasSingleStreetId()) {
        return false;
    }
    const std::vector<std::uint32_t>& ids = streetEntry_->GetSegmentIds();
    const Sources s = Open();
    MapObjectPtr chosen;
    GeoPointF anchor{};
    if (ids.empty()) {
        return false;
    }
    // With one segment the anchor is the centre of its bounds: a box from 8.0, 50.0 to 8.2, 50.4
    // gives 8.1, 50.2.
    if (ids.size() == 1) {
        chosen = s.Object(ids.front());
        if (chosen.get() == nullptr) {
            return false;
        }
        GeoRectF box{};
        chosen->GetBounds(box);
        anchor = GeoPointF{(box.x0 + box.x1) / 2.0f, (box.y0 + box.y1) / 2.0f};
    } else {
        std::vector<std::pair<MapObjectPtr, std::vector<GeoPointF>>> lines;
        // With several segments the anchor is the mean of all their points, so a segment with more
        // points weighs more. Points at x 0 and 2 in one segment and 2, 4 and 7 in another give 15
        // / 5 = 3. The sums are double to limit the rounding error over many floats.
        double sumX = 0.0;
        double sumY = 0.0;
        std::size_t count = 0;
        for (std::uint32_t id : ids) {
            MapObjectPtr object = s.Object(id);
            std::vector<GeoPointF> points;
            if (object.get() != nullptr && object->GetPoints(points)) {
                for (const GeoPointF& p : points) {
                    sumX += p.x;
                    sumY += p.y;
                }
                count += points.size();
                lines.emplace_back(object, std::move(points));
            }
        }
        // Segments without an object or points were skipped above; if none is left, the division
        // below would be by zero.
        if (count == 0) {
            return false;
        }
        anchor = GeoPointF{static_cast<float>(sumX / static_cast<double>(count)),
                           static_cast<float>(sumY / static_cast<double>(count))};
        double best = std::numeric_limits<double>::max();
        for (const auto& [object, points] : lines) {
            const double distance = PointToPolylineDistance(anchor, points);
            // The strict comparison keeps the earlier segment when two are equally far away.
            if (distance < best) {
                best = distance;
                chosen = object;
            }
        }
    }
    std::vector<GeoPointF> points;
    if (chosen.get() == nullptr || !chosen->GetPoints(points) || points.empty()) {
        return false;
    }
    // The anchor may lie beside the road, so the nearest shape point is returned instead. Squared
    // distances are enough for comparing: from anchor 1, 1 the point 0, 0 scores 2 and the point
    // 3, 1 scores 4, so 0, 0 wins.
    double best = std::numeric_limits<double>::max();
    for (const GeoPointF& p : points) {
        const double dx = p.x - anchor.x;
        const double dy = p.y - anchor.y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            out = p;
        }
    }
    return true;
}

// Copies field by field after the constructor has cleared the new object, so a field added to the
// class must be added here too or clones will lack it. A failed allocation gives an empty handle.
TargetHandle TargetImpl::clone() {
    TargetImpl* copy = new (std::nothrow) TargetImpl(core_);
    if (copy == nullptr) {
        return TargetHandle();
    }
    copy->label_ = label_;
    copy->note_ = note_;
    copy->postalCodeOverride_ = postalCodeOverride_;
    copy->coordinatesMoved_ = coordinatesMoved_;
    copy->country_ = country_;
    copy->federalState_ = federalState_;
    copy->city_ = city_;
    copy->streetEntry_ = streetEntry_;
    copy->streetIds_ = streetIds_;
    copy->streetObject_ = streetObject_;
    copy->mapPoi_ = mapPoi_;
    copy->houseNumberObject_ = houseNumberObject_;
    copy->indexObject_ = indexObject_;
    copy->houseNumberText_ = houseNumberText_;
    copy->x_ = x_;
    copy->y_ = y_;
    copy->reached_ = reached_;
    copy->routeResult_ = routeResult_;
    copy->cachedPosition_ = cachedPosition_;
    // The flag and the cached point travel together, so the clone can answer getPosition without
    // resolving it again.
    copy->positionCached_ = positionCached_;
    // Clones each intermediate target in turn, and theirs with them, so the two targets do not
    // share these objects.
    copy->setIntermediateTargets(intermediate_);
    return TargetHandle(TargetPtr(copy));
}

// Compares the formatted text, so points that agree to four decimals are equal: 8.50001 and
// 8.50002 both read 8.5000. Two targets without coordinates are equal too, as both texts are
// empty. An empty handle gives false.
bool TargetImpl::isSameCoordinates(TargetHandle other) {
    return other && other->getCoordinatesText() == getCoordinatesText();
}

std::wstring TargetImpl::getDisplayText(int mode) {
    StoredTargetRecord record(core_);
    // The record is given a clone, not this target, so it holds an object of its own.
    record.assignFrom(clone());
    return record.getDisplayText(mode != 0);
}

// Builds the label, the street line, the place line, then district and region. The parts before
// the place put the separator behind themselves, while district and region put it in front.
std::wstring TargetImpl::getAddressText(bool multiLine) {
    const std::wstring separator = multiLine ? L"\r\n" : L", ";
    const Sources s = Open();
    std::wstring text;
    if (!label_.empty()) {
        text += label_ + separator;
    }
    // The street line, and the area whose places give the place lines.
    std::uint32_t area = kNone;
    if (indexObject_.get() != nullptr) {
        text += indexObject_->GetPrimaryName() + separator;
        std::vector<std::uint32_t> areas;
        indexObject_->GetAreaIds(areas, -1);
        area = areas.empty() ? kNone : areas.front();
    } else if (streetObject_.get() == nullptr && streetEntry_.get() == nullptr) {
        // With neither index object nor street, the coordinates stand in for the street line if
        // both are non-zero, and the city's area supplies the place lines.
        if (x_ != 0.0f && y_ != 0.0f) {
            text += PointText(x_, y_) + separator;
        }
        area = city_.get() != nullptr ? city_->GetAreaReference() : kNone;
    } else {
        std::wstring street;
        if (streetEntry_.get() != nullptr) {
            street = streetEntry_->GetName();
            area = streetEntry_->GetAreaId();
        } else {
            street = streetObject_->GetName();
            std::vector<std::uint32_t> areas;
            streetObject_->GetAreaIds(areas, -1);
            area = areas.empty() ? kNone : areas.front();
        }
        // With street "Main Street" and number 12 this order gives "Main Street 12", the other
        // branch "12 Main Street".
        if (!UsesNumberFirst(getCountryId())) {
            text += street;
            if (!houseNumberText_.empty()) {
                text += L" " + houseNumberText_;
            }
        } else {
            if (!houseNumberText_.empty()) {
                text += houseNumberText_ + L" ";
            }
            // A bracketed name is an exit: "[23]" becomes "Exit 23", as the two brackets are cut
            // off. The size test has to come first because front and back need a non-empty string.
            if (street.size() >= 2 && street.front() == L'[' && street.back() == L']') {
                text += L"Exit " + street.substr(1, street.size() - 2);
            } else {
                text += street;
            }
        }
        text += separator;
        if (mapPoi_.get() != nullptr) {
            const std::wstring poi = ObjectName(*mapPoi_);
            if (!poi.empty()) {
                text += poi + separator;
            }
        }
    }
    // The place lines.
    std::uint32_t placeArea = s.AreaOf(area, 1);
    if (placeArea == kNone) {
        placeArea = s.AreaOf(area, 2);
    }
    std::wstring place = s.AreaName(placeArea);
    const std::wstring cityName = getCityName();
    // A city without an area reference gave no area to look up, so its own name is used, and the
    // area for district and region comes from its map object.
    if (placeArea == kNone && city_.get() != nullptr && !city_->HasAreaReference()) {
        place = cityName;
        area = kNone;
        if (MapObjectPtr object = CityObject(); object.get() != nullptr) {
            std::list<std::uint32_t> areas;
            object->GetAreas(areas, 2);
            area = areas.empty() ? kNone : areas.front();
        }
    }
    if (!place.empty()) {
        const std::wstring postal = getPostalCode();
        // The postal code changes sides with the house number: "Springfield 12345" for
        // number-first countries, "12345 Springfield" for the rest.
        if (UsesNumberFirst(getCountryId())) {
            text += place;
            if (!postal.empty()) {
                text += L" " + postal;
            }
        } else {
            if (!postal.empty()) {
                text += postal + L" ";
            }
            text += place;
        }
        const std::wstring district = s.AreaName(s.AreaOf(area, 2));
        // When the place name itself came from the kind 2 area, the district is that same area,
        // and this test keeps it from appearing twice.
        if (!district.empty() && !SameTextIgnoringCase(district, place)) {
            text += separator + district;
        }
    }
    const std::wstring region = s.AreaName(s.AreaOf(area, 8));
    // Compared with the city's name, not the place line, so a region named like its city is left
    // out even when the place line shows something else.
    if (!region.empty() && !SameTextIgnoringCase(region, cityName)) {
        text += separator + region;
    }
    return text;
}

void TargetImpl::setRouteResult(const RouteResult& result, std::uint8_t copyGeometry) {
    // With 0 the result is stored as given. Otherwise this target gets a new cursor object built
    // from the route instead of the caller's geometry.
    if (copyGeometry == 0) {
        routeResult_ = result;
        return;
    }
    // Built by named fields: code, the copied route, length, time and the two points.
    RoutePtr copy;
    // If there is no geometry or the allocation fails, the copy stays empty, but the code, length,
    // time and points are still stored.
    if (RoutePtr source = result.getRouteGeometry()) {
        if (auto* cursor = new (std::nothrow) RouteShapeCursor(*source)) {
            copy = RoutePtr(cursor);
        }
    }
    routeResult_ = RouteResult(result.code, copy, result.length, result.travelTime,
                               result.startPoint, result.destinationPoint);
}

// The pointers are borrowed from intermediate_ and carry no ownership. They must not be relied on
// after the list is set or cleared, which setCountry also does through clear, or after this target
// is gone.
std::vector<IRouteTarget*> TargetImpl::getViaTargets() {
    std::vector<IRouteTarget*> via;
    for (const TargetHandle& target : intermediate_) {
        // An entry can be empty because clone returns an empty handle when allocation fails, and
        // that handle is stored unchecked.
        if (target) {
            via.push_back(target.get());
        }
    }
    return via;
}
