#pragma once
// The clock the message store reads to stamp and expire messages: seconds since
// 1970-01-01 on the local clock. Tests hand in a clock of their own.

#include <cstdint>

class ITrafficClock {
public:
    virtual std::int64_t Now() const = 0;

protected:
    ~ITrafficClock() = default;
};

// The device's local clock.
class LocalTrafficClock final : public ITrafficClock {
public:
    std::int64_t Now() const override;
};
