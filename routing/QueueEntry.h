#pragma once
// A crossing waiting in a search queue: where it is, its number in its section's crossing
// table, its cost from the phase's origin, a lower bound of the cost still to come from it
// (0 unless the run is goal-directed; the queue orders by the sum) and its place in the heap.

#include "navlib/records/CrossingRef.h"

#include <cstdint>

struct QueueEntry {
    CrossingRef crossing;
    std::uint32_t crossingNumber = 0;
    float cost = 0.0f;
    float bound = 0.0f;
    std::uint32_t heapIndex = 0; // 1-based slot in the heap; 0 while not queued
};
