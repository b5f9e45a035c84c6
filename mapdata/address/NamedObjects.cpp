#include "mapdata/address/NamedObjects.h"

#include "framework/geo/GeoMath.h"
#include "framework/storage/LittleEndian.h"
#include "mapdata/address/LabelNameParts.h"
#include "mapdata/address/PolylineDistance.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr float kNamesPerMetre = 0.24f; // of the rectangle's diagonal
constexpr int kFewestReserved = 100;
constexpr int kMostReserved = 5000;
constexpr std::size_t kSpareLimit = 2000; // spare slots above this are given back
constexpr std::uint16_t kFirstUnmeasuredType = 1000;
constexpr std::uint32_t kLabelFlag = 0x4000;       // attribute word bit 14
constexpr std::uint32_t kNoLabelFlag = 0x80000000; // attribute word bit 31

void ClearNames(NamedObjectList& list) {
    list.names.clear();
    list.names.shrink_to_fit();
}

GeoPointF BoundsCentre(const GeoRect& bounds) {
    return MicroDegreesToDegrees(bounds.Center());
}

// Postal codes are at most 16 characters and need not end with a zero.
std::wstring PostalCodeText(const MapDataset::PostalCodeBuffer& code) {
    return std::wstring(code, std::find(code, code + MapDataset::kPostalCodeLength, L'\0'));
}

void AreaSearch(MapDataset& dataset, NamedObjectList& list, const SearchRequest& request) {
    const bool withDistance = request.aroundPoint != 0;
    const GeoPointF centre = BoundsCentre(request.rectangle);
    const bool postalFilter = !request.postalCode.empty() && (request.kind & 0xFF) == 0;
    // The filter of any length, upper-cased in a copy sized to it.
    std::wstring postal = request.postalCode;
    if (postalFilter) {
        CharUpperW(postal.data());
    }
    std::uint32_t lastArea = 0;

    for (RectSelection s = dataset.SelectRect(request.rectangle); s.IsValid(); s.Advance()) {
        const RidlObject* object = s.CurrentRecord();
        if (object == nullptr || object->entry == nullptr || !IsLabelledEntry(*object->entry)) {
            continue;
        }
        const MapObjectEntry entry = *object->entry;
        const std::uint32_t id = object->id;
        double d = -1.0;
        if (withDistance) {
            const GeoPointF p = BoundsCentre(object->bounds);
            d = SphericalDistanceByIdentities(centre.x, centre.y, p.x, p.y);
            if (d > request.radius) {
                continue;
            }
        }
        if (!request.areaIds.empty()) {
            const std::uint32_t area = dataset.GetAreaReferenceOf(id, entry);
            if (area != lastArea) {
                if (!std::binary_search(request.areaIds.begin(), request.areaIds.end(), area)) {
                    continue;
                }
                lastArea = area;
            }
        }
        if (postalFilter) {
            MapDataset::PostalCodeBuffer code = {};
            if (!dataset.GetPostalCodeOf(id, entry.attributes, code) ||
                PostalCodeText(code) != postal) {
                continue;
            }
        }
        AddObjectNames(dataset, list, entry, id, d);
    }
}

void CorridorSearch(MapDataset& dataset, NamedObjectList& list, const SearchRequest& request) {
    const std::vector<GeoPointF>& route = request.route;
    const std::int32_t width = request.radius;
    const std::size_t n = route.size();
    std::size_t b = CorridorBatchSize(width);
    std::set<std::uint32_t> taken;

    for (std::size_t start = 0; start < n;) {
        // Consecutive batches share one point; the last batch takes up to 2b points.
        std::size_t end = start + b;
        if (start + 2 * b >= n) {
            end = n - 1;
            b = n - start;
        }
        const std::vector<GeoPointF> batch(route.begin() + start, route.begin() + end + 1);
        GeoRectF box{batch[0].x, batch[0].y, batch[0].x, batch[0].y};
        for (const GeoPointF& p : batch) {
            box.Extend(p);
        }
        // Only the first batch widens to the west and only the last to the east.
        GeoRectF wide{};
        OffsetGeoPoint(box.x0, box.y0, start == 0 ? -width : 0, -width, wide.x0, wide.y0);
        OffsetGeoPoint(box.x1, box.y1, end == n - 1 ? width : 0, width, wide.x1, wide.y1);

        for (RectSelection s = dataset.SelectRect(DegreesToMicroDegreesRect(wide)); s.IsValid();
             s.Advance()) {
            const RidlObject* object = s.CurrentRecord();
            if (object == nullptr || object->entry == nullptr || !IsLabelledEntry(*object->entry)) {
                continue;
            }
            const double d = DistanceToPolyline(BoundsCentre(object->bounds), batch);
            if (d <= width && taken.insert(object->id).second) {
                AddObjectNames(dataset, list, *object->entry, object->id, d);
            }
        }
        start += b;
    }
}

} // namespace

std::size_t CorridorBatchSize(std::int32_t width) {
    if (width <= 200) {
        return 25;
    }
    if (width <= 2000) {
        return 35;
    }
    if (width <= 5000) {
        return 80;
    }
    if (width <= 20000) {
        return 100;
    }
    return 120;
}

bool IsLabelledEntry(const MapObjectEntry& entry) {
    if (entry.GetTypeClass() == 2) {
        return false;
    }
    if ((entry.attributes & kLabelFlag) == 0 &&
        (entry.typeLetter != 't' || entry.nameRef == MapObjectEntry::kNoName)) {
        return false;
    }
    return (entry.attributes & kNoLabelFlag) == 0;
}

void AddObjectNames(MapDataset& dataset, NamedObjectList& list, const MapObjectEntry& entry,
                    std::uint32_t id, double distance) {
    list.lowestObjectId = std::min(list.lowestObjectId, id);
    list.highestObjectId = std::max(list.highestObjectId, id);

    NameEntry base;
    base.objectId = id;
    base.typeCode = static_cast<std::int16_t>(entry.typeCode);
    if (base.typeCode < static_cast<std::int16_t>(kFirstUnmeasuredType)) {
        base.distance = static_cast<float>(distance);
    }

    std::wstring text;
    dataset.GetObjectName(entry.nameRef, text);
    std::vector<LabelNamePart> parts;
    SplitLabelNameParts(text, parts);
    for (const LabelNamePart& part : parts) {
        NameEntry e = base;
        e.name = part.text;
        e.partIndex = part.partIndex;
        e.doubledTilde = part.doubledTilde;
        e.slash = part.slash;
        e.backslash = part.backslash;
        e.tilde = part.tilde;
        list.names.push_back(std::move(e));
    }
}

void CollectNamedObjects(MapDataset& dataset, NamedObjectList& list, const SearchRequest& request) {
    ClearNames(list);
    const GeoRect& r = request.rectangle;
    const GeoPointF low = MicroDegreesToDegrees(GeoPoint{r.x0, r.y0});
    const GeoPointF high = MicroDegreesToDegrees(GeoPoint{r.x1, r.y1});
    const double diagonal = FlatDistance(low, high.x, high.y);
    const int reserve =
        std::clamp(static_cast<int>(kNamesPerMetre * diagonal), kFewestReserved, kMostReserved);
    list.names.reserve(static_cast<std::size_t>(reserve));
    list.highestObjectId = 0;
    list.lowestObjectId = 0xFFFFFFFF;

    if (request.route.empty()) {
        AreaSearch(dataset, list, request);
    } else {
        CorridorSearch(dataset, list, request);
    }

    if (list.names.capacity() - list.names.size() > kSpareLimit) {
        std::vector<NameEntry> exact(list.names.begin(), list.names.end());
        list.names.swap(exact);
    }
    list.rectangle = request.rectangle;
    list.withDistance = request.aroundPoint != 0 ? 1 : 0;
    list.fromIndex = 0;
}

void CollectNamedObjectsFromIndex(MapDataset& dataset, NamedObjectList& list,
                                  RecordIterator iterator, const GeoRect& rectangle,
                                  std::uint16_t countryCode) {
    ClearNames(list);
    list.lowestObjectId = 0xFFFFFFFF;
    list.highestObjectId = 0;
    if (iterator.RecordSize() >= PoiIndexRecord::kMinimumSize) {
        for (; iterator.IsValid(); iterator.Next()) {
            const std::uint8_t* record = iterator.Record();
            const std::uint32_t id = ReadLe32(record + PoiIndexRecord::kIdOffset);
            if (countryCode != 0 && dataset.GetCountryCode(id) != countryCode) {
                continue;
            }
            const char* name = reinterpret_cast<const char*>(record + PoiIndexRecord::kNameOffset);
            const std::string narrow(name, strnlen(name, PoiIndexRecord::kNameSize));
            std::wstring wide(narrow.size(), L'\0');
            wide.resize(AnsiToWide(wide.data(), narrow.c_str(), wide.size()));

            NameEntry entry;
            entry.name = std::move(wide);
            entry.objectId = id;
            entry.typeCode = ReadLeInt16(record + PoiIndexRecord::kTypeOffset);
            entry.partIndex = 0;
            entry.backslash =
                ReadLeInt16(record + PoiIndexRecord::kRankOffset) < PoiIndexRecord::kMarkedRankLimit
                    ? 1
                    : 0;
            list.names.push_back(std::move(entry));
        }
    }
    list.rectangle = rectangle;
    list.fromIndex = 1;
    list.countryCode = countryCode;
}
