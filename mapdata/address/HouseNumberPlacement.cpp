#include "mapdata/address/HouseNumberPlacement.h"

#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/PolylineDistance.h"
#include "mapdata/address/StreetAreaName.h"
#include "mapdata/address/StreetShape.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/dataset/MapObject.h"

#include <algorithm>
#include <limits>

namespace {

// Records whose mode is 1 describe ranges or lists: only their numbers are placed along
// the object, by their index within the range.
constexpr std::uint32_t kRangeMode = 1;

bool HasDataset(const AddressResultShape* context) {
    return context != nullptr && context->dataset != nullptr;
}

// The object's points in degrees; empty when the object cannot be read.
std::vector<GeoPointF> ObjectPoints(MapDataset& dataset, std::uint32_t id) {
    std::vector<GeoPointF> points;
    MapObjectPtr object;
    dataset.CreateMapObject(object, id);
    if (object) {
        object->GetPoints(points);
    }
    return points;
}

GeoPointF MiddlePoint(const std::vector<GeoPointF>& points) {
    return points[points.size() / 2];
}

} // namespace

GeoPointF PlaceHouseNumberInRange(const std::vector<GeoPointF>& points,
                                  const HouseNumberPosition& at) {
    if (points.empty()) {
        return GeoPointF{0.0f, 0.0f};
    }
    // Ranges this long come only from damaged records: placing along one would make a
    // point for each of its numbers. The street's middle stands for the number.
    if (at.count > HouseNumberInfo::kMaxListedPerRange) {
        return MiddlePoint(points);
    }
    StreetShape shape(points);
    std::vector<GeoPointF> placed;
    shape.PlacePoints(at.count, placed, StreetShape::kCentres);
    if (placed.empty()) {
        return MiddlePoint(points);
    }
    return placed[std::min<std::size_t>(at.index, placed.size() - 1)];
}

namespace {

class PositionList {
public:
    PositionList(const AddressResultShape* context, std::vector<AddressPositionPtr>& result,
                 const std::wstring& streetName)
        : context_(context), result_(result), streetName_(streetName) {}

    void Add(std::uint32_t id, const GeoPointF& position) {
        for (const AddressPositionPtr& p : result_) {
            if (p->GetObjectId() == id) {
                return;
            }
        }
        result_.push_back(AddressPositionPtr(new AddressPosition(Text(id), position, id)));
    }

    bool IsEmpty() const { return result_.empty(); }

    void SortById() {
        std::stable_sort(result_.begin(), result_.end(),
                         [](const AddressPositionPtr& a, const AddressPositionPtr& b) {
                             return a->GetObjectId() < b->GetObjectId();
                         });
    }

private:
    std::wstring Text(std::uint32_t id) const {
        if (context_->areaNameFlag == 0) {
            return streetName_;
        }
        std::wstring text;
        GetStreetAreaName(context_, id, streetName_, text);
        return text;
    }

    const AddressResultShape* context_;
    std::vector<AddressPositionPtr>& result_;
    const std::wstring& streetName_;
};

// The fallback of a first-only search: the middle point of the only object, or of the
// object nearest to the centroid of the points of all of them (the first wins ties).
void AddFallback(MapDataset& dataset, const std::vector<std::uint32_t>& ids,
                 PositionList& positions) {
    if (ids.size() == 1) {
        const std::vector<GeoPointF> points = ObjectPoints(dataset, ids[0]);
        if (!points.empty()) {
            positions.Add(ids[0], MiddlePoint(points));
        }
        return;
    }
    std::vector<std::vector<GeoPointF>> shapes;
    float sumLon = 0.0f;
    float sumLat = 0.0f;
    std::size_t total = 0;
    for (std::uint32_t id : ids) {
        shapes.push_back(ObjectPoints(dataset, id));
        for (const GeoPointF& p : shapes.back()) {
            sumLon += p.x;
            sumLat += p.y;
        }
        total += shapes.back().size();
    }
    if (total == 0) {
        return;
    }
    const float scale = 1.0f / static_cast<float>(total);
    const GeoPointF centroid{sumLon * scale, sumLat * scale};
    double best = std::numeric_limits<double>::max();
    std::size_t chosen = ids.size();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const double d = PointToPolylineDistance(centroid, shapes[i]);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    if (chosen < ids.size()) {
        positions.Add(ids[chosen], MiddlePoint(shapes[chosen]));
    }
}

} // namespace

void LocateHouseNumber(const AddressResultShape* context, std::vector<AddressPositionPtr>& result,
                       const std::vector<std::uint32_t>& ids, const HouseNumber& number,
                       bool firstOnly, const std::wstring& streetName) {
    result.clear();
    if (ids.empty() || !HasDataset(context)) {
        return;
    }
    MapDataset& dataset = *context->dataset;
    PositionList positions(context, result, streetName);

    if (number.value != 0) {
        for (std::uint32_t id : ids) {
            HouseNumberInfo info;
            info.Clear();
            HouseNumberPosition at{0, 1};
            if (!dataset.GetHouseNumberInfo(id, info) || !info.Contains(number, at)) {
                continue;
            }
            const std::vector<GeoPointF> points = ObjectPoints(dataset, id);
            if (points.empty()) {
                continue; // the record holds the number, but the object cannot be read
            }
            positions.Add(id, info.mode == kRangeMode ? PlaceHouseNumberInRange(points, at)
                                                      : MiddlePoint(points));
            if (firstOnly) {
                break;
            }
        }
    }
    if (positions.IsEmpty() && firstOnly) {
        AddFallback(dataset, ids, positions);
    }
    positions.SortById();
}

bool FindObjectWithHouseNumber(const AddressResultShape* context,
                               const std::vector<std::uint32_t>& ids, const HouseNumber& number) {
    if (ids.empty() || number.value == 0 || !HasDataset(context)) {
        return false;
    }
    for (std::uint32_t id : ids) {
        HouseNumberInfo info;
        info.Clear();
        HouseNumberPosition at{0, 1};
        if (context->dataset->GetHouseNumberInfo(id, info) && info.Contains(number, at)) {
            return true;
        }
    }
    return false;
}

bool CollectHouseNumbers(const AddressResultShape* context, const std::vector<std::uint32_t>& ids,
                         std::vector<std::wstring>& texts) {
    if (HasDataset(context)) {
        for (std::uint32_t id : ids) {
            HouseNumberInfo info;
            info.Clear();
            std::vector<std::wstring> numbers;
            if (context->dataset->GetHouseNumberInfo(id, info)) {
                info.GetNumbers(numbers);
                texts.insert(texts.end(), numbers.begin(), numbers.end());
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return !texts.empty();
}
