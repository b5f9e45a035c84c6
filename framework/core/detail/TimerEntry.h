#pragma once
// One queued timer: {id, deadline on the 32-bit tick counter, counted callback}.
// Two entries are equal when their ids are.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/core/TimerCallback.h"

#include "platform/WinTypes.h"

namespace vexo {

struct TimerEntry {
    DWORD id = 0;
    LONG deadline = 0; // GetTickCount value at which the entry is due
    RefCntPtr<TimerCallback, STModel> callback;

    friend bool operator==(const TimerEntry& a, const TimerEntry& b) { return a.id == b.id; }
};

// Heap order of timer entries: a comes after b when a is due later. Deadlines are
// compared by their distance from one shared "now", so the order stays right when the
// tick counter passes its sign change (after about 24.8 days) or wraps (49.7 days);
// every queued deadline lies within 24.8 days of now.
struct TimerEntryLater {
    DWORD now;

    LONG Remaining(const TimerEntry& entry) const {
        return static_cast<LONG>(static_cast<DWORD>(entry.deadline) - now);
    }
    bool operator()(const TimerEntry& a, const TimerEntry& b) const {
        return Remaining(a) > Remaining(b);
    }
};

} // namespace vexo
