#include "addressindex/StreetSegmentCollector.h"

#include "mapdata/dataset/MapDataset.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr wchar_t kTilde = L'~';
// Area kinds whose areas a street shares with its segments.
constexpr std::int32_t kStreetAreaKinds[] = {2, 20};
constexpr std::uint32_t kLineClass = 1;

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\' || c == L'~';
}

GeoRect Grown(const GeoRect& r) {
    using C = StreetSegmentCollector;
    return GeoRect{r.x0 - C::kGrowth, r.y0 - C::kGrowth, r.x1 + C::kGrowth, r.y1 + C::kGrowth};
}

// The objects that join a street, read from the map tile by tile as the walk reaches the
// tiles, so that the map is read once for an area however many segments look around in it.
// A neighbour is looked for among the joining objects of the tiles a rectangle covers;
// one that is taken leaves the tiles' lists as they are next read.
class JoiningObjects {
public:
    // Tiles four times as wide as a segment's neighbourhood margin.
    static constexpr std::int64_t kTile = 4 * StreetSegmentCollector::kGrowth;
    // A rectangle over more tiles than this is read from the map at once.
    static constexpr std::int64_t kMostTiles = 64;

    using Joins = std::function<bool(const RidlObject&)>;
    JoiningObjects(MapDataset& dataset, Joins joins)
        : dataset_(dataset), joins_(std::move(joins)) {}

    // Marks an object taken before it is reached (the start).
    void Take(std::uint32_t id) { taken_.insert(id); }

    // Takes every joining object not yet taken whose bounds meet the rectangle.
    template <typename Reached> void TakeAround(const GeoRect& rect, Reached reached) {
        const std::int64_t tx0 = TileOf(rect.x0), tx1 = TileOf(rect.x1);
        const std::int64_t ty0 = TileOf(rect.y0), ty1 = TileOf(rect.y1);
        if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > kMostTiles) {
            std::vector<std::uint32_t> read;
            Read(rect, read);
            Reach(read, rect, reached);
            return;
        }
        for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
            for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
                const std::uint64_t key =
                    (static_cast<std::uint64_t>(tx) << 32) ^ static_cast<std::uint32_t>(ty);
                auto [tile, fresh] = tiles_.try_emplace(key);
                if (fresh) {
                    Read(GeoRect{Edge(tx), Edge(ty), Edge(tx + 1), Edge(ty + 1)}, tile->second);
                }
                Reach(tile->second, rect, reached);
            }
        }
    }

private:
    struct Candidate {
        std::uint32_t id;
        GeoRect bounds;
    };
    static constexpr std::uint32_t kNotJoining = 0xFFFFFFFFu;

    static std::int64_t TileOf(std::int32_t v) {
        const std::int64_t x = v;
        return x >= 0 ? x / kTile : -((-x + kTile - 1) / kTile);
    }
    static std::int32_t Edge(std::int64_t tile) {
        const std::int64_t v = tile * kTile;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    }

    // The joining objects of the map whose bounds meet the rectangle, each examined once.
    void Read(const GeoRect& rect, std::vector<std::uint32_t>& out) {
        for (RectSelection s = dataset_.SelectRect(rect); s.IsValid(); s.Advance()) {
            const RidlObject* object = s.CurrentRecord();
            if (object == nullptr) {
                continue;
            }
            auto [at, fresh] = indexOf_.try_emplace(object->id, kNotJoining);
            if (fresh && joins_(*object)) {
                at->second = static_cast<std::uint32_t>(candidates_.size());
                candidates_.push_back({object->id, object->bounds});
            }
            if (at->second != kNotJoining) {
                out.push_back(at->second);
            }
        }
    }

    template <typename Reached>
    void Reach(std::vector<std::uint32_t>& list, const GeoRect& rect, Reached& reached) {
        for (std::size_t i = 0; i < list.size();) {
            const Candidate c = candidates_[list[i]];
            const bool taken = taken_.count(c.id) != 0;
            if (!taken && !c.bounds.Intersects(rect)) {
                ++i;
                continue;
            }
            list[i] = list.back();
            list.pop_back();
            if (!taken) {
                taken_.insert(c.id);
                reached(c.id, c.bounds);
            }
        }
    }

    MapDataset& dataset_;
    Joins joins_;
    std::vector<Candidate> candidates_;
    std::unordered_map<std::uint32_t, std::uint32_t> indexOf_; // id: candidate, or not joining
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> tiles_;
    std::unordered_set<std::uint32_t> taken_;
};

} // namespace

StreetSegmentCollector::StreetSegmentCollector(MapDataset* dataset,
                                               std::set<std::uint32_t>* secondIds,
                                               std::uint32_t areaId)
    : dataset_(dataset), secondIds_(secondIds), areaId_(areaId) {}

bool StreetSegmentCollector::LabelHoldsPart(const std::wstring& label, const std::wstring& name) {
    const bool tilde = !name.empty() && name[0] == kTilde;
    const std::size_t proper = tilde ? name.size() - 1 : name.size();
    if (name.empty() || proper == 0) {
        return false;
    }
    std::size_t from = 0;
    for (std::size_t p = label.find(name, from); p != std::wstring::npos;
         p = label.find(name, from)) {
        const std::size_t q = tilde ? p + 1 : p;
        const std::size_t end = q + proper;
        const bool startsPart = q == 0 || IsSeparator(label[q - 1]);
        const bool endsPart = end == label.size() || IsSeparator(label[end]);
        if (startsPart && endsPart) {
            return true;
        }
        from = q + proper;
    }
    return false;
}

bool StreetSegmentCollector::FindLabelPart(const RidlObject& object,
                                           const std::wstring& name) const {
    if (dataset_ == nullptr || object.entry == nullptr ||
        object.entry->nameRef == MapObjectEntry::kNoName) {
        return false;
    }
    std::wstring label;
    if (!dataset_->GetObjectName(object.entry->nameRef, label)) {
        return false;
    }
    return LabelHoldsPart(label, name);
}

bool StreetSegmentCollector::Collect(std::uint32_t startId, const std::wstring& name,
                                     std::vector<std::uint32_t>& out, std::uint32_t resultMode) {
    if (name.empty()) {
        return false;
    }
    out.clear();
    if (dataset_ == nullptr) {
        return false;
    }
    const RidlObject start = dataset_->ReadObject(startId);
    if (start.IsEmpty() || !FindLabelPart(start, name)) {
        return false;
    }
    if (start.entry->GetTypeClass() != kLineClass) {
        out.push_back(startId);
        return true;
    }
    name_ = name;
    found_.clear();
    classByte_ = start.entry->subType;
    std::vector<Item> stack{{startId, start.bounds}};
    Walk(stack, resultMode);
    out.assign(found_.begin(), found_.end());
    return true;
}

std::set<std::uint32_t> StreetSegmentCollector::RelatedAreas(std::uint32_t areaRef) const {
    std::set<std::uint32_t> areas;
    for (std::int32_t kind : kStreetAreaKinds) {
        std::list<std::uint32_t> related;
        dataset_->ListAreas(related, areaRef, kind);
        for (std::uint32_t a : related) {
            if (a != kNoArea) {
                areas.insert(a);
            }
        }
    }
    return areas;
}

bool StreetSegmentCollector::PostalCode(std::uint32_t id, std::wstring& out) const {
    MapDataset::PostalCodeBuffer code = {};
    out.clear();
    if (!dataset_->GetPostalCode(id, code)) {
        return false;
    }
    out.assign(code, std::find(code, code + MapDataset::kPostalCodeLength, L'\0'));
    return true;
}

void StreetSegmentCollector::Walk(std::vector<Item>& stack, std::uint32_t resultMode) {
    const std::uint32_t startId = stack.back().id;
    const std::uint32_t startArea = dataset_->GetAreaReference(startId);
    std::wstring startPostal;
    const bool startHasPostal = PostalCode(startId, startPostal);

    bool checkAreas = false;
    bool checkPostal = false;
    std::vector<std::uint32_t> fixedAreas;
    std::set<std::uint32_t> startAreas;
    if (areaId_ != kNoArea) {
        dataset_->GetAreaChain(areaId_, fixedAreas);
        fixedAreas.push_back(areaId_);
        std::sort(fixedAreas.begin(), fixedAreas.end());
        checkPostal = resultMode == 3;
    } else if (resultMode != 0) {
        checkAreas = resultMode == 1 || resultMode == 3;
        checkPostal = resultMode == 2 || resultMode == 3;
        if (checkAreas) {
            startAreas = RelatedAreas(startArea);
        }
    }
    auto samePostal = [&](std::uint32_t id) {
        std::wstring code;
        return PostalCode(id, code) && startHasPostal && code == startPostal;
    };

    // Whether an object joins depends on the start alone, not on the segment that reached
    // it, so each object is examined once.
    auto joins = [&](const RidlObject& object) {
        if (object.entry == nullptr || object.entry->subType != classByte_ ||
            object.entry->typeCode > kLastStreetType || !FindLabelPart(object, name_)) {
            return false;
        }
        if (areaId_ == kNoArea && resultMode == 0) {
            return true;
        }
        const std::uint32_t area = dataset_->GetAreaReference(object.id);
        if (areaId_ != kNoArea) {
            return std::binary_search(fixedAreas.begin(), fixedAreas.end(), area) &&
                   (!checkPostal || samePostal(object.id));
        }
        if (!checkAreas) {
            return samePostal(object.id);
        }
        bool shared = false;
        for (std::uint32_t a : RelatedAreas(area)) {
            shared = shared || startAreas.count(a) != 0;
        }
        return shared && (!checkPostal || samePostal(object.id));
    };
    JoiningObjects joining(*dataset_, joins);
    auto take = [&](std::uint32_t id) {
        if (found_.insert(id).second && secondIds_ != nullptr) {
            secondIds_->insert(id);
        }
    };
    take(startId);
    joining.Take(startId);
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        // One that joins is taken when it is reached, so it is expanded once.
        joining.TakeAround(Grown(item.bounds), [&](std::uint32_t id, const GeoRect& bounds) {
            take(id);
            stack.push_back({id, bounds});
        });
    }
}
