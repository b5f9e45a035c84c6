#include "maprender/StyleSurface.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex surfaceLock;
DibSurfacePtr& Shared() {
    static DibSurfacePtr shared;
    return shared;
}
std::atomic<std::uint32_t> colourKey{0};

} // namespace

DibSurfacePtr StyleSurface::Acquire() {
    std::lock_guard<std::mutex> guard(surfaceLock);
    DibSurfacePtr& shared = Shared();
    if (shared.IsEmpty())
        CreateDibSurface(shared, nullptr, 32, 32);
    return shared;
}

void StyleSurface::Drop(DibSurfacePtr& reference) {
    std::lock_guard<std::mutex> guard(surfaceLock);
    reference.release();
    DibSurfacePtr& shared = Shared();
    if (!shared.IsEmpty() && shared.useCount() == 1)
        shared.release();
}

bool StyleSurface::Exists() {
    std::lock_guard<std::mutex> guard(surfaceLock);
    return !Shared().IsEmpty();
}

void StyleSurface::SetColourKey(eGML_Screen& screen) {
    colourKey = screen.MakeColor(128, 128, 0);
}

std::uint32_t StyleSurface::ColourKey() {
    return colourKey;
}
