#pragma once
// A clock of the message store that the test sets.

#include "traffic/TrafficClock.h"

#include <atomic>
#include <cstdint>

class TestTrafficClock final : public ITrafficClock {
public:
    explicit TestTrafficClock(std::int64_t start) : now_(start) {}
    std::int64_t Now() const override { return now_; }
    void Set(std::int64_t now) { now_ = now; }
    void Advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::atomic<std::int64_t> now_;
};
