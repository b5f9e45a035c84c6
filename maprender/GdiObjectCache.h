#pragma once
// A keyed cache of created GDI objects with least-recently-used eviction. The device has
// little GDI memory, so brushes and fonts are kept for reuse, and the oldest ones that no
// caller still holds are deleted when the cache grows past its capacity. Objects in use
// are never deleted by eviction, so the live objects may exceed the capacity while held.
//
// Traits: Key, Less (the map's order), and static HGDIOBJ Create(const Key&).

#include "maprender/GdiObjectHolder.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <map>

template <class Traits> class GdiObjectCache {
public:
    using Key = typename Traits::Key;
    // Failed creations of one Get, each followed by a flush, before it gives up.
    static constexpr std::uint32_t MaxCreateAttempts = 100;

    explicit GdiObjectCache(std::uint32_t capacity) : capacity_(capacity) {}
    GdiObjectCache(const GdiObjectCache&) = delete;
    GdiObjectCache& operator=(const GdiObjectCache&) = delete;

    // The object for the key, created when absent; empty when it cannot be created even
    // after flushing the cache.
    GdiObjectRef Get(const Key& key) {
        if (!recency_.empty()) {
            const Entry& head = *recency_.front();
            if (!Less{}(head.first, key) && !Less{}(key, head.first))
                return head.second.object;
        }
        auto found = entries_.find(key);
        if (found != entries_.end()) {
            recency_.erase(found->second.position);
        } else {
            GdiObjectRef object = Create(key);
            if (!object)
                return {};
            found = entries_.emplace(key, Slot{object, recency_.end()}).first;
            ++count_;
            if (count_ > capacity_) {
                // The new entry is not linked yet, so trimming cannot take it.
                Trim();
            }
        }
        recency_.push_front(&*found);
        found->second.position = recency_.begin();
        return found->second.object;
    }

    // Evicts least recently used entries nobody else holds while the cache is over its
    // capacity; true when it is within it afterwards.
    bool Trim() {
        while (count_ > capacity_) {
            auto victim = recency_.end();
            for (auto it = recency_.rbegin(); it != recency_.rend(); ++it)
                if ((*it)->second.object.use_count() < 2) {
                    victim = std::prev(it.base());
                    break;
                }
            if (victim == recency_.end())
                break;
            const Key key = (*victim)->first;
            recency_.erase(victim);
            entries_.erase(key);
            --count_;
        }
        return count_ <= capacity_;
    }

    // Evicts every entry nobody else holds.
    void Flush() {
        const std::uint32_t capacity = capacity_;
        capacity_ = 0;
        Trim();
        capacity_ = capacity;
    }

    std::uint32_t Count() const { return count_; }
    std::uint32_t Capacity() const { return capacity_; }
    bool Contains(const Key& key) const { return entries_.find(key) != entries_.end(); }

private:
    struct Slot;
    using Map = std::map<Key, Slot, typename Traits::Less>;
    using Entry = typename Map::value_type;
    using Less = typename Traits::Less;
    struct Slot {
        GdiObjectRef object;
        typename std::list<Entry*>::iterator position;
    };

    GdiObjectRef Create(const Key& key) {
        for (std::uint32_t attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
            const HGDIOBJ handle = Traits::Create(key);
            if (handle != nullptr)
                return std::make_shared<const GdiObjectHolder>(handle);
            OutputDebugStringW(L"NO_MEMORY_IN_CACHE");
            Flush();
        }
        return {};
    }

    Map entries_;
    std::list<Entry*> recency_; // most recently used first
    std::uint32_t count_ = 0;
    std::uint32_t capacity_;
};
