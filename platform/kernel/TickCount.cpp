// GetTickCount: milliseconds of a monotonic clock, truncated to 32 bits so that it
// wraps as the device's counter does. Tests may freeze it at a value of their choice.

#include "platform/kernel/Kernel.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> fakeTicks{false};
std::atomic<DWORD> fakeTickValue{0};
} // namespace

DWORD GetTickCount() {
    if (fakeTicks)
        return fakeTickValue;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void platform::SetFakeTickCount(DWORD ticks) {
    fakeTickValue = ticks;
    fakeTicks = true;
}

void platform::UseRealTickCount() {
    fakeTicks = false;
}

bool platform::UsesFakeTickCount() {
    return fakeTicks;
}
