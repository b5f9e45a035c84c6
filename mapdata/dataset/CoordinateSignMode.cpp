#include "mapdata/dataset/CoordinateSignMode.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> g_signMode{0};

} // namespace

std::uint32_t GetCoordinateSignMode() {
    return g_signMode.load(std::memory_order_relaxed);
}

void PublishCoordinateSignMode(std::uint32_t mode) {
    g_signMode.store(mode, std::memory_order_relaxed);
}
