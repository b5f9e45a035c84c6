#include "framework/core/detail/CountPool.h"

#include <cstdlib>

void CountPool::InitCountPool() {
    if ((initialised_ & 1) != 0) {
        return;
    }
    initialised_ |= 1;
    firstCell_.next = nullptr;
    freeHead_ = &firstCell_;
    live_ = 0;
    top_ = blocks_;
}

CountCell* CountPool::Allocate() {
    InitCountPool();
    const LONG previousLive = live_;
    CountCell* cell = freeHead_;
    if (cell == nullptr) {
        // An earlier block could not be allocated: try again now.
        cell = Grow(previousLive + 9);
        if (cell == nullptr) {
            return nullptr;
        }
    }
    CountCell* next = cell->next;
    if (next == nullptr) {
        next = Grow(previousLive + 9);
    }
    live_ = previousLive + 1;
    freeHead_ = next;
    return cell;
}

CountCell* CountPool::Grow(LONG cells) {
    if (top_ == blocks_ + MaxBlocks) {
        return nullptr;
    }
    auto* block = static_cast<CountCell*>(std::malloc(sizeof(CountCell) * cells));
    if (block == nullptr) {
        return nullptr;
    }
    *top_++ = block;
    for (LONG i = 0; i + 1 < cells; ++i) {
        block[i].next = &block[i + 1];
    }
    block[cells - 1].next = nullptr;
    return block;
}

LONG CountPool::Free(CountCell* cell) {
    InitCountPool();
    cell->next = freeHead_;
    freeHead_ = cell;
    live_ = live_ - 1;
    if (live_ == 0) {
        while (top_ > blocks_) {
            --top_;
            std::free(*top_);
            *top_ = nullptr;
        }
        freeHead_ = &firstCell_;
        firstCell_.next = nullptr;
    }
    return live_;
}
