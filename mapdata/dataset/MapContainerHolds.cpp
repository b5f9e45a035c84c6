#include "mapdata/dataset/MapContainerHolds.h"

#include "framework/storage/SfsText.h"
#include "mapdata/database/MapSfsMount.h"

#include <map>

namespace {

struct Hold {
    std::wstring path; // as first given
    std::uint32_t holders = 0;
};

// Keyed by the upper-cased path, the container layer's identity of a container.
std::map<std::wstring, Hold>& Holds() {
    static std::map<std::wstring, Hold> holds;
    return holds;
}

} // namespace

namespace MapContainerHolds {

bool Acquire(const std::wstring& containerPath) {
    auto& mount = GetMapSfsMount();
    if (mount.IsEmpty() || !mount->Mount(containerPath.c_str())) {
        return false;
    }
    Hold& hold = Holds()[SfsUpper(containerPath.c_str())];
    if (hold.holders == 0) {
        hold.path = containerPath;
    }
    ++hold.holders;
    return true;
}

void Release(const std::wstring& containerPath) {
    auto& holds = Holds();
    const auto it = holds.find(SfsUpper(containerPath.c_str()));
    if (it == holds.end()) {
        return;
    }
    if (--it->second.holders != 0) {
        return;
    }
    holds.erase(it);
    // The mount can only let go of everything it holds: it does, and takes back at once
    // the containers other datasets still hold (those keep their open files meanwhile, so
    // they are never unmounted in between).
    auto& mount = GetMapSfsMount();
    if (mount.IsEmpty()) {
        return;
    }
    mount->UnmountAll();
    for (const auto& [key, hold] : holds) {
        mount->Mount(hold.path.c_str());
    }
}

std::uint32_t Holders(const std::wstring& containerPath) {
    const auto& holds = Holds();
    const auto it = holds.find(SfsUpper(containerPath.c_str()));
    return it == holds.end() ? 0 : it->second.holders;
}

} // namespace MapContainerHolds
