#pragma once
// Thread model of counts that one thread at a time changes: plain read-modify-write.

#include "platform/WinTypes.h"

namespace vexo {

class STModel {
public:
    static void Increment(LONG& count) { count = count + 1; }
    // Tested on the value read before the decrement: old value 1 means 0 is reached.
    static bool DecrementToZero(LONG& count) {
        const LONG old = count;
        count = old - 1;
        return old == 1;
    }
};

} // namespace vexo
