/*
 * Fills a target from a stored record by finding its address parts again in the street index and
 * the map. Run takes one of two ways. With a position, an object is looked for there, and country,
 * city and street are derived from it; without one, cities are searched by name and then the
 * street or point of interest inside them. Both ways share the index's search scope, which they
 * change as they go, and may write names they found back into the record. Label and note are set
 * last, just before a successful return.
 */
#include "navlib/detail/TargetFiller.h"

#include "addressindex/IResultSource.h"
#include "addressindex/StreetNameSource.h"
#include "framework/core/NullLock.h"
#include "framework/core/TraceHook.h"
#include "framework/geo/GeoMath.h"
#include "framework/geo/HouseNumber.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/AddressPosition.h"
#include "mapdata/address/CityCursor.h"
#include "mapdata/address/PolylineDistance.h"
#include "mapdata/address/SearchScope.h"
#include "mapdata/dataset/IDatasetAreas.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "navlib/detail/PlaceObjects.h"
#include "platform/crt/WideText.h"

#include <limits>
#include <list>

namespace {

constexpr std::uint32_t kNone = TargetImpl::kNone;
constexpr std::uint32_t kGeoStreetsFlag = 0x10; // availability bit 4: house-number geometry
// Map object types as the map data defines them.
constexpr std::uint32_t kFirstRoadType = 1001; // roads searched by name
constexpr std::uint32_t kLastRoadType = 1091;
constexpr std::uint32_t kFirstPoiType = 160; // points of interest of the street index
constexpr std::uint32_t kLastPoiType = 899;
constexpr std::uint32_t kNeverPlaceType = 1100;
constexpr std::uint32_t kLastAreaType = 30;        // places and areas: 1 to 19, and 30
constexpr std::uint32_t kNoHouseSearchType = 1010; // a road whose house numbers are not searched
constexpr std::uint32_t kObjectIdMask = 0x0FFFFFFFu;
// The object at a point: types up to the map control's search selector, in a square of
// the view's scale times this margin.
constexpr std::uint32_t kFindSelector = 1420;
constexpr double kFindMargin = 7.5e-5;
// The rectangle around a position grows ten times from this step, doubling it.
constexpr float kFirstStep = 0.0001f;
constexpr int kNearPasses = 10;
// The nearest place: a square this far on every side of the object, grown by the step
// while it is narrower than the limit.
constexpr double kPlaceStart = 0.001;
constexpr double kPlaceStep = 0.004;
// The junction test: a square this far on every side, grown as far again up to five times.
constexpr float kJunctionStep = 0.00001f;
constexpr int kJunctionTries = 5;
// Area kinds of the map data: an object's city, its district, and the kind the address
// data may add for places of its own.
constexpr std::uint32_t kCityKind = 3;
constexpr std::uint32_t kDistrictKind = 2;
constexpr std::uint32_t kPlaceKind = 20;
// The area kinds of the city names in a candidate record.
constexpr std::uint32_t kCandidateAreaKinds[] = {1, 2, 3, 8, 10};
// Texts of this length or shorter end the shortening of a searched name.
constexpr std::size_t kShortestSearch = 3;

// The dataset has two markers for no area, and both must be ruled out before an id is used for a
// lookup.
bool IsArea(std::uint32_t area) {
    return area != MapDataset::kNone && area != MapDataset::kNoArea;
}

bool IsPlaceType(std::uint32_t type) {
    return (type >= 1 && type <= 19) || type == kLastAreaType;
}

// Roads whose name never counts as a road's name.
bool IsUnnamedRoadType(std::uint32_t type) {
    return type == 1010 || type == 1020 || type == 1030;
}

bool IsPoiType(std::uint32_t type) {
    return type >= kFirstPoiType && type <= kLastPoiType;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    // Unequal lengths settle the answer first, so the comparison without regard to case runs only
    // on texts of the same length.
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// Cuts spaces and tabs at both ends and keeps those inside. A text of blanks alone becomes empty,
// which FindObjectNear then treats as a search without a name.
std::wstring Trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return std::wstring();
    }
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The object's three name lists, in order.
std::vector<std::list<std::wstring>> NameLists(MapObject& object) {
    std::vector<std::list<std::wstring>> lists(3);
    object.GetNameComponents(lists[0]);
    object.GetAlternativeNames(lists[1]);
    object.GetMarkedNameTokens(lists[2]);
    return lists;
}

// The first name of the first non-empty name list, else the plain name.
std::wstring FirstName(MapObject& object) {
    for (const std::list<std::wstring>& list : NameLists(object)) {
        if (!list.empty()) {
            return list.front();
        }
    }
    const wchar_t* name = object.GetName();
    return name != nullptr ? std::wstring(name) : std::wstring();
}

// Joins the three lists in their order and keeps duplicates. The plain name is used only when all
// three are empty, so a result without names means that the object has no name in any of these
// places.
std::vector<std::wstring> AllNames(MapObject& object) {
    std::vector<std::wstring> names;
    for (const std::list<std::wstring>& list : NameLists(object)) {
        names.insert(names.end(), list.begin(), list.end());
    }
    if (names.empty() && object.GetName() != nullptr && *object.GetName() != L'\0') {
        names.emplace_back(object.GetName());
    }
    return names;
}

// The result is in squared degrees and serves for comparing only. A limit held against it must be
// squared too, as the house distance given to Junction is.
double SquaredDistance(const GeoPointF& a, const GeoPointF& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

GeoPointF Middle(const GeoPointF& a, const GeoPointF& b) {
    return GeoPointF{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// The shape point of the object nearest to the position: without points the position, the
// only point, else the nearest by flat distance (the first of equal ones), with the middle
// of the first or last segment in place of the first or last point.
GeoPointF NearestShapePoint(const std::vector<GeoPointF>& points, const GeoPointF& at) {
    if (points.empty()) {
        return at;
    }
    if (points.size() == 1) {
        return points.front();
    }
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double distance = FlatDistance(points[i], at.x, at.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    // An end point is replaced by the middle of its segment. For (0,0), (4,0), (6,2) a position
    // near the first point gives (2,0), one near the second gives (4,0) itself. With just two
    // points both end cases give the same middle, wherever the position lies.
    if (best == 0) {
        return Middle(points[0], points[1]);
    }
    if (best == points.size() - 1) {
        return Middle(points[best - 1], points[best]);
    }
    return points[best];
}

bool Inside(const GeoRectF& box, float x, float y) {
    // The lower edges belong to the box and the upper ones do not, so a point on the border shared
    // by two adjoining boxes lies in one of them.
    return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
}

bool Encloses(const GeoRectF& outer, const GeoRectF& inner) {
    // Shared edges are allowed here, so a rectangle encloses itself.
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
           inner.y1 <= outer.y1;
}

} // namespace

TargetFiller::TargetFiller(StoredTargetRecord& record, NavLibCoreImpl& core, TargetImpl& target,
                           const StreetIndexPtr& index, bool takeFirst)
    : record_(record), core_(core), target_(target), index_(index), takeFirst_(takeFirst) {
    core_.getRetrievalEngine(engine_);
    // Both pointers come out null when there is no engine or it lacks the interface. The helpers
    // below test them and answer with nothing, so the searches need no test of their own.
    objects_ = dynamic_cast<IDatasetObjects*>(engine_.get());
    areas_ = dynamic_cast<IDatasetAreas*>(engine_.get());
}

MapObjectPtr TargetFiller::Object(std::uint32_t id) const {
    MapObjectPtr object;
    // The id is compared with kNone before it is masked: 0xFFFFFFFF cut to its lower 28 bits is
    // 0x0FFFFFFF, which would no longer be recognised as none.
    if (objects_ != nullptr && id != kNone) {
        objects_->CreateMapObject(object, id & kObjectIdMask);
    }
    return object;
}

std::vector<MapObjectPtr> TargetFiller::Query(const GeoRectF& rect, std::uint32_t lowest,
                                              std::uint32_t highestExclusive) const {
    std::vector<MapObjectPtr> found;
    // Without the map interface the answer is an empty list, the same as for a rectangle that
    // holds nothing.
    if (objects_ == nullptr) {
        return found;
    }
    IMapObjectIteratorPtr it;
    objects_->QueryObjects(it, rect, static_cast<std::int32_t>(lowest),
                           static_cast<std::int32_t>(highestExclusive));
    for (; it.get() != nullptr && it->IsValid(); it->Next()) {
        MapObjectPtr object;
        it->Current(object);
        // Empty objects are dropped here, so callers use each entry of the list without a null
        // test.
        if (object.get() != nullptr) {
            found.push_back(object);
        }
    }
    return found;
}

std::wstring TargetFiller::AreaName(std::uint32_t area) const {
    std::wstring name;
    // The name stays empty for a marker or without the area interface. CityOfObject takes an empty
    // name to compare with as a match for any city.
    if (areas_ != nullptr && IsArea(area)) {
        areas_->GetAreaName(name, area);
    }
    return name;
}

// The map object of a place: its own, or, for a place the street index lists by its area
// alone, the place object that stands for that area.
std::uint32_t TargetFiller::PlaceObjectOf(const PlaceRecord& place) const {
    return navlib_detail::PlaceObjectId(place, objects_);
}

int TargetFiller::Run() {
    // A position counts only when neither coordinate is zero, the same test as
    // TargetImpl::hasCoordinates. A record with x 7.1 and y 0 is therefore searched by its names.
    if (static_cast<double>(record_.x) != 0.0 && static_cast<double>(record_.y) != 0.0) {
        std::uint32_t availability = 0;
        index_->GetTableFlags(availability);
        // The flag decides the form in which a street is set: with house-number geometry as a
        // street entry with its start ids, without it as a street object. NameSearch reads the
        // same flag for the same choice.
        return PositionSearch((availability & kGeoStreetsFlag) != 0);
    }
    return NameSearch();
}

// Up to ten passes over a rectangle growing around the position: without a name the place
// or point object there, else the line object whose box centre lies nearest; with a name
// the first object carrying it.
TargetFiller::Found TargetFiller::FindObjectNear(std::wstring& name, const GeoPointF& at,
                                                 std::uint32_t lowest, std::uint32_t highest) {
    // This replaces the scope left by earlier searches and is not undone at the end, so later
    // index calls work with the default scope until one sets its own.
    index_->SetSearchScope(SearchScope());
    const std::wstring wanted = Trimmed(name);
    GeoRectF rect{at.x, at.y, at.x, at.y};
    float step = kFirstStep;
    MapObjectPtr found;
    std::wstring matched;
    for (int pass = 0; pass < kNearPasses && found.get() == nullptr; ++pass) {
        // Each pass widens the rectangle of the pass before by the doubled step: 0.0001, then
        // 0.0003, 0.0007 and, in the tenth pass, about 0.1023 degrees on every side.
        rect.Inflate(GeoPointF{step, step});
        step *= 2.0f;
        // The comparison starts afresh in each pass, and the loop ends after the first pass with a
        // hit. An object met in a small rectangle thus wins over whatever a larger one would add.
        double best = std::numeric_limits<double>::max();
        for (const MapObjectPtr& object : Query(rect, lowest, highest)) {
            if (!wanted.empty()) {
                for (const std::wstring& candidate : AllNames(*object)) {
                    if (SameIgnoringCase(Trimmed(candidate), wanted)) {
                        // The spelling of the map is kept untrimmed, because it is what the caller
                        // gets back as the name.
                        matched = candidate;
                        found = object;
                        break;
                    }
                }
                if (found.get() != nullptr) {
                    break;
                }
                // With a name to look for, an object that does not carry it is passed over,
                // however near it lies; the choice by shape and distance below is for searches
                // without a name.
                continue;
            }
            const std::int16_t count = object->GetPointCount();
            // The test means exactly one point. A place ends the search at once as result 2, with
            // the name left as it came. Another point object ends the pass and replaces a line
            // object found earlier in it, whatever the distances.
            if (count > 0 && count < 2 && object->GetTypeCode() != kNeverPlaceType) {
                if (IsPlaceType(object->GetTypeCode())) {
                    return Found{2, object};
                }
                found = object;
                break;
            }
            if (count >= 2) {
                GeoRectF box{};
                object->GetBounds(box);
                const double distance =
                    SquaredDistance(GeoPointF{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}, at);
                if (distance < best) {
                    best = distance;
                    found = object;
                }
            }
        }
    }
    if (found.get() == nullptr) {
        return Found{};
    }
    const std::wstring objectName = !matched.empty() ? matched : FirstName(*found);
    // The name is both input and output: the caller goes on to search the street index with the
    // map's spelling. If the object has no name, the caller's text stays.
    if (!objectName.empty()) {
        name = objectName;
    }
    // Result 3 stands for an object without a usable name. It still leads to a city, district
    // first, and to a shape point, but PositionSearch looks up no street or point of interest for
    // it.
    if (objectName.empty() || IsUnnamedRoadType(found->GetTypeCode())) {
        return Found{3, found};
    }
    return Found{1, found};
}

// The object the map control finds at the point: the nearest object of the types it shows
// in a square of the view's search margin, grown ten times by 0.0001 degrees more each.
TargetFiller::Found TargetFiller::ObjectAtPoint(const GeoPointF& at, std::wstring& name) {
    vexo::IntfPtr<MapControlImpl> control;
    core_.getMapControl(control, true);
    // Without a window the control has no scale: the margin of 1 metre per pixel.
    const double viewScale = control ? control->getScale() : -1.0;
    const double scale = viewScale > 0.0 ? viewScale : 1.0;
    // At a scale of 2 metres per pixel the margin is 2 * 0.000075 = 0.00015 degrees, so a view
    // zoomed out searches a wider square.
    const auto margin = static_cast<float>(scale * kFindMargin);
    GeoRectF rect{at.x, at.y, at.x, at.y};
    rect.Inflate(GeoPointF{margin, margin});
    MapObjectPtr object;
    // The growth before the tenth query adds up to 0.0001 * (1 + 2 + ... + 9) = 0.0045 degrees on
    // top of the margin. The loop stops at the first square that gives an object.
    for (int i = 1; i <= kNearPasses && object.get() == nullptr; ++i) {
        std::vector<GeoPointF> points;
        double best = std::numeric_limits<double>::max();
        for (const MapObjectPtr& candidate : Query(rect, 1, kFindSelector + 1)) {
            // The vector is reused for all candidates and emptied first, so points of one shape
            // cannot be measured as part of the next.
            points.clear();
            candidate->GetPoints(points);
            // The distance is taken to the shape itself, while FindObjectNear compares the centres
            // of the bounding boxes.
            const double distance = PointToPolylineDistance(at, points);
            if (distance < best) {
                best = distance;
                object = candidate;
            }
        }
        const float grow = kFirstStep * static_cast<float>(i);
        rect.Inflate(GeoPointF{grow, grow});
    }
    if (object.get() == nullptr) {
        return Found{};
    }
    // A place returns before the name is read, so the caller's name stays empty for result 2.
    if (IsPlaceType(object->GetTypeCode())) {
        return Found{2, object};
    }
    name = FirstName(*object);
    return Found{name.empty() || IsUnnamedRoadType(object->GetTypeCode()) ? 3 : 1, object};
}

// The place object nearest to the object's first point, in a square grown while it holds
// no place and is narrower than the limit.
std::uint32_t TargetFiller::NearestPlace(MapObject& object) {
    if (object.GetPointCount() <= 0) {
        return kNone;
    }
    GeoPointF first{};
    object.GetPoint(first, 0);
    // The scope is saved because this search needs its own. From here on the loop is left by break
    // and not by return, so that the old scope is put back at the end.
    const SearchScope saved = index_->GetSearchScope();
    SearchScope scope;
    scope.rangeStart = 1;
    // The range end is exclusive here as in the road scopes, so the types reach up to 30.
    scope.rangeEnd = 31;
    scope.matchMode = SearchScope::kVariantMatches;
    index_->SetSearchScope(scope);
    std::uint32_t city = kNone;
    for (int k = 0;; ++k) {
        const auto half = static_cast<float>(kPlaceStart + kPlaceStep * k);
        const GeoRectF box{first.x - half, first.y - half, first.x + half, first.y + half};
        const std::vector<MapObjectPtr> places = Query(box, 1, 20);
        // The first place of the smallest square that holds one decides. If the index has no
        // record for it the search still ends, with kNone, and no larger square is tried.
        if (!places.empty()) {
            PlaceRecordPtr place;
            index_->GetPlace(place, places.front()->GetId() & kObjectIdMask, 0);
            if (place.get() != nullptr) {
                city = PlaceObjectOf(*place);
            }
            break;
        }
        // The width is tested after the query, so the square that reaches the limit is still
        // searched. The sides grow as 0.001 + 0.004 * k; at k = 138 the square is 1.106 degrees
        // wide and the last one.
        if (box.x1 - box.x0 >= TargetImpl::kCitySearchLimit) {
            break;
        }
    }
    index_->SetSearchScope(saved);
    return city;
}

// The city of the found object: a place's own, else the city of its first area (the city
// first, the district first for an object without usable name), else the nearest place.
std::uint32_t TargetFiller::CityOfObject(const Found& found) {
    MapObject& object = *found.object;
    // A place the index does not know is not given up: it goes on to the search by area below.
    if (found.result == 2) {
        PlaceRecordPtr place;
        index_->GetPlace(place, object.GetId() & kObjectIdMask, 0);
        if (place.get() != nullptr) {
            return PlaceObjectOf(*place);
        }
    }
    const std::uint32_t kinds[3] = {found.result == 3 ? kDistrictKind : kCityKind,
                                    found.result == 3 ? kCityKind : kDistrictKind, kPlaceKind};
    for (std::uint32_t kind : kinds) {
        std::list<std::uint32_t> areas;
        object.GetAreas(areas, kind);
        // Only the first area of a kind is looked at. The next kind gets its turn when this one
        // has no usable area, and NearestPlace when none of the three has.
        if (areas.empty() || !IsArea(areas.front())) {
            continue;
        }
        const std::uint32_t area = areas.front();
        PlaceRecordPtr place;
        index_->GetPlaceByAreaReference(place, area);
        if (place.get() != nullptr) {
            return PlaceObjectOf(*place);
        }
        // The record's own city name takes precedence over the area's name. If both are empty, the
        // first city listed for the area is taken.
        const std::wstring compare = !record_.cityName.empty() ? record_.cityName : AreaName(area);
        CityCursorPtr cities;
        index_->ListCitiesOfArea(cities, area);
        for (; cities.get() != nullptr && cities->HasCurrent(); cities->Next()) {
            PlaceRecordPtr candidate;
            cities->GetCurrent(candidate);
            if (candidate.get() != nullptr &&
                (compare.empty() || SameIgnoringCase(candidate->GetName(), compare) ||
                 SameIgnoringCase(candidate->GetFirstName(), compare))) {
                return PlaceObjectOf(*candidate);
            }
        }
        // An area whose cities do not match ends the search. Neither the other kinds nor the
        // nearest place is tried, and PositionSearch answers kNothingFound.
        return kNone;
    }
    return NearestPlace(object);
}

// The junction test of a position without texts: at the road's first or last point, when
// nearer than the nearest house number, a road of another name ending or passing exactly
// there.
bool TargetFiller::Junction(MapObject& road, const GeoPointF& at, double houseDistance,
                            std::uint32_t& roadId, GeoPointF& point) {
    std::vector<GeoPointF> points;
    if (!road.GetPoints(points) || points.empty()) {
        return false;
    }
    const std::vector<std::wstring> names = AllNames(road);
    for (const GeoPointF& end : {points.front(), points.back()}) {
        // Both sides are squared distances. With the nearest house number at 0.0003 degrees (9e-8)
        // an end at 0.0002 (4e-8) is examined, one at 0.0004 (1.6e-7) is not.
        if (SquaredDistance(end, at) >= houseDistance) {
            continue;
        }
        std::vector<MapObjectPtr> roads;
        GeoRectF rect{end.x, end.y, end.x, end.y};
        for (int i = 0; i < kJunctionTries && roads.empty(); ++i) {
            rect.Inflate(GeoPointF{kJunctionStep, kJunctionStep});
            roads = Query(rect, 1000, 1100);
        }
        for (const MapObjectPtr& other : roads) {
            if (other->GetId() == road.GetId()) {
                continue;
            }
            bool otherName = false;
            // One name that the first road lacks is enough to count as another road. A
            // continuation under the same name does not count, nor does a road without any name.
            for (const std::wstring& name : AllNames(*other)) {
                bool known = false;
                for (const std::wstring& own : names) {
                    known = known || SameIgnoringCase(name, own);
                }
                otherName = otherName || !known;
            }
            std::vector<GeoPointF> shape;
            other->GetPoints(shape);
            bool meets = false;
            for (const GeoPointF& p : shape) {
                // The coordinates must be equal to the last bit: the other road needs a shape
                // point of its own there. A road that only passes close by is no junction.
                meets = meets || (p.x == end.x && p.y == end.y);
            }
            if (otherName && meets) {
                roadId = other->GetId();
                point = end;
                return true;
            }
        }
    }
    return false;
}

// The house number nearest to the position among the street's house-number objects, set with
// its street name; or, when the road's end there is nearer and another road meets it, that
// road as the map point of interest. False when it set neither.
bool TargetFiller::NearestHouseNumber(MapObject& road, const SearchResultPtr& street,
                                      const NameResultPtr& entry, const GeoPointF& at) {
    HouseNumberInfo info;
    std::vector<std::wstring> numbers;
    // A road without house numbers leaves by this return, and the caller chooses another point for
    // the target.
    if (!road.GetHouseNumberInfo(info) || !info.GetNumbers(numbers)) {
        return false;
    }
    double best = std::numeric_limits<double>::max();
    std::wstring text;
    std::wstring streetName;
    std::uint32_t object = kNone;
    GeoPointF point{};
    for (const std::wstring& candidate : numbers) {
        HouseNumber number{0, 0};
        ParseHouseNumber(number, candidate.c_str());
        std::vector<AddressPositionPtr> entries;
        // The caller gives the street object or the street entry, depending on the index's
        // geometry flag. With neither of them no positions are collected, and the answer is false.
        if (street.get() != nullptr) {
            street->GetHouseNumberLocations(entries, number);
        } else if (entry.get() != nullptr) {
            entry->GetHouseNumberLocations(entries, number);
        }
        for (const AddressPositionPtr& position : entries) {
            if (position.get() == nullptr) {
                continue;
            }
            const double distance = SquaredDistance(position->GetPosition(), at);
            // Text, street name, object and point are replaced together, so they describe the same
            // position. Of equal distances the first found stays.
            if (distance < best) {
                best = distance;
                text = candidate;
                streetName = position->GetName();
                object = position->GetObjectId();
                point = position->GetPosition();
            }
        }
    }
    if (text.empty()) {
        return false;
    }
    std::uint32_t crossing = kNone;
    GeoPointF meeting{};
    // The best distance is handed over as the limit, so a junction is considered only at a road
    // end nearer than the nearest house number. When it is found, it replaces the number and the
    // number is not set.
    if (Junction(road, at, best, crossing, meeting)) {
        if (meeting.x == 0.0f && meeting.y == 0.0f) {
            return false;
        }
        target_.setMapPoi(crossing, meeting.x, meeting.y);
        return true;
    }
    // A number whose position has no street name is not set. The false answer lets the caller fall
    // back to a plain point.
    if (streetName.empty()) {
        return false;
    }
    target_.setHouseNumber(text, streetName, object, point.x, point.y);
    return true;
}

// The first of the street's objects carrying the record's map POI name (and its postal
// code, when the record has one).
bool TargetFiller::MapPoiAlong(const std::vector<std::uint32_t>& segments, std::uint32_t& id,
                               GeoPointF& point) {
    for (std::uint32_t segment : segments) {
        MapObjectPtr object = Object(segment);
        if (object.get() == nullptr) {
            continue;
        }
        bool named = false;
        // One matching name out of all the object's names is enough, compared without regard to
        // case but not trimmed.
        for (const std::wstring& name : AllNames(*object)) {
            named = named || SameIgnoringCase(name, record_.mapPoiName);
        }
        const wchar_t* code = object->GetPostalCode();
        // Without a postal code in the record the name alone decides. With one, an object that has
        // no code does not match.
        if (named && (record_.mapPoiPostalCode.empty() ||
                      (code != nullptr && SameIgnoringCase(code, record_.mapPoiPostalCode)))) {
            id = object->GetId();
            // Zeroed first, so an object without points gives (0, 0) and not a value left by the
            // caller.
            point = GeoPointF{};
            if (object->GetPointCount() > 0) {
                object->GetPoint(point, 0);
            }
            return true;
        }
    }
    return false;
}

void TargetFiller::FinishPoint(MapObject& object) {
    // The target gets a point of the object's shape in place of the record's position, so it lies
    // on the road even when the record was stored beside it. An object without points gives the
    // record's position back.
    std::vector<GeoPointF> points;
    object.GetPoints(points);
    target_.setCoordinates(NearestShapePoint(points, GeoPointF{record_.x, record_.y}));
}

int TargetFiller::PositionSearch(bool geometry) {
    const GeoPointF at{record_.x, record_.y};
    // These texts choose the way of the search: with one of them the rectangle search by name and
    // type, with none the lookup the map control's scale governs. House number, label and note
    // alone do not count.
    const bool texts =
        !record_.cityName.empty() || !record_.streetName.empty() || !record_.indexPoiName.empty();
    std::wstring name;
    std::uint32_t lowest = 1;
    // The upper bound is exclusive. With a city name alone the types 1 to 30 are searched, without
    // one 1 to 1100; a point-of-interest type or a street name below replaces this range.
    std::uint32_t highest = (record_.cityName.empty() ? kNeverPlaceType : kLastAreaType) + 1;
    if (record_.indexPoiType != -1) {
        name = record_.indexPoiName;
        lowest = static_cast<std::uint32_t>(record_.indexPoiType);
        // A single type is searched: type 200 gives the range from 200 up to, but not including,
        // 201.
        highest = lowest + 1;
    } else if (!record_.streetName.empty()) {
        name = record_.streetName;
        lowest = kFirstRoadType;
        highest = kLastRoadType + 1;
    }
    const Found found = texts ? FindObjectNear(name, at, lowest, highest) : ObjectAtPoint(at, name);
    if (found.object.get() == nullptr) {
        return StoredTargetRecord::kNothingFound;
    }
    MapObject& object = *found.object;
    target_.setCountry(object.GetCountryCode());
    const std::uint32_t city = CityOfObject(found);
    // Without a city the search fails, although the country has already been set in the target.
    if (city == kNone) {
        return StoredTargetRecord::kNothingFound;
    }
    target_.setCity(city, L"");
    // The id alone is not enough: the target is asked whether it really took the city before the
    // parts inside it are set.
    if (!target_.hasCity()) {
        return StoredTargetRecord::kNothingFound;
    }
    const std::uint32_t type = object.GetTypeCode();
    if (found.result == 1) {
        TraceHook(L"GeoTypeId : %i\n", static_cast<int>(type));
        if (IsPoiType(type)) {
            SearchResultPtr poi;
            // The street lookup serves for points of interest as well. It takes the map object's
            // id, while the target is given the key of the index entry found.
            index_->GetStreet(poi, object.GetId(), name.c_str(), 0);
            if (poi.get() != nullptr) {
                target_.setIndexObject(poi->GetKey());
            }
        } else if (!geometry) {
            SearchResultPtr street;
            index_->GetStreet(street, object.GetId(), name.c_str(), 0);
            if (street.get() != nullptr) {
                target_.setStreetObject(street->GetKey());
            }
            std::uint32_t poiId = kNone;
            GeoPointF poiPoint{};
            // Four cases follow. Without texts the nearest house number or junction is taken, else
            // the position itself. A map point name is looked for along the street. Without a
            // number, or on a street that has none, the point comes from the shape. Otherwise the
            // number is set as text, without an id or position.
            if (!texts) {
                if (!NearestHouseNumber(object, street, NameResultPtr(), at)) {
                    target_.setCoordinates(at);
                }
            } else if (!record_.mapPoiName.empty()) {
                if (street.get() != nullptr &&
                    MapPoiAlong(street->GetSegmentIds(), poiId, poiPoint)) {
                    target_.setMapPoi(poiId, poiPoint.x, poiPoint.y);
                }
            } else if (record_.houseNumber.empty() || !target_.hasHouseNumbers()) {
                FinishPoint(object);
            } else {
                target_.setHouseNumber(record_.houseNumber, L"", kNone, 0.0f, 0.0f);
            }
        } else {
            // The street entry of the road in the city's area, by the record's street name or
            // else by the road's own names.
            SearchScope scope;
            scope.rangeStart = kFirstRoadType;
            scope.rangeEnd = kLastRoadType + 1;
            index_->SetSearchScope(scope);
            std::vector<std::wstring> names;
            if (!record_.streetName.empty()) {
                names.push_back(record_.streetName);
            } else {
                std::list<std::wstring> third;
                // Without a street name in the record only the marked names of the road are tried,
                // not the other two name lists.
                object.GetMarkedNameTokens(third);
                names.assign(third.begin(), third.end());
            }
            NameResultPtr entry;
            for (const std::wstring& street : names) {
                StreetNameSourcePtr source;
                index_->FindStreetNamesInCity(source, target_.getCityAreaId(), street.c_str());
                // The first name with a result ends the loop, and of its entries only the first is
                // taken.
                if (source.get() != nullptr && source->HasCurrent()) {
                    source->GetCurrent(entry);
                    // The name that led to the entry is written into the record, because setStreet
                    // below reads it from there.
                    if (record_.streetName.empty()) {
                        record_.streetName = street;
                    }
                    break;
                }
            }
            if (entry.get() != nullptr) {
                target_.setStreet(entry->GetStartIds(), record_.streetName);
            }
            const bool number = !record_.houseNumber.empty();
            const bool geoName = !record_.geoStreetName.empty();
            // The nearest number is searched only when the record cannot name its house fully,
            // asks for no map point and the road type allows it. A position without texts passes,
            // and so does a street of several ids without a number. A street found by text with at
            // most one id does not.
            if (record_.mapPoiName.empty() && (!number || !geoName) && type != kNoHouseSearchType &&
                !(target_.hasSingleStreetId() && texts)) {
                NearestHouseNumber(object, SearchResultPtr(), entry, at);
            } else if (number && geoName) {
                // Number and street name together identify the house, so no id and no position are
                // given.
                target_.setHouseNumber(record_.houseNumber, record_.geoStreetName, kNone, 0.0f,
                                       0.0f);
            }
        }
    }
    // hasSingleStreetId also holds for a target without any street id. In this case no coordinates
    // are set below, and the target keeps what the street entry gives it.
    const bool keepsStreetPoint = geometry && target_.hasSingleStreetId() && texts;
    // Objects without a usable name end here, and with geometry also named ones that got neither a
    // house number nor a map point. Without geometry a named object was already dealt with above.
    if (found.result == 3 || (geometry && found.result == 1 && !target_.hasHouseNumberObject() &&
                              !target_.hasMapPoi())) {
        if (!keepsStreetPoint) {
            if (geometry && object.GetPointCount() <= 0) {
                return StoredTargetRecord::kNothingFound;
            }
            FinishPoint(object);
        }
    } else if (found.result == 2) {
        GeoPointF cityAt{};
        // Coordinates are set only when they differ from the city's own position or the city has
        // none. A record stored exactly at the city's position stays a plain city target.
        if (!target_.getCityPosition(cityAt) || cityAt.x != at.x || cityAt.y != at.y) {
            target_.setCoordinates(at);
        }
    }
    // Only a successful search gets here. The earlier returns leave label and note unset even if
    // country or city were already changed.
    target_.setLabel(record_.label);
    target_.setNote(record_.note);
    return StoredTargetRecord::kFilled;
}

std::int32_t TargetFiller::Ask(std::uint32_t kind, std::vector<AddressRecord>& candidates,
                               std::int32_t preset) {
    // The handler answers by writing an index through the question's pointer. Question, list and
    // answer live in this call or its caller, so the answer must be written before fire returns.
    // Without an event the preset stands: -1 then means declined, 0 takes the first candidate.
    std::int32_t chosen = preset;
    StoredTargetChoice question{kind, &candidates, &chosen};
    StoredTargetChoice* argument = &question;
    NullLock none;
    if (record_.ChoiceEvent() != nullptr) {
        record_.ChoiceEvent()->fire(&argument, none);
    }
    // An answer outside the candidates is no choice.
    return chosen >= 0 && static_cast<std::size_t>(chosen) < candidates.size() ? chosen : -1;
}

AddressRecord TargetFiller::CityCandidate(const PlaceRecord& city) {
    AddressRecord record;
    const std::uint32_t id = PlaceObjectOf(city);
    record.m_cityId = static_cast<std::int32_t>(id);
    record.m_objectId = static_cast<std::int32_t>(id);
    record.m_itemId = static_cast<std::int32_t>(city.GetAreaReference());
    record.m_name = city.GetName();
    record.m_extraText = city.GetPostalCode();
    MapObjectPtr object = Object(id);
    // The order must match kCandidateAreaKinds, since both are walked with one index: kind 1 fills
    // m_area1, kind 8 m_area8, and kind 10, the fifth, m_area10. A new kind needs a field in the
    // same place here and in HitCandidate.
    std::wstring* fields[] = {&record.m_area1, &record.m_area2, &record.m_area3, &record.m_area8,
                              &record.m_area10};
    // Without a map object the loop does not start, and the area texts stay empty; the name and
    // postal code from the index remain to tell the cities apart.
    for (std::size_t i = 0; object.get() != nullptr && i < std::size(kCandidateAreaKinds); ++i) {
        std::list<std::uint32_t> areas;
        object->GetAreas(areas, kCandidateAreaKinds[i]);
        if (!areas.empty()) {
            *fields[i] = AreaName(areas.front());
        }
    }
    return record;
}

AddressRecord TargetFiller::HitCandidate(const Hit& hit) {
    AddressRecord record;
    // FindInCity fills one of the two parts of a hit. A street entry gives only its name and
    // postal code; without an entry the object is there and gives ids and area names too.
    if (hit.entry.get() != nullptr) {
        record.m_name = hit.entry->GetName();
        record.m_extraText = hit.entry->GetPostalCodeFilter();
        return record;
    }
    SearchResultPtr object = hit.object;
    record.m_objectId = static_cast<std::int32_t>(object->GetKey());
    std::vector<std::uint32_t> areas;
    object->GetAreaIds(areas, -1);
    // The first area stands for the object; -1 marks one without areas.
    record.m_itemId = areas.empty() ? -1 : static_cast<std::int32_t>(areas.front());
    record.m_name = object->GetName();
    const wchar_t* code = object->GetPostalCode();
    record.m_extraText = code != nullptr ? code : L"";
    std::wstring* fields[] = {&record.m_area1, &record.m_area2, &record.m_area3, &record.m_area8,
                              &record.m_area10};
    for (std::size_t i = 0; i < std::size(kCandidateAreaKinds); ++i) {
        std::vector<std::wstring> names;
        if (object->GetAreaNames(static_cast<std::int32_t>(kCandidateAreaKinds[i]), names) &&
            !names.empty()) {
            *fields[i] = names.front();
        }
    }
    return record;
}

// Cities by the record's name in its country, the name shortened at its end while nothing is
// found (down to three characters); a postal code or the position picks one.
std::vector<PlaceRecordPtr> TargetFiller::FindCitiesByName() {
    // The current scope is copied and only its match mode changed, so other limits set earlier
    // still apply. It is not put back afterwards.
    SearchScope scope = index_->GetSearchScope();
    scope.matchMode = SearchScope::kVariantMatches;
    index_->SetSearchScope(scope);
    std::vector<PlaceRecordPtr> cities;
    const bool placed = record_.x != 0.0f && record_.y != 0.0f;
    std::wstring text = record_.cityName;
    // A city name of fewer than two characters is not searched at all, and the list comes back
    // empty.
    while (text.size() >= 2) {
        CityCursorPtr cursor;
        index_->SearchCities(cursor, text.c_str(), record_.countryId, 0);
        for (; cursor.get() != nullptr && cursor->HasCurrent(); cursor->Next()) {
            PlaceRecordPtr city;
            cursor->GetCurrent(city);
            if (city.get() == nullptr) {
                continue;
            }
            GeoRectF box{};
            city->GetRectangle(box);
            // A city with exactly the record's postal code ends the search as the only result,
            // even if others were collected before it.
            if ((!record_.cityPostalCode.empty() &&
                 city->GetPostalCode() == record_.cityPostalCode) ||
                (record_.cityPostalCode.empty() && placed && Inside(box, record_.x, record_.y))) {
                return {city};
            }
            cities.push_back(city);
        }
        // A text of three characters is the last to be tried: "Abcde" is searched as Abcde, Abcd
        // and Abc and then given up.
        if (!cities.empty() || text.size() < 4) {
            break;
        }
        text.pop_back();
    }
    if (cities.size() > 1) {
        // One city for each area object: the one named exactly as searched, else the first
        // when its own name is its listed name, else the later one.
        std::vector<PlaceRecordPtr> distinct;
        // The text here is the form that found the cities, perhaps shortened, since the loop left
        // before cutting it again. A later city of the same area takes over the slot of the
        // earlier one, so the order of the list stays that of the first finds.
        for (const PlaceRecordPtr& city : cities) {
            auto same = distinct.begin();
            while (same != distinct.end() &&
                   (*same)->GetAreaReference() != city->GetAreaReference()) {
                ++same;
            }
            if (same == distinct.end()) {
                distinct.push_back(city);
            } else if ((*same)->GetName() != text &&
                       (city->GetName() == text || (*same)->GetFirstName() != (*same)->GetName())) {
                *same = city;
            }
        }
        cities = std::move(distinct);
    }
    return cities;
}

// Street objects (or points of interest, or street entries) of the name in the city's area:
// those of exactly that name or postal code, else all found; the text shortened at its end
// while nothing is found, then searched again whole in the mode that finds inner parts.
std::vector<TargetFiller::Hit> TargetFiller::FindInCity(const PlaceRecord& city,
                                                        const std::wstring& name,
                                                        const std::wstring& postalCode,
                                                        bool entries) {
    SearchScope scope;
    // A point of interest is searched by its one type, a street by the whole range of road types.
    // The scope starts from its defaults and not from the one set before.
    if (record_.indexPoiType != -1) {
        scope.typeSet.insert(static_cast<std::uint32_t>(record_.indexPoiType));
    } else {
        scope.rangeStart = kFirstRoadType;
        scope.rangeEnd = kLastRoadType + 1;
    }
    const std::uint32_t firstMode =
        entries ? SearchScope::kPrefixMatches : SearchScope::kVariantMatches;
    scope.matchMode = firstMode;
    std::wstring text = name;
    const std::uint32_t area = city.GetAreaReference();
    for (;;) {
        // Set in every round, because the match mode may have changed since the last one.
        index_->SetSearchScope(scope);
        std::vector<Hit> reserve;
        std::vector<Hit> taken;
        if (entries) {
            StreetNameSourcePtr source;
            index_->FindStreetNamesInCity(source, area, text.c_str());
            for (; source.get() != nullptr && source->HasCurrent(); source->Next()) {
                NameResultPtr entry;
                source->GetCurrent(entry);
                reserve.push_back(Hit{SearchResultPtr(), entry});
                // The comparison is with the full name, not with the shortened text, so a
                // shortened search can still prefer an exact entry. With a postal code the code
                // alone decides.
                if (postalCode.empty() ? entry->GetName() == name
                                       : entry->GetPostalCodeFilter() == postalCode) {
                    taken.push_back(reserve.back());
                }
            }
        } else {
            ResultSourcePtr source;
            index_->SearchStreetsInCity(source, area, text.c_str());
            for (; source.get() != nullptr && source->HasCurrent(); source->Next()) {
                SearchResultPtr object;
                source->GetCurrent(object);
                if (object.get() == nullptr) {
                    continue;
                }
                reserve.push_back(Hit{object, NameResultPtr()});
                const wchar_t* code = object->GetPostalCode();
                if (postalCode.empty()
                        ? (object->GetName() == name || object->GetPrimaryName() == name)
                        : (code != nullptr && postalCode == code)) {
                    taken.push_back(reserve.back());
                }
            }
        }
        if (!taken.empty()) {
            return taken;
        }
        if (!reserve.empty()) {
            // Nothing matched exactly, so all that the search gave is returned and the caller asks
            // or takes the first.
            return reserve;
        }
        if (text.size() <= kShortestSearch) {
            // The second condition of this step ends the loop for good. "Abcde" is tried as Abcde,
            // Abcd and Abc, then once more from the whole name in the other mode, and then given
            // up. A name of three characters or fewer gets no second round.
            if (scope.matchMode != firstMode || name.size() <= kShortestSearch) {
                return {};
            }
            scope.matchMode = SearchScope::kInnerMatches;
            text = name;
            continue;
        }
        text.pop_back();
        // A blank left at the end is cut with the character: "Ab cd" becomes "Ab c" and then "Ab".
        while (!text.empty() && text.back() == L' ') {
            text.pop_back();
        }
    }
}

int TargetFiller::NameSearch() {
    std::vector<PlaceRecordPtr> cities = FindCitiesByName();
    if (cities.empty()) {
        return StoredTargetRecord::kNothingFound;
    }
    if (cities.size() > 1 && !record_.cityPostalCode.empty()) {
        for (const PlaceRecordPtr& city : cities) {
            GeoRectF box{};
            city->GetRectangle(box);
            GeoRectF postal{};
            index_->GetPostalCodeArea(postal, record_.countryId, record_.cityPostalCode.c_str(),
                                      city->GetAreaReference());
            // The postal rectangle starts as zeros, so one the index did not fill fails the width
            // test. If no city encloses it, all cities stay in the list.
            if (postal.x1 > postal.x0 && Encloses(box, postal)) {
                // The assignment replaces the vector that the loop walks through, so the loop must
                // end right after it.
                cities = {city};
                break;
            }
        }
    }
    std::uint32_t availability = 0;
    index_->GetTableFlags(availability);
    const bool geometry = (availability & kGeoStreetsFlag) != 0;
    const bool poi = record_.indexPoiType != -1 && !record_.indexPoiName.empty();
    const std::wstring& name = poi ? record_.indexPoiName : record_.streetName;
    const std::wstring& ownCode = poi ? record_.indexPoiPostalCode : record_.streetPostalCode;
    // The code of the street or point of interest comes first, and the city's code fills in when
    // it is empty.
    const std::wstring& postalCode = !ownCode.empty() ? ownCode : record_.cityPostalCode;
    Hit hit;
    if (!name.empty()) {
        for (const PlaceRecordPtr& city : cities) {
            std::vector<Hit> hits = FindInCity(*city, name, postalCode, geometry && !poi);
            // The first city that has the name decides; later ones are not searched.
            if (hits.empty()) {
                continue;
            }
            // Index 0 serves for a single hit and for a caller that takes the first without a
            // question.
            std::int32_t chosen = 0;
            if (hits.size() > 1 && !takeFirst_) {
                std::vector<AddressRecord> candidates;
                for (const Hit& h : hits) {
                    candidates.push_back(HitCandidate(h));
                }
                chosen = Ask(StoredTargetChoice::kStreetOrPoi, candidates, -1);
                // A missing answer and one outside the list both arrive as -1, and the target has
                // not been touched yet.
                if (chosen < 0) {
                    return StoredTargetRecord::kDeclined;
                }
            }
            hit = hits[static_cast<std::size_t>(chosen)];
            // The list shrinks to the city of the hit, so the question for the city below is no
            // longer asked.
            cities = {city};
            break;
        }
    }
    if (cities.size() > 1 && !takeFirst_) {
        std::vector<AddressRecord> candidates;
        for (const PlaceRecordPtr& city : cities) {
            candidates.push_back(CityCandidate(*city));
        }
        const std::int32_t chosen = Ask(StoredTargetChoice::kCity, candidates, -1);
        if (chosen < 0) {
            return StoredTargetRecord::kDeclined;
        }
        cities = {cities[static_cast<std::size_t>(chosen)]};
    }
    const std::uint32_t cityId = PlaceObjectOf(*cities.front());
    if (cityId == kNone) {
        return StoredTargetRecord::kNothingFound;
    }
    // The country is taken from the city's map object, not from the record. If the object cannot
    // be had, the target's country is left as it is.
    if (MapObjectPtr object = Object(cityId); object.get() != nullptr) {
        target_.setCountry(object->GetCountryCode());
    }
    target_.setFederalState(record_.federalStateId);
    target_.setCity(cityId, L"");
    if (!target_.hasCity()) {
        return StoredTargetRecord::kNothingFound;
    }
    const GeoPointF at{record_.x, record_.y};
    if (hit.object.get() != nullptr) {
        if (poi) {
            target_.setIndexObject(hit.object->GetKey());
        } else {
            target_.setStreetObject(hit.object->GetKey());
            std::uint32_t id = kNone;
            GeoPointF point{};
            // A map point name takes precedence over the house number. If it is not found along
            // the street, the number is not tried and the street object alone stays.
            if (!record_.mapPoiName.empty()) {
                if (MapPoiAlong(hit.object->GetSegmentIds(), id, point)) {
                    target_.setMapPoi(id, point.x, point.y);
                }
            } else if (target_.hasHouseNumbers()) {
                target_.setHouseNumber(record_.houseNumber, L"", kNone, 0.0f, 0.0f);
            }
        }
    } else if (hit.entry.get() == nullptr && record_.streetName.empty() &&
               record_.indexPoiName.empty()) {
        target_.setCoordinates(at);
        target_.setLabel(record_.label);
        target_.setNote(record_.note);
        return StoredTargetRecord::kCityOnly;
    } else if (hit.entry.get() != nullptr) {
        NameResultPtr entry = hit.entry;
        // An entry with two or more start ids is set only when the record also has a house number
        // or a map point name. With three ids and neither of them no street is set here.
        if (entry->GetStartIds().size() < 2 || !record_.houseNumber.empty() ||
            !record_.mapPoiName.empty()) {
            target_.setStreet(entry->GetStartIds(), entry->GetName());
        }
        std::uint32_t id = kNone;
        GeoPointF point{};
        if (target_.hasStreet() && !record_.mapPoiName.empty()) {
            if (MapPoiAlong(entry->GetSegmentIds(), id, point)) {
                target_.setMapPoi(id, point.x, point.y);
            }
        } else if (target_.hasStreet() && !record_.houseNumber.empty()) {
            vexo::IntfPtr<AdressSearchImpl> search;
            core_.getAdressSearch(search, true);
            const std::wstring entryName = entry->GetName();
            // The key holds a pointer to the name, so the name is kept in a local variable that
            // outlives the search.
            AdressSearchImpl::StreetKey key{entry->GetStartIds(), &entryName,
                                            static_cast<std::int32_t>(target_.getCityAreaId())};
            // The search is needed only while the street name of the number is unknown. With that
            // name in the record the number is set directly, without an id or position.
            if (record_.geoStreetName.empty() && search &&
                search->findHouseNumber(key, record_.houseNumber)) {
                std::vector<AddressRecord> matches;
                AddressRecord match;
                // All matches are read before the question is asked, since it shows them as one
                // list.
                while (search->nextHouseNumberMatch(match)) {
                    matches.push_back(match);
                }
                // A kind-2 answer outside the matches is ignored: the number is set without
                // a chosen position.
                std::int32_t chosen = matches.empty() ? -1 : 0;
                if (matches.size() > 1) {
                    // The preset 0 makes the first match the answer if nobody chooses, unlike the
                    // questions for city and street, where silence means declined.
                    chosen = Ask(StoredTargetChoice::kHouseNumber, matches, 0);
                }
                if (chosen >= 0) {
                    const AddressRecord& picked = matches[static_cast<std::size_t>(chosen)];
                    // Written into the record, because setHouseNumber below takes the street name
                    // from there.
                    record_.geoStreetName = picked.m_name;
                    id = static_cast<std::uint32_t>(picked.m_houseNumberId);
                    point = GeoPointF{picked.m_houseNumberPos[0], picked.m_houseNumberPos[1]};
                }
            }
            target_.setHouseNumber(record_.houseNumber, record_.geoStreetName, id, point.x,
                                   point.y);
        }
    }
    // House number and map point are set with points of their own, so the record's coordinates are
    // passed on only when it has neither.
    if (record_.houseNumber.empty() && record_.mapPoiName.empty()) {
        target_.setCoordinates(at);
    }
    target_.setLabel(record_.label);
    target_.setNote(record_.note);
    return StoredTargetRecord::kFilled;
}
