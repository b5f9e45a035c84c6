#include "platform/files/detail/ShareRegistry.h"

#include "platform/files/Files.h"

namespace platform {

namespace {

// Whether a handle that holds `share` lets another open with `access`.
bool Permits(DWORD share, DWORD access) {
    if ((access & GENERIC_READ) && !(share & FILE_SHARE_READ))
        return false;
    if ((access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE))
        return false;
    return true;
}

} // namespace

ShareRegistry& ShareRegistry::Instance() {
    static ShareRegistry* registry = new ShareRegistry;
    return *registry;
}

bool ShareRegistry::Allows(const FileIdentity& file, DWORD access, DWORD share) const {
    // Opens without read or write access (attribute queries) neither check nor restrict.
    if (!(access & (GENERIC_READ | GENERIC_WRITE)))
        return true;
    auto it = opens_.find(file);
    if (it == opens_.end())
        return true;
    for (const Open& open : it->second) {
        if (!(open.access & (GENERIC_READ | GENERIC_WRITE)))
            continue;
        if (!Permits(open.share, access) || !Permits(share, open.access))
            return false;
    }
    return true;
}

bool ShareRegistry::AllowsDelete(const FileIdentity& file) const {
    auto it = opens_.find(file);
    if (it == opens_.end())
        return true;
    for (const Open& open : it->second) {
        if (!(open.share & FILE_SHARE_DELETE))
            return false;
    }
    return true;
}

std::uint64_t ShareRegistry::Add(const FileIdentity& file, DWORD access, DWORD share) {
    std::uint64_t token = next_++;
    opens_[file].push_back(Open{token, access, share});
    return token;
}

void ShareRegistry::Remove(const FileIdentity& file, std::uint64_t token) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = opens_.find(file);
    if (it == opens_.end())
        return;
    it->second.remove_if([&](const Open& open) { return open.token == token; });
    if (it->second.empty())
        opens_.erase(it);
}

} // namespace platform
