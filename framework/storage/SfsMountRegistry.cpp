#include "framework/storage/SfsMountRegistry.h"

#include "framework/core/ErrorInfo.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsErrors.h"
#include "framework/storage/SfsText.h"
#include "platform/kernel/Kernel.h"

#include <atomic>
#include <map>
#include <new>
#include <vector>

namespace {

struct Holding {
    std::wstring path; // as first given
    std::uint32_t holders = 0;
};

struct Registry {
    Registry() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    std::map<std::wstring, Holding> containers; // by upper-cased path
};

std::atomic<Registry*> instance{nullptr};

Registry* Make() {
    // Made once, even when two threads ask first at the same time; never destroyed.
    static Registry* const made = [] {
        Registry* r = new (std::nothrow) Registry;
        if (r != nullptr && !SfsInit()) {
            delete r;
            r = nullptr;
        }
        return r;
    }();
    if (made != nullptr) {
        instance.store(made);
    }
    return made;
}

class Guard {
public:
    explicit Guard(Registry& r) : r_(r) { EnterCriticalSection(&r_.lock); }
    ~Guard() { LeaveCriticalSection(&r_.lock); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Registry& r_;
};

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(0, cut);
}

// Releases one holder of an entry of the map; answers whether it was released.
bool ReleaseHolder(Registry& r, std::map<std::wstring, Holding>::iterator it) {
    if (it->second.holders > 1) {
        --it->second.holders;
        return true;
    }
    if (!SfsUnmountByPath(it->second.path.c_str())) {
        // A container unmounted beneath the registry (a forced unmount) is gone anyway.
        IErrorInfo* info = GetThreadErrorInfo();
        if (info == nullptr ||
            info->GetErrorCode() != static_cast<std::uint32_t>(SFS_ERR_NotMounted)) {
            return false;
        }
    }
    r.containers.erase(it);
    return true;
}

} // namespace

bool SfsMountRegistry::Instance() {
    return Make() != nullptr;
}

bool SfsMountRegistry::Exists() {
    return instance.load() != nullptr;
}

bool SfsMountRegistry::Mount(const wchar_t* containerPath, const wchar_t* mountPoint,
                             std::uint32_t access, std::uint32_t share, std::uint32_t mode) {
    Registry* r = Make();
    if (r == nullptr || containerPath == nullptr) {
        return false;
    }
    Guard guard(*r);
    // Mounting an already mounted path changes nothing in the layer, and mounts it
    // again should it have been unmounted beneath the registry.
    if (!SfsMountContainer(containerPath, mountPoint, access, share, mode)) {
        return false;
    }
    try {
        Holding& h = r->containers[SfsUpper(containerPath)];
        if (h.holders == 0) {
            h.path = containerPath;
        }
        ++h.holders;
    } catch (const std::bad_alloc&) {
        SfsReportError(SFS_ERR_SmallMem);
        return false;
    }
    return true;
}

bool SfsMountRegistry::Release(const wchar_t* containerPath) {
    Registry* r = Make();
    if (r == nullptr) {
        return false;
    }
    Guard guard(*r);
    const auto it = r->containers.find(SfsUpper(containerPath));
    if (it == r->containers.end()) {
        SfsReportError(SFS_ERR_NotMounted);
        return false;
    }
    return ReleaseHolder(*r, it);
}

bool SfsMountRegistry::Unmount(const wchar_t* mountPoint) {
    Registry* r = Make();
    if (r == nullptr) {
        return false;
    }
    Guard guard(*r);
    std::wstring wanted = SfsUpper(mountPoint);
    if (!wanted.empty() && (wanted.back() == L'\\' || wanted.back() == L'/')) {
        wanted.pop_back();
    }
    std::vector<std::wstring> keys;
    for (const auto& [key, holding] : r->containers) {
        if (FolderOf(key) == wanted) {
            keys.push_back(key);
        }
    }
    if (keys.empty()) {
        SfsReportError(SFS_ERR_NotMounted);
        return false;
    }
    bool all = true;
    for (const std::wstring& key : keys) {
        all = ReleaseHolder(*r, r->containers.find(key)) && all;
    }
    return all;
}

bool SfsMountRegistry::IsRegistered(const wchar_t* containerPath) {
    return HolderCount(containerPath) > 0;
}

std::uint32_t SfsMountRegistry::HolderCount(const wchar_t* containerPath) {
    Registry* r = Make();
    if (r == nullptr) {
        return 0;
    }
    Guard guard(*r);
    const auto it = r->containers.find(SfsUpper(containerPath));
    return it == r->containers.end() ? 0 : it->second.holders;
}
