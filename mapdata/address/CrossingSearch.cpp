#include "mapdata/address/CrossingSearch.h"

#include "mapdata/address/CrossingItem.h"
#include "mapdata/address/StreetAreaName.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/index/CollatedCompare.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <list>
#include <set>

namespace {

bool SamePoint(const GeoPoint& a, const GeoPoint& b) {
    return a.x == b.x && a.y == b.y;
}

bool Contains(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The names of a crossing candidate (its name tokens without alternatives); empty when its
// name cannot be read.
std::vector<std::wstring> ObjectNames(MapDataset& dataset, const MapObjectEntry& entry) {
    std::list<NameToken> tokens;
    std::vector<std::wstring> names;
    if (dataset.GetNameTokens(entry.nameRef, tokens, false, false)) {
        for (const NameToken& token : tokens) {
            names.push_back(token.text);
        }
    }
    return names;
}

// The crossings found at one end point of street object S.
class CrossingCollector {
public:
    CrossingCollector(const AddressResultShape* context, const std::wstring& streetName,
                      const std::vector<std::uint32_t>& ids)
        : context_(context), dataset_(*context->dataset), streetName_(streetName), ids_(ids) {}

    void ProbeStreetObject(std::uint32_t streetId) {
        const RidlObject street = dataset_.ReadObject(streetId);
        // An id that names no object reads without points; a street object needs two
        // points for its two ends.
        if (street.IsEmpty() || street.pointCount < 2 || street.points == nullptr) {
            return;
        }
        areaText_.clear();
        areaTextRead_ = false;
        const std::uint32_t ends[2] = {0, static_cast<std::uint32_t>(street.pointCount - 1)};
        for (std::uint32_t index : ends) {
            ProbePoint(streetId, street.points[index], index);
        }
    }

    std::vector<CrossingItem>& Items() { return items_; }

private:
    void ProbePoint(std::uint32_t streetId, const GeoPoint& at, std::uint32_t index) {
        // SelectRect creates the cursor and positions under the map-data lock; the type
        // filter of the point query is applied here.
        for (RectSelection s = dataset_.SelectRect(GeoRect{at.x, at.y, at.x, at.y}); s.IsValid();
             s.Advance()) {
            const RidlObject* x = s.CurrentRecord();
            if (x == nullptr || x->entry == nullptr) {
                continue;
            }
            const std::int32_t type = x->entry->typeCode;
            if (type < CrossingTypes::kQueryFirst || type >= CrossingTypes::kQueryEnd) {
                continue;
            }
            Consider(streetId, *x, index);
        }
    }

    void Consider(std::uint32_t streetId, const RidlObject& x, std::uint32_t index) {
        if (x.id == streetId || Contains(ids_, x.id)) {
            return;
        }
        const std::vector<std::wstring> names = ObjectNames(dataset_, *x.entry);
        if (names.empty()) {
            return;
        }
        if (std::find(names.begin(), names.end(), streetName_) != names.end()) {
            return; // the street continues under this object's names
        }
        if (x.entry->typeCode < CrossingTypes::kReportedFirst ||
            x.entry->typeCode > CrossingTypes::kReportedLast) {
            return;
        }
        if (seen_.count(names.front()) != 0) {
            return;
        }
        const GeoPoint junction = JunctionPoint(context_, streetId, x.id, index);
        if (junction.x == 0 && junction.y == 0) {
            return;
        }
        seen_.insert(names.begin(), names.end());
        for (const CrossingItem& item : items_) {
            if (item.GetObjectId() == x.id) {
                return;
            }
        }
        CrossingItem item(x.id, names.front(), MicroDegreesToDegrees(junction));
        if (context_->areaNameFlag != 0) {
            item.SetName(AreaText(streetId) + CrossingItem::kAreaSeparator + names.front());
        }
        items_.push_back(item);
    }

    // The area text of the street object, read once when first needed.
    const std::wstring& AreaText(std::uint32_t streetId) {
        if (!areaTextRead_) {
            GetStreetAreaName(context_, streetId, streetName_, areaText_);
            areaTextRead_ = true;
        }
        return areaText_;
    }

    const AddressResultShape* context_;
    MapDataset& dataset_;
    const std::wstring& streetName_;
    const std::vector<std::uint32_t>& ids_;
    std::vector<CrossingItem> items_;
    std::set<std::wstring> seen_;
    std::wstring areaText_;
    bool areaTextRead_ = false;
};

} // namespace

void FindCrossings(const AddressResultShape* context, std::vector<AddressResultItemPtr>& result,
                   const std::wstring& streetName, const std::vector<std::uint32_t>& ids) {
    result.clear();
    if (context == nullptr || context->dataset == nullptr) {
        return;
    }
    CrossingCollector collector(context, streetName, ids);
    for (std::uint32_t id : ids) {
        collector.ProbeStreetObject(id);
    }
    std::vector<CrossingItem>& items = collector.Items();
    std::stable_sort(items.begin(), items.end(), [](const CrossingItem& a, const CrossingItem& b) {
        const int order = CollatedCompare(a.GetStreetPart().c_str(), b.GetStreetPart().c_str());
        return order < 0 || (order == 0 && a.GetObjectId() < b.GetObjectId());
    });
    for (const CrossingItem& item : items) {
        result.push_back(AddressResultItemPtr(new CrossingItem(item)));
    }
}

GeoPoint JunctionPoint(const AddressResultShape* context, std::uint32_t streetId,
                       std::uint32_t crossingId, std::uint32_t pointIndex) {
    if (context == nullptr || context->dataset == nullptr) {
        return GeoPoint{0, 0};
    }
    const RidlObject street = context->dataset->ReadObject(streetId);
    const RidlObject crossing = context->dataset->ReadObject(crossingId);
    if (street.points == nullptr || pointIndex >= static_cast<std::uint32_t>(street.pointCount) ||
        crossing.points == nullptr || crossing.pointCount < 1) {
        return GeoPoint{0, 0};
    }
    const GeoPoint p = street.points[pointIndex];
    if (SamePoint(p, crossing.points[0]) ||
        SamePoint(p, crossing.points[crossing.pointCount - 1])) {
        return p;
    }
    return GeoPoint{0, 0};
}
