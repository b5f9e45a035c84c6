#include "framework/storage/SfsMount.h"

#include "framework/storage/SfsMountRegistry.h"
#include "framework/storage/SfsText.h"
#include "platform/files/Files.h"

#include <vector>

SfsMount::SfsMount(const wchar_t* containerPath) {
    if (containerPath != nullptr) {
        Mount(containerPath);
    } else {
        SfsMountRegistry::Instance();
    }
}

SfsMount::~SfsMount() {
    UnmountAll();
}

bool SfsMount::Mount(const wchar_t* containerPath) {
    if (!SfsMountRegistry::Instance() || containerPath == nullptr) {
        return false;
    }
    const std::wstring path = containerPath;
    const std::size_t cut = path.find_last_of(L"\\/");
    mountPoint_ = cut == std::wstring::npos ? path : path.substr(0, cut);
    const std::wstring key = SfsUpper(containerPath);
    if (held_.count(key) != 0) {
        return true;
    }
    if (!SfsMountRegistry::Mount(containerPath, mountPoint_.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 0)) {
        return false;
    }
    held_[key] = path;
    return true;
}

bool SfsMount::IsMounted(const std::wstring& path) const {
    if (!SfsMountRegistry::Instance()) {
        return false;
    }
    if (path.empty()) {
        return !held_.empty();
    }
    return SfsMountRegistry::IsRegistered(path.c_str());
}

bool SfsMount::UnmountAll() {
    bool all = true;
    for (auto it = held_.begin(); it != held_.end();) {
        if (SfsMountRegistry::Release(it->second.c_str())) {
            it = held_.erase(it);
        } else {
            all = false;
            ++it;
        }
    }
    return all;
}

bool SfsMount::Unmount(const wchar_t* containerPath) {
    if (containerPath == nullptr) {
        return true;
    }
    const auto it = held_.find(SfsUpper(containerPath));
    if (it == held_.end()) {
        return true;
    }
    if (!SfsMountRegistry::Release(it->second.c_str())) {
        return false;
    }
    held_.erase(it);
    return true;
}
