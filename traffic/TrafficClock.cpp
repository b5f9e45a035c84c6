#include "traffic/TrafficClock.h"

#include "framework/core/TimeStamp.h"

std::int64_t LocalTrafficClock::Now() const {
    return GetLocalSecondsSince1970(nullptr);
}
