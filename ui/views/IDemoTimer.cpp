/*
 * Keeps one unowned timer pointer, atomic so threads may swap and read it.
 */
#include "ui/views/IDemoTimer.h"

#include <atomic>

namespace {
std::atomic<IDemoTimer*> demoTimer = nullptr;
} // namespace

IDemoTimer* IDemoTimer::Get() {
    return demoTimer;
}

void IDemoTimer::Set(IDemoTimer* timer) {
    demoTimer = timer;
}
