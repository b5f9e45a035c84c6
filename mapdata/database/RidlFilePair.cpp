#include "mapdata/database/RidlFilePair.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/storage/Sfs.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/RidlErrors.h"
#include "mapdata/database/RidlFormat.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <set>
#include <string>

namespace {

constexpr std::uint32_t kNoUnit = 0xFFFFFFFF;

std::int32_t ScaleSaturated(std::int32_t units) {
    const std::int64_t v = static_cast<std::int64_t>(units) * Ridl::kUnit;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

HANDLE OpenForReading(const std::wstring& path, std::uint32_t share) {
    return SfsOpen(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                   FILE_FLAG_RANDOM_ACCESS, nullptr);
}

GeoRect NodeRect(const std::uint8_t* entry) {
    return GeoRect{static_cast<std::int32_t>(Ridl::ReadLe32(entry)),
                   static_cast<std::int32_t>(Ridl::ReadLe32(entry + 4)),
                   static_cast<std::int32_t>(Ridl::ReadLe32(entry + 8)),
                   static_cast<std::int32_t>(Ridl::ReadLe32(entry + 12))};
}

} // namespace

bool RidlFilePair::Cache::Allocate(std::uint32_t slots, std::uint32_t unitSize) {
    Free();
    unit = unitSize;
    const std::size_t bytes = static_cast<std::size_t>(slots) * unitSize;
    if (bytes != 0) {
        buffer.reset(new (std::nothrow) std::uint8_t[bytes]);
        if (buffer == nullptr) {
            return false;
        }
    }
    try {
        lru.reserve(slots);
    } catch (const std::bad_alloc&) {
        buffer.reset();
        return false;
    }
    for (std::uint32_t i = 0; i < slots; ++i) {
        lru.push_back(Slot{kNoUnit, 0, buffer.get() + static_cast<std::size_t>(i) * unitSize});
    }
    return true;
}

void RidlFilePair::Cache::Free() {
    lru.clear();
    lru.shrink_to_fit();
    buffer.reset();
    unit = 0;
}

RidlFilePair::RidlFilePair() : link_(new (std::nothrow) RidlPairLink) {}

RidlFilePair::~RidlFilePair() {
    Close();
}

bool RidlFilePair::Open(const wchar_t* basePath, std::uint32_t pageCache,
                        std::uint32_t blockCache) {
    Close();
    const std::wstring base = basePath != nullptr ? basePath : L"";
    const std::wstring ridPath = base + L".rid";
    const std::wstring datPath = base + L".dat";
    auto fail = [this](std::uint32_t code, const wchar_t* text = L"") {
        RidlError::Report(code, 2, text);
        Close();
        return false;
    };

    rid_ = OpenForReading(ridPath, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (basePath == nullptr || rid_ == INVALID_HANDLE_VALUE) {
        return fail(RidlError::OpenRid, ridPath.c_str());
    }
    dat_ = OpenForReading(datPath, FILE_SHARE_READ);
    if (dat_ == INVALID_HANDLE_VALUE) {
        return fail(RidlError::OpenDat, datPath.c_str());
    }

    // A header read shorter than the header is refused like an empty one.
    std::uint8_t header[Ridl::kHeaderSize];
    std::uint32_t read = 0;
    if (SfsSeek(rid_, 0, nullptr, 0) == 0xFFFFFFFF ||
        !SfsRead(rid_, header, sizeof header, &read, nullptr) || read < sizeof header) {
        return fail(RidlError::ReadPage);
    }
    if (std::memcmp(header + Ridl::kOffsetMagic, Ridl::kMagic, sizeof Ridl::kMagic) != 0) {
        return fail(RidlError::Magic);
    }
    if (Ridl::ReadLe32(header + Ridl::kOffsetVersion) != Ridl::kVersion) {
        return fail(RidlError::Version);
    }
    pageSize_ = Ridl::ReadLe32(header + Ridl::kOffsetPageSize);
    contentKind_ = Ridl::ReadLe32(header + Ridl::kOffsetContentKind);
    signMode_ = Ridl::ReadLe32(header + Ridl::kOffsetSignMode);
    // Page 0 must hold the high half of the root page number.
    if (pageSize_ < Ridl::kMinPageSize || pageSize_ > Ridl::kMaxPageSize) {
        return fail(RidlError::ReadPage);
    }

    page_.reset(new (std::nothrow) std::uint8_t[pageSize_]);
    if (page_ == nullptr || !pages_.Allocate(pageCache, pageSize_) ||
        !blocks_.Allocate(blockCache, Ridl::kBlockSize)) {
        return fail(RidlError::NoMemory);
    }

    if (RawRead(rid_, 0, pageSize_, page_.get()) < Ridl::kMinPageSize) {
        return fail(RidlError::ReadPage);
    }
    root_ =
        (static_cast<std::uint32_t>(Ridl::ReadLe16(page_.get() + Ridl::kOffsetRootHigh)) << 16) |
        Ridl::ReadLe16(page_.get() + Ridl::kOffsetRootLow);
    lastEntryPage_ = Ridl::ReadLe32(header + Ridl::kOffsetLastEntryPage);
    // Entry pages are 1..E and the root is a node page above them.
    if (root_ < 2 || lastEntryPage_ >= root_) {
        return fail(RidlError::ReadPage);
    }
    if (lastEntryPage_ == 0 && !FindLastEntryPage()) {
        return fail(RidlError::ReadPage);
    }
    if (!ReadMapBounds()) {
        return fail(RidlError::ReadPage);
    }
    page_.reset();
    open_ = true;
    NewGeneration();
    return true;
}

void RidlFilePair::NewGeneration() {
    if (!link_.IsEmpty()) {
        link_->generation.fetch_add(1);
    }
}

void RidlFilePair::Close() {
    CriticalSectionGuard data(GetMapDataLock());
    NewGeneration();
    CriticalSectionGuard pages(pageLock_);
    CriticalSectionGuard blocks(blockLock_);
    CriticalSectionGuard raw(rawLock_);
    open_ = false;
    pages_.Free();
    blocks_.Free();
    page_.reset();
    if (rid_ != INVALID_HANDLE_VALUE) {
        SfsClose(rid_);
        rid_ = INVALID_HANDLE_VALUE;
    }
    if (dat_ != INVALID_HANDLE_VALUE) {
        SfsClose(dat_);
        dat_ = INVALID_HANDLE_VALUE;
    }
    root_ = 0;
    bounds_ = GeoRect{0, 0, 0, 0};
    pageSize_ = 0;
    lastEntryPage_ = 0;
    contentKind_ = 0;
    signMode_ = 0;
}

// Scans down from the page below the root for the first entry page; the scan stops at
// page 1.
bool RidlFilePair::FindLastEntryPage() {
    for (std::uint32_t n = root_ - 1; n >= 1; --n) {
        if (RawRead(rid_, n, pageSize_, page_.get()) == 0) {
            return false;
        }
        if (page_[0] == static_cast<std::uint8_t>(Ridl::kEntryPageMark)) {
            lastEntryPage_ = n;
            return true;
        }
    }
    return false;
}

bool RidlFilePair::ReadMapBounds() {
    if (RawRead(rid_, root_, pageSize_, page_.get()) == 0) {
        return false;
    }
    const std::uint32_t count = NodeCount(page_.get());
    for (std::uint32_t i = 0; i < count; ++i) {
        const GeoRect r = NodeRect(page_.get() + Ridl::kPageHeadSize + i * Ridl::kNodeEntrySize);
        const GeoRect scaled{ScaleSaturated(r.x0), ScaleSaturated(r.y0), ScaleSaturated(r.x1),
                             ScaleSaturated(r.y1)};
        if (i == 0) {
            bounds_ = scaled;
        } else {
            bounds_.x0 = std::min(bounds_.x0, scaled.x0);
            bounds_.y0 = std::min(bounds_.y0, scaled.y0);
            bounds_.x1 = std::max(bounds_.x1, scaled.x1);
            bounds_.y1 = std::max(bounds_.y1, scaled.y1);
        }
    }
    return true;
}

std::uint32_t RidlFilePair::RawRead(HANDLE file, std::uint32_t n, std::uint32_t unit,
                                    std::uint8_t* out) {
    const std::uint64_t offset = static_cast<std::uint64_t>(n) * unit;
    CriticalSectionGuard raw(rawLock_);
    std::uint32_t read = 0;
    if (file == INVALID_HANDLE_VALUE ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        SfsSeek(file, static_cast<std::int32_t>(offset), nullptr, 0) == 0xFFFFFFFF ||
        !SfsRead(file, out, unit, &read, nullptr) || read == 0) {
        RidlError::Report(RidlError::ReadRaw, 2);
        return 0;
    }
    if (read < unit) {
        std::memset(out + read, 0, unit - read);
    }
    return read;
}

bool RidlFilePair::Fetch(Cache& cache, CountedCriticalSection& lock, HANDLE file, std::uint32_t n,
                         std::uint8_t* out, std::uint32_t& valid) {
    CriticalSectionGuard guard(lock);
    if (!open_) {
        return false;
    }
    const std::uint32_t unit = &cache == &pages_ ? pageSize_ : Ridl::kBlockSize;
    if (cache.lru.empty()) {
        valid = RawRead(file, n, unit, out);
        return valid != 0;
    }
    auto it = std::find_if(cache.lru.begin(), cache.lru.end(),
                           [n](const Cache::Slot& s) { return s.number == n; });
    if (it == cache.lru.end()) {
        it = std::prev(cache.lru.end());
        it->number = kNoUnit;
        it->valid = RawRead(file, n, unit, it->data);
        if (it->valid == 0) {
            return false;
        }
        it->number = n;
    }
    std::rotate(cache.lru.begin(), it, std::next(it));
    const Cache::Slot& slot = cache.lru.front();
    std::memcpy(out, slot.data, unit);
    valid = slot.valid;
    return true;
}

bool RidlFilePair::FetchPage(std::uint32_t n, std::uint8_t* out) {
    std::uint32_t valid = 0;
    if (!Fetch(pages_, pageLock_, rid_, n, out, valid)) {
        RidlError::Report(RidlError::ReadPage, 2);
        return false;
    }
    return true;
}

bool RidlFilePair::FetchBlock(std::uint32_t n, std::uint8_t* out, std::uint32_t& valid) {
    if (!Fetch(blocks_, blockLock_, dat_, n, out, valid)) {
        RidlError::Report(RidlError::ReadRaw, 2);
        return false;
    }
    return true;
}

std::uint32_t RidlFilePair::EntryCount(const std::uint8_t* page) const {
    if (pageSize_ < Ridl::kMinPageSize) {
        return 0;
    }
    const auto stated = static_cast<std::int32_t>(Ridl::ReadLe32(page + Ridl::kOffsetPageCount));
    const std::uint32_t capacity =
        std::min(Ridl::kEntriesPerPage, (pageSize_ - Ridl::kPageHeadSize) / Ridl::kEntrySize);
    return stated <= 0 ? 0 : std::min(static_cast<std::uint32_t>(stated), capacity);
}

std::uint32_t RidlFilePair::NodeCount(const std::uint8_t* page) const {
    if (pageSize_ < Ridl::kMinPageSize) {
        return 0;
    }
    const auto stated = static_cast<std::int32_t>(Ridl::ReadLe32(page + Ridl::kOffsetPageCount));
    const std::uint32_t capacity = (pageSize_ - Ridl::kPageHeadSize) / Ridl::kNodeEntrySize;
    return stated <= 0 ? 0 : std::min(static_cast<std::uint32_t>(stated), capacity);
}

RidlObjectCursorPtr RidlFilePair::CreateObjectCursor(const GeoRect& microDegrees) {
    if (!open_) {
        return {};
    }
    const GeoRect r{microDegrees.x0 / Ridl::kUnit, microDegrees.y0 / Ridl::kUnit,
                    microDegrees.x1 / Ridl::kUnit, microDegrees.y1 / Ridl::kUnit};
    std::unique_ptr<std::uint8_t[]> page(new (std::nothrow) std::uint8_t[pageSize_]);
    if (page == nullptr) {
        RidlError::Report(RidlError::NoMemory, 2);
        return {};
    }
    std::vector<std::uint32_t> selection;
    try {
        std::deque<std::uint32_t> queue;
        // Node pages already read: a child that leads back up the tree ends there.
        std::set<std::uint32_t> visited{root_};
        auto scan = [&](std::uint32_t n) {
            if (RawRead(rid_, n, pageSize_, page.get()) == 0) {
                return false;
            }
            const std::uint32_t count = NodeCount(page.get());
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t* e = page.get() + Ridl::kPageHeadSize + i * Ridl::kNodeEntrySize;
                if (NodeRect(e).Intersects(r)) {
                    queue.push_back(Ridl::ReadLe32(e + 16));
                }
            }
            return true;
        };
        if (!scan(root_)) {
            RidlError::Report(RidlError::ReadPage, 2);
            return {};
        }
        while (!queue.empty()) {
            const std::uint32_t child = queue.front();
            queue.pop_front();
            if (child > lastEntryPage_) {
                if (visited.insert(child).second && !scan(child)) {
                    RidlError::Report(RidlError::ReadPage, 2);
                    return {};
                }
            } else if (child >= 1) {
                selection.push_back(child);
            }
        }
        std::sort(selection.begin(), selection.end());
        selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    } catch (const std::bad_alloc&) {
        RidlError::Report(RidlError::NoMemory, 2);
        return {};
    }
    auto* cursor = new (std::nothrow) RidlObjectCursor(*this, std::move(selection));
    if (cursor == nullptr) {
        RidlError::Report(RidlError::NoMemory, 2);
        return {};
    }
    return RidlObjectCursorPtr(cursor);
}

RidlObject RidlFilePair::ReadObject(std::uint32_t id) {
    if (!open_) {
        return RidlObject();
    }
    RidlObjectCursor cursor(*this, id);
    if (cursor.GetCount() != 1) {
        return RidlObject();
    }
    const RidlObject* object = cursor.GetObject(0);
    return object != nullptr ? RidlObject(*object) : RidlObject();
}
