#include "routing/SearchQueue.h"

SearchQueue::SearchQueue(std::uint32_t capacity)
    : capacity_(capacity), slots_(capacity + 1), entries_(capacity) {
    freeIds_.reserve(capacity);
    for (std::uint32_t id = capacity; id >= 1; --id) {
        freeIds_.push_back(id);
    }
}

void SearchQueue::Place(std::uint32_t slot, Slot held) {
    slots_[slot] = held;
    entries_[held.id - 1].heapIndex = slot;
}

void SearchQueue::MoveUp(std::uint32_t slot, std::uint32_t id) {
    const float cost = KeyOf(entries_[id - 1]);
    while (slot > 1 && cost < CostAt(slot / 2)) {
        Place(slot, slots_[slot / 2]);
        slot /= 2;
    }
    Place(slot, Slot{cost, id});
}

std::uint32_t SearchQueue::Push(const QueueEntry& entry) {
    if (count_ >= capacity_ || freeIds_.empty()) {
        return 0;
    }
    const std::uint32_t id = freeIds_.back();
    freeIds_.pop_back();
    entries_[id - 1] = entry;
    ++count_;
    MoveUp(count_, id);
    return id;
}

void SearchQueue::DecreaseKey(std::uint32_t heapIndex) {
    if (heapIndex < 1 || heapIndex > count_) {
        return;
    }
    MoveUp(heapIndex, slots_[heapIndex].id);
}

QueueEntry SearchQueue::PopMin() {
    if (count_ == 0) {
        return QueueEntry{};
    }
    const std::uint32_t top = slots_[1].id;
    const std::uint32_t n = count_;
    const Slot last = slots_[n];
    if (n <= 2) {
        if (n == 2) {
            Place(1, last);
        }
    } else {
        const float lastCost = last.key;
        std::uint32_t hole = 1;
        std::uint32_t child = 2;
        // The last entry's slot, whose entry moves, reads as costlier than any right child
        // could be: a left child in the slot before it is then taken without a test of the
        // heap's end. The slot is cleared below.
        slots_[n].key = kNeverCheaper;
        // The hole goes down to a leaf along the cheaper children, without comparing the
        // last entry on the way: it nearly always belongs at the bottom.
        while (child < n) {
            // The left child is taken on a tie. Chosen without a branch: which child is the
            // cheaper one is a coin toss the processor would mispredict half the time.
            child += static_cast<std::uint32_t>(CostAt(child + 1) < CostAt(child));
            Place(hole, slots_[child]);
            hole = child;
            child = 2 * hole;
        }
        // Back up over the children that cost no less than the last entry: the slot a sift
        // from the top would have stopped at, as it stops on a tie.
        while (hole > 1 && lastCost <= CostAt(hole / 2)) {
            Place(hole, slots_[hole / 2]);
            hole /= 2;
        }
        Place(hole, last);
    }
    slots_[n] = Slot{};
    count_ = n - 1;
    QueueEntry out = entries_[top - 1];
    out.heapIndex = 0;
    entries_[top - 1].heapIndex = 0;
    freeIds_.push_back(top);
    return out;
}

void SearchQueue::Clear() {
    for (std::uint32_t slot = 1; slot <= count_; ++slot) {
        entries_[slots_[slot].id - 1].heapIndex = 0;
        freeIds_.push_back(slots_[slot].id);
        slots_[slot] = Slot{};
    }
    count_ = 0;
}
