#pragma once
// The process-wide map-data lock: every map-data operation holds it while it touches
// open files, caches or tables, and code of other subsystems that reads map data
// directly takes the same lock. It is re-entrant on one thread (a lookup that calls
// another lookup, an open that calls close); its count tells how deeply the owner
// holds it. Take it after entering a gate side and release it before leaving, for the
// query itself only: long loops take it per step. CriticalSectionGuard holds it for a
// scope.

#include "framework/core/CountedCriticalSection.h"

CountedCriticalSection& GetMapDataLock();
