#pragma once
// Thread model of counts changed by several threads at once: interlocked operations.

#include "platform/kernel/Kernel.h"

namespace vexo {

class MTModel {
public:
    static void Increment(LONG& count) { InterlockedIncrement(&count); }
    // True for exactly one caller: the one whose decrement brought the count to 0.
    static bool DecrementToZero(LONG& count) { return InterlockedDecrement(&count) == 0; }
};

} // namespace vexo
