#include "mapdata/cache/detail/GateLock.h"

#include <cstdlib>

GateLock& GateLock::Instance() {
    static GateLock lock;
    // A function-local static is set up once, thread-safely, whatever the order in
    // which the program's static initialisers run.
    static const bool setUp = (lock.SetUp(), true);
    (void)setUp;
    return lock;
}

void GateLock::SetUp() {
    InitializeCriticalSection(&section_);
    count_.store(0, std::memory_order_relaxed);
    alive_.store(true, std::memory_order_release);
    std::atexit(&GateLock::TearDown);
}

void GateLock::TearDown() {
    GateLock& lock = Instance();
    if (lock.tornDown_.exchange(true)) {
        return;
    }
    lock.alive_.store(false, std::memory_order_release);
    DeleteCriticalSection(&lock.section_);
}

void GateLock::Enter() {
    EnterCriticalSection(&section_);
    count_.fetch_add(1, std::memory_order_relaxed);
}

void GateLock::Leave() {
    count_.fetch_sub(1, std::memory_order_relaxed);
    LeaveCriticalSection(&section_);
}

namespace {
// Set up at program start, before any gate is used.
const bool gateLockAtStart = (GateLock::Instance(), true);
} // namespace
