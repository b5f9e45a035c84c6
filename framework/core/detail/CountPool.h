#pragma once
// Count cells of one SharedPtr type, handed out from blocks instead of one by one
// from the heap. The first cell lives in the pool itself; blocks grow to nine cells
// more than are in use when each is made (9, 18, 36, 72 ...), and all blocks are
// freed when the last cell comes back. No lock: cells of one pool are taken and
// returned by one thread at a time.
//
// A free cell holds the address of the next free cell, so cells are pointer-sized
// (a count and a link share one cell).

#include "platform/WinTypes.h"

union CountCell {
    CountCell* next; // while free: the next free cell, null for the last
    LONG count;      // while handed out: the count of the SharedPtr
};

class CountPool {
public:
    static constexpr int MaxBlocks = 255;

    // Constant-initialised: usable from any static initialiser or exit handler, and
    // nothing to tear down at exit.
    constexpr CountPool() = default;

    // One-time set-up; every operation runs it on first use.
    void InitCountPool();

    // A free cell (the caller overwrites it with the count), or null when no block
    // could be allocated.
    CountCell* Allocate();

    // Returns a cell; answers the number of cells still in use. When it is 0 every
    // block is freed, in the reverse order of making, and the pool starts afresh.
    LONG Free(CountCell* cell);

    LONG Live() const { return live_; }
    int BlockCount() const { return static_cast<int>(top_ - blocks_); }
    const CountCell* FirstCell() const { return &firstCell_; }

private:
    CountCell* Grow(LONG cells);

    CountCell firstCell_{};
    CountCell* freeHead_ = nullptr;
    LONG live_ = 0;
    CountCell* blocks_[MaxBlocks] = {};
    CountCell** top_ = nullptr;
    BYTE initialised_ = 0; // bit 0: set up
};
