#include "mapdata/dataset/MapContainerHolds.h"

#include "framework/storage/SfsText.h"
#include "mapdata/database/MapSfsMount.h"

#include <map>
#include <set>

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

// Containers no dataset holds any more that could not be unmounted yet (files of them were
// still open); every later release tries them again.
std::set<std::wstring>& Pending() {
    static std::set<std::wstring> pending;
    return pending;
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
    const std::wstring path = it->second.path;
    holds.erase(it);
    // Only this container is let go: unmounting others, even for a moment, would fail a
    // file being opened in them on another thread.
    auto& mount = GetMapSfsMount();
    if (mount.IsEmpty()) {
        return;
    }
    auto& pending = Pending();
    pending.insert(path);
    for (auto p = pending.begin(); p != pending.end();) {
        if (Holds().count(SfsUpper(p->c_str())) != 0 || mount->Unmount(p->c_str())) {
            p = pending.erase(p);
        } else {
            ++p;
        }
    }
}

std::uint32_t Holders(const std::wstring& containerPath) {
    const auto& holds = Holds();
    const auto it = holds.find(SfsUpper(containerPath.c_str()));
    return it == holds.end() ? 0 : it->second.holders;
}

} // namespace MapContainerHolds
