#include "mapdata/cache/BlockCache.h"

#include "mapdata/cache/detail/CacheLockGuard.h"
#include "platform/crt/WideText.h"

#include <new>
#include <vector>

std::uint32_t BudgetBytesOfKB(std::uint32_t kb) {
    std::uint64_t bytes = static_cast<std::uint64_t>(kb) * 1024u;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
}

bool BlockCache::NameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

BlockCache::BlockCache(std::uint32_t budgetKB) : pool_(BudgetBytesOfKB(budgetKB)) {}

BlockCache::~BlockCache() {
    Clear();
}

void BlockCache::Clear() {
    CacheLockGuard guard(registryLock_);
    pool_.purge();
    std::vector<DataFilePtr> files;
    files.reserve(registry_.size());
    for (const auto& [name, entry] : registry_)
        files.push_back(entry.file);
    for (DataFilePtr& file : files)
        CloseDataFile(std::move(file));
    registry_.clear();
}

void BlockCache::CloseDataFile(DataFilePtr file) {
    if (file)
        file->Close();
}

void BlockCache::setBudgetKB(std::uint32_t kb) {
    CacheLockGuard guard(registryLock_);
    pool_.setBudget(BudgetBytesOfKB(kb));
}

DataFilePtr BlockCache::FindDataFile(const std::wstring& name) const {
    auto it = registry_.find(name);
    return it != registry_.end() ? it->second.file : DataFilePtr();
}

void BlockCache::RegisterDataFile(const DataFilePtr& file) {
    if (file)
        registry_[file->GetName()] = Registered{file, 0};
}

void BlockCache::AddOpener(const std::wstring& name) {
    auto it = registry_.find(name);
    if (it != registry_.end())
        ++it->second.openers;
}

std::uint32_t BlockCache::DropOpener(const std::wstring& name) {
    auto it = registry_.find(name);
    if (it == registry_.end())
        return 0;
    if (it->second.openers > 0)
        --it->second.openers;
    return it->second.openers;
}

void BlockCache::UnregisterDataFile(const std::wstring& name) {
    registry_.erase(name);
}

void CreateBlockCache(BlockCachePtr& out, const std::uint32_t& budgetKB) {
    auto* cache = new (std::nothrow) BlockCache(budgetKB);
    out = BlockCachePtr(cache);
    if (cache != nullptr && out.IsEmpty())
        delete cache;
}
