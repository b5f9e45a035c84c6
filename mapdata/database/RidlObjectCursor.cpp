#include "mapdata/database/RidlObjectCursor.h"

#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/RidlFormat.h"

#include <algorithm>
#include <new>

namespace {

std::uint32_t ReadDelta(const std::uint8_t* p, std::uint32_t width) {
    std::uint32_t d = 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        d |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    }
    return d;
}

// One coordinate step: d / 2 units, subtracted when d is odd. Wraps as 32-bit sums do.
std::int32_t Step(std::int32_t from, std::uint32_t d) {
    const std::uint32_t change = (d / 2) * static_cast<std::uint32_t>(Ridl::kUnit);
    const std::uint32_t base = static_cast<std::uint32_t>(from);
    return static_cast<std::int32_t>((d & 1) != 0 ? base - change : base + change);
}

} // namespace

RidlObjectCursor::RidlObjectCursor(RidlFilePair& pair, std::vector<std::uint32_t> selection)
    : pair_(&pair), link_(pair.link_),
      linkGeneration_(pair.link_.IsEmpty() ? nullptr : &pair.link_->generation),
      generation_(pair.link_.IsEmpty() ? 0 : pair.link_->generation.load()),
      selection_(std::move(selection)) {
    if (!Allocate(true)) {
        MapDatasetError::Report(MapDatasetError::kNoMemory, ErrorSeverity::Error);
        return;
    }
    for (std::uint32_t page : selection_) {
        if (page != pair_->lastEntryPage_) {
            count_ += Ridl::kEntriesPerPage;
        } else if (LoadPage(page)) {
            count_ += pair_->EntryCount(page_.get());
        }
    }
}

RidlObjectCursor::RidlObjectCursor(RidlFilePair& pair, std::uint32_t id)
    : pair_(&pair), link_(pair.link_),
      linkGeneration_(pair.link_.IsEmpty() ? nullptr : &pair.link_->generation),
      generation_(pair.link_.IsEmpty() ? 0 : pair.link_->generation.load()) {
    if (!Allocate(true)) {
        MapDatasetError::Report(MapDatasetError::kNoMemory, ErrorSeverity::Error);
        return;
    }
    const std::uint32_t page = id >> Ridl::kIdPageShift;
    const std::uint32_t slot = id & Ridl::kIdSlotMask;
    if (page == 0) {
        MapDatasetError::Report(MapDatasetError::kIdPageZero, ErrorSeverity::Error);
        return;
    }
    // Pages above the last entry page are node pages: no object lives there.
    if (page > pair_->lastEntryPage_) {
        MapDatasetError::Report(MapDatasetError::kSlotBeyond, ErrorSeverity::Warning);
        return;
    }
    if (!LoadPage(page)) {
        return;
    }
    if (slot >= pair_->EntryCount(page_.get())) {
        MapDatasetError::Report(MapDatasetError::kSlotBeyond, ErrorSeverity::Warning);
        return;
    }
    entry_ = MapObjectEntry::FromBytes(page_.get() + Ridl::kPageHeadSize + slot * Ridl::kEntrySize);
    if (Decode(entry_, id)) {
        count_ = 1;
    }
}

bool RidlObjectCursor::Allocate(bool withPage) {
    if (withPage) {
        page_.reset(new (std::nothrow) std::uint8_t[pair_->pageSize_]);
        pageBufferSize_ = page_ != nullptr ? pair_->pageSize_ : 0;
    }
    block_.reset(new (std::nothrow) std::uint8_t[Ridl::kBlockSize]);
    points_.reset(new (std::nothrow) GeoPoint[Ridl::kMaxPoints]);
    usable_ = (!withPage || page_ != nullptr) && block_ != nullptr && points_ != nullptr;
    return usable_;
}

bool RidlObjectCursor::LoadPage(std::uint32_t page) {
    // Pages of the size the buffer was made for only.
    if (pair_->pageSize_ != pageBufferSize_ || !pair_->FetchPage(page, page_.get())) {
        pageNumber_ = 0;
        return false;
    }
    pageNumber_ = page;
    return true;
}

const RidlObject* RidlObjectCursor::GetObject(std::uint32_t i) {
    if (!usable_) {
        MapDatasetError::Report(MapDatasetError::kNoBuffers, ErrorSeverity::Error);
        return nullptr;
    }
    if (!IsCurrent()) {
        MapDatasetError::Report(MapDatasetError::kIndexBeyond,
                                ErrorSeverity::Warning); // the cursor holds no objects any more
        return nullptr;
    }
    if (i >= count_) {
        MapDatasetError::Report(MapDatasetError::kIndexBeyond, ErrorSeverity::Warning);
        return nullptr;
    }
    if (selection_.empty()) {
        return &object_; // the cursor of a single id, decoded when it was made
    }
    const std::uint32_t page = selection_[i / Ridl::kEntriesPerPage];
    const std::uint32_t slot = i % Ridl::kEntriesPerPage;
    if (page != pageNumber_ && !LoadPage(page)) {
        return nullptr;
    }
    if (slot >= pair_->EntryCount(page_.get())) {
        MapDatasetError::Report(MapDatasetError::kSlotBeyond, ErrorSeverity::Warning);
        return nullptr;
    }
    entry_ = MapObjectEntry::FromBytes(page_.get() + Ridl::kPageHeadSize + slot * Ridl::kEntrySize);
    if (!Decode(entry_, slot | (page << Ridl::kIdPageShift))) {
        return nullptr;
    }
    return &object_;
}

bool RidlObjectCursor::Decode(const MapObjectEntry& entry, std::uint32_t id) {
    const std::uint32_t block = entry.dataOffset / Ridl::kBlockSize;
    const std::uint32_t offset = entry.dataOffset % Ridl::kBlockSize;
    if (block != blockNumber_) {
        if (!pair_->FetchBlock(block, block_.get(), blockValid_)) {
            blockNumber_ = 0xFFFFFFFF;
            return false;
        }
        blockNumber_ = block;
    }
    // Everything decoded must lie in the part of the block that the file holds.
    const std::uint32_t available = offset < blockValid_ ? blockValid_ - offset : 0;
    const std::uint8_t* p = block_.get() + offset;
    const std::uint32_t mode = pair_->signMode_;
    auto first = [mode](const std::uint8_t* at) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        Ridl::ApplySignMode(mode, Ridl::ReadLe24(at), Ridl::ReadLe24(at + Ridl::kCoordinateBytes),
                            x, y);
        return GeoPoint{x * Ridl::kUnit, y * Ridl::kUnit};
    };
    auto outside = [] {
        MapDatasetError::Report(MapDatasetError::kReadRaw, ErrorSeverity::Error);
        return false;
    };

    std::int16_t count = 0;
    if (entry.typeLetter == static_cast<std::uint8_t>(Ridl::kPointLetter)) {
        if (available < 2 * Ridl::kCoordinateBytes) {
            return outside();
        }
        points_[0] = first(p);
        count = 1;
    } else {
        if (available < Ridl::kLineHeaderSize) {
            return outside();
        }
        const std::uint16_t h = Ridl::ReadLe16(p);
        const std::uint32_t width = h % 4;
        const std::uint32_t n = std::min<std::uint32_t>(h / 4, Ridl::kMaxPoints);
        if (n > 0) {
            const std::uint32_t needed =
                Ridl::kLineHeaderSize + 2 * Ridl::kCoordinateBytes + (n - 1) * 2 * width;
            if (available < needed) {
                return outside();
            }
            const std::uint8_t* at = p + Ridl::kLineHeaderSize;
            points_[0] = first(at);
            at += 2 * Ridl::kCoordinateBytes;
            for (std::uint32_t k = 1; k < n; ++k) {
                const std::uint32_t dx = ReadDelta(at, width);
                const std::uint32_t dy = ReadDelta(at + width, width);
                at += 2 * width;
                points_[k] = GeoPoint{Step(points_[k - 1].x, dx), Step(points_[k - 1].y, dy)};
            }
        }
        count = static_cast<std::int16_t>(n);
    }

    GeoRect bounds{0, 0, 0, 0};
    for (std::int16_t k = 0; k < count; ++k) {
        const GeoPoint& q = points_[k];
        if (k == 0) {
            bounds = GeoRect{q.x, q.y, q.x, q.y};
        } else {
            bounds.x0 = std::min(bounds.x0, q.x);
            bounds.y0 = std::min(bounds.y0, q.y);
            bounds.x1 = std::max(bounds.x1, q.x);
            bounds.y1 = std::max(bounds.y1, q.y);
        }
    }
    object_ = RidlObject();
    object_.entry = &entry_;
    object_.pointCount = count;
    object_.points = count > 0 ? points_.get() : nullptr;
    object_.id = id;
    object_.bounds = bounds;
    object_.owns = 0;
    return true;
}
