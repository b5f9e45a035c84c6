#pragma once
// A most-recently-used-first list of cache slots of one size: the block cache (32768-
// byte slots, never fewer than one) and the page cache of the layer.

#include "framework/storage/detail/SfsRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class SfsCacheList {
public:
    SfsCacheList(std::uint32_t slotSize, bool keepFirst);

    // Grows by appending slots while below the target and shrinks by freeing the last
    // slots while above it. Growing stops silently when memory runs out.
    void Resize(std::int64_t targetBytes);

    // The slot for (owner, key), moved to the front: a slot holding it, else the first
    // free one, else the least recently used one, freed. Null when the list is empty.
    SfsCacheSlot* Take(const SfsContainer* owner, std::uint32_t key);

    // Frees every slot that holds data of the container.
    void Release(const SfsContainer* owner);

    std::uint32_t SlotSize() const { return slotSize_; }
    std::size_t Count() const { return slots_.size(); }
    std::int64_t TotalBytes() const { return static_cast<std::int64_t>(slots_.size()) * slotSize_; }

private:
    std::uint32_t slotSize_;
    bool keepFirst_;
    std::vector<std::unique_ptr<SfsCacheSlot>> slots_;
};
