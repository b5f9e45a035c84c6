#pragma once
// The search's min-heap of waiting crossings, ordered by cost plus bound, in a fixed number of
// slots.
// Entries live in the queue's own store and are named by ids (1-based; 0 = none) that the
// crossing marks keep. A push into a full queue is refused: the search then ends with its
// failure outcome instead of writing past the slots. Nothing is allocated after construction.

#include "routing/QueueEntry.h"

#include <cstdint>
#include <limits>
#include <vector>

class SearchQueue {
public:
    static constexpr std::uint32_t kDefaultCapacity = 4000;

    explicit SearchQueue(std::uint32_t capacity = kDefaultCapacity);

    bool IsEmpty() const { return count_ == 0; }
    bool IsFull() const { return count_ == capacity_; }
    std::uint32_t Count() const { return count_; }
    std::uint32_t Capacity() const { return capacity_; }

    // Queues a copy of the entry; answers its id, or 0 when the queue is full.
    std::uint32_t Push(const QueueEntry& entry);
    // The waiting entry of an id Push answered (until it is popped or the queue cleared).
    QueueEntry& Entry(std::uint32_t id) { return entries_[id - 1]; }
    const QueueEntry& Entry(std::uint32_t id) const { return entries_[id - 1]; }
    // After the caller lowered the cost of the entry in the slot: moves it up. Slots outside
    // the heap are ignored.
    void DecreaseKey(std::uint32_t heapIndex);
    // Takes the entry with the smallest cost out (among equal costs the heap keeps earlier
    // entries first where its order allows); its id becomes free. Callers test IsEmpty first;
    // an empty queue answers an entry with heap index 0.
    QueueEntry PopMin();
    // Drops every waiting entry; ids the marks still hold must not be read afterwards.
    void Clear();

private:
    static float KeyOf(const QueueEntry& e) { return e.cost + e.bound; }
    // No key compares as below it, infinity and NaN included.
    static constexpr float kNeverCheaper = std::numeric_limits<float>::quiet_NaN();
    // A heap slot keeps its entry's key beside the id, so that ordering reads no entry.
    struct Slot {
        float key = 0.0f;
        std::uint32_t id = 0;
    };

    float CostAt(std::uint32_t slot) const { return slots_[slot].key; }
    void Place(std::uint32_t slot, Slot held);
    void MoveUp(std::uint32_t slot, std::uint32_t id);

    std::uint32_t capacity_;
    std::uint32_t count_ = 0;
    std::vector<Slot> slots_;            // capacity_ + 1 slots; slot 0 is never used
    std::vector<QueueEntry> entries_;    // by id - 1
    std::vector<std::uint32_t> freeIds_; // ids not in use
};
