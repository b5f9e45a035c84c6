#pragma once
// The objects of a selection of RIDL entry pages (ascending), decoded one at a time into
// a record the cursor reuses; or the one object of a single id. A cursor shares its pair's
// link: once the pair has closed, reopened or gone, the cursor holds no objects and its
// reads fail cleanly. One thread at a time uses a cursor, under the map-data lock (the
// selections that walk it take it), which the pair's Close takes too: while it is held,
// a current pair stays open.

#include "mapdata/database/RidlFilePair.h"
#include "mapdata/database/RidlObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class RidlObjectCursor {
public:
    ~RidlObjectCursor() = default;
    RidlObjectCursor(const RidlObjectCursor&) = delete;
    RidlObjectCursor& operator=(const RidlObjectCursor&) = delete;

    // The objects of the selection; 0 once the pair has closed since the cursor was made.
    std::uint32_t GetCount() const { return IsCurrent() ? count_ : 0; }
    // Object i (0 to count - 1), valid until the next GetObject on this cursor; null on
    // failure (errors 26, 27, 22, or a read error).
    const RidlObject* GetObject(std::uint32_t i);
    // The pair is still open as it was when the cursor was made.
    bool IsCurrent() const {
        return linkGeneration_ != nullptr &&
               linkGeneration_->load(std::memory_order_acquire) == generation_;
    }
    // False when the cursor's buffers could not be allocated.
    bool IsUsable() const { return usable_; }

private:
    friend class RidlFilePair;

    RidlObjectCursor(RidlFilePair& pair, std::vector<std::uint32_t> selection);
    RidlObjectCursor(RidlFilePair& pair, std::uint32_t id);
    bool Allocate(bool withPage);
    // Decodes the object of the entry from the block it lies in.
    bool Decode(const MapObjectEntry& entry, std::uint32_t id);
    bool LoadPage(std::uint32_t page);

    RidlFilePair* pair_; // used only while IsCurrent
    RidlPairLinkPtr link_;
    const std::atomic<std::uint32_t>* linkGeneration_ = nullptr; // in link_, held with it
    std::uint32_t generation_ = 0;
    std::uint32_t pageBufferSize_ = 0;
    std::vector<std::uint32_t> selection_;
    std::uint32_t count_ = 0;
    std::unique_ptr<std::uint8_t[]> page_;
    std::unique_ptr<std::uint8_t[]> block_;
    std::uint32_t blockValid_ = 0;
    std::unique_ptr<GeoPoint[]> points_;
    MapObjectEntry entry_;
    RidlObject object_;
    std::uint32_t pageNumber_ = 0;           // the page in the page buffer (0: none yet)
    std::uint32_t blockNumber_ = 0xFFFFFFFF; // the block in the block buffer
    bool usable_ = false;
};
