#pragma once
// The one lock shared by every dataset gate of the process. It is held only for the
// few steps of counting a gate side in or out, never while waiting.
//
// It is set up inside the map data library on first use (at the latest by a static
// initialiser of GateLock.cpp at program start) and torn down once at program exit.
// After the teardown the alive flag is false and gates do nothing, so objects
// destroyed late during shutdown can still run their gated operations.

#include "platform/kernel/Kernel.h"

#include <atomic>
#include <cstdint>

class GateLock {
public:
    // The process-wide instance, set up on the first call.
    static GateLock& Instance();

    GateLock(const GateLock&) = delete;
    GateLock& operator=(const GateLock&) = delete;

    bool IsAlive() const { return alive_.load(std::memory_order_acquire); }

    // Enter raises the holder count after entering, Leave lowers it before leaving.
    void Enter();
    void Leave();
    std::uint32_t Count() const { return count_.load(std::memory_order_relaxed); }

    // Program exit: alive false, then the critical section is deleted; runs once.
    static void TearDown();

private:
    GateLock() = default;
    void SetUp();

    // Every member is trivially destructible, so the storage stays valid after the
    // teardown for the alive test of late callers.
    std::atomic<std::uint32_t> count_{0};
    CRITICAL_SECTION section_{};
    std::atomic<bool> alive_{false};
    std::atomic<bool> tornDown_{false};
};
