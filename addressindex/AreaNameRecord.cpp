#include "addressindex/AreaNameRecord.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/AreaRecord.h"
#include "mapdata/dataset/MapDataset.h"

#include <utility>
#include <vector>

namespace {

// Area kind of the level between the countries and the states' own records.
constexpr std::int32_t kFederalStateKind = 8;

// The leading decimal digits of an area record's name; -1 when there are none.
std::int64_t NameNumber(const AreaRecord& record) {
    std::int64_t value = -1;
    for (std::uint32_t i = 0; i < record.nameLength; ++i) {
        const char c = record.name[i];
        if (c < '0' || c > '9') {
            break;
        }
        value = (value < 0 ? 0 : value) * 10 + (c - '0');
        if (value > 0xFFFFFFFF) {
            return -1;
        }
    }
    return value;
}

// The children of the record at the offset, in order (the root when the offset is 0).
std::vector<std::uint32_t> Children(const AreaTree& tree, std::uint32_t offset) {
    AreaRecord record;
    const bool read = offset == 0 ? tree.FirstRecord(record) : tree.ReadRecord(offset, record);
    std::vector<std::uint32_t> out;
    if (read) {
        for (std::uint32_t i = 0; i < record.subAreaCount; ++i) {
            out.push_back(record.SubArea(i));
        }
    }
    return out;
}

std::int64_t NumberAt(const AreaTree& tree, std::uint32_t offset, std::int32_t* kind = nullptr) {
    AreaRecord record;
    if (!tree.ReadRecord(offset, record)) {
        return -1;
    }
    if (kind != nullptr) {
        *kind = record.kind;
    }
    return NameNumber(record);
}

} // namespace

AreaNameRecord::AreaNameRecord(Kind kind, MapDataset* dataset, std::wstring name,
                               std::wstring nativeName, std::uint16_t code, std::uint16_t language)
    : kind_(kind), dataset_(dataset), name_(std::move(name)), nativeName_(std::move(nativeName)),
      code_(code), language_(language) {}

void AreaNameRecord::GetRectangle(GeoRectF& out) {
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    if (dataset_ == nullptr) {
        return;
    }
    if (kind_ == Kind::Country) {
        if (code_ == 0) {
            dataset_->GetBounds(out);
        } else if (MapDatabase* db = dataset_->GetMapDatabase()) {
            db->FindCodeAreaBounds(out, code_);
        }
        return;
    }
    const std::uint32_t reference = GetAreaReference();
    if (reference != kNoAreaReference) {
        dataset_->GetAreaBounds(out, reference);
    }
}

std::uint32_t AreaNameRecord::GetAreaReference() {
    if (areaReference_ == kNoAreaReference) {
        areaReference_ = kind_ == Kind::Country ? FindCountryArea() : FindFederalStateArea();
    }
    return areaReference_;
}

std::uint32_t AreaNameRecord::FindCountryArea() const {
    MapDatabase* db = dataset_ != nullptr ? dataset_->GetMapDatabase() : nullptr;
    if (db == nullptr) {
        return kNoAreaReference;
    }
    CriticalSectionGuard lock(db->Lock());
    const AreaTree& tree = db->Areas().ETree();
    for (std::uint32_t child : Children(tree, 0)) {
        if (NumberAt(tree, child) == code_) {
            return child * 2;
        }
    }
    return kNoAreaReference;
}

std::uint32_t AreaNameRecord::FindFederalStateArea() const {
    MapDatabase* db = dataset_ != nullptr ? dataset_->GetMapDatabase() : nullptr;
    if (db == nullptr) {
        return kNoAreaReference;
    }
    CriticalSectionGuard lock(db->Lock());
    const AreaTree& tree = db->Areas().ETree();
    const std::int64_t country = code_ >> 8;
    for (std::uint32_t child : Children(tree, 0)) {
        if (NumberAt(tree, child) != country) {
            continue;
        }
        std::vector<std::uint32_t> list = Children(tree, child);
        std::int32_t kind = -1;
        if (!list.empty() && (NumberAt(tree, list.front(), &kind), kind != kFederalStateKind)) {
            std::vector<std::uint32_t> grandchildren;
            for (std::uint32_t c : list) {
                for (std::uint32_t g : Children(tree, c)) {
                    grandchildren.push_back(g);
                }
            }
            list = std::move(grandchildren);
        }
        for (std::uint32_t candidate : list) {
            if (NumberAt(tree, candidate) == code_) {
                return candidate * 2;
            }
        }
    }
    return kNoAreaReference;
}
