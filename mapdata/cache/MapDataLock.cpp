#include "mapdata/cache/MapDataLock.h"

CountedCriticalSection& GetMapDataLock() {
    static CountedCriticalSection lock;
    return lock;
}

namespace {
// Made at program start, so that it outlives the objects that use it during exit.
const bool mapDataLockAtStart = (GetMapDataLock(), true);
} // namespace
