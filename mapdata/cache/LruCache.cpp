#include "mapdata/cache/detail/LruCache.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/IDataFile.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/cache/detail/CacheLockGuard.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"

#include <new>

namespace {

// A block that does not load is retried after each purge of the unheld blocks, which
// may give memory back; after that the reader gets no block (a missing page) and the
// failure is in the thread's error record.
constexpr int kLoadAttempts = 3;

} // namespace

LruCache::LruCache(std::uint32_t budgetBytes) : budget_(budgetBytes) {
    mostRecent_.older = &leastRecent_;
    mostRecent_.newer = nullptr;
    leastRecent_.newer = &mostRecent_;
    leastRecent_.older = nullptr;
}

LruCache::~LruCache() {
    // Files (and blocks that readers still hold) outlive the pool; no file may call back.
    for (IDataFile* file : files_)
        file->pool_ = nullptr;
    for (auto& [key, entry] : index_)
        key.file->pool_ = nullptr;
    while (!index_.empty())
        Evict(index_.begin());
}

void LruCache::setBudget(std::uint32_t bytes) {
    CacheLockGuard guard(lock_);
    budget_ = bytes;
    shrinkToBudget();
}

std::uint32_t LruCache::getBudget() {
    CacheLockGuard guard(lock_);
    return budget_;
}

std::uint32_t LruCache::getUsed() {
    CacheLockGuard guard(lock_);
    return used_;
}

std::uint32_t LruCache::BlockCount() {
    CacheLockGuard guard(lock_);
    return static_cast<std::uint32_t>(index_.size());
}

void LruCache::Unlink(Entry& entry) {
    entry.newer->older = entry.older;
    entry.older->newer = entry.newer;
    entry.newer = nullptr;
    entry.older = nullptr;
}

void LruCache::LinkMostRecent(Entry& entry) {
    entry.older = mostRecent_.older;
    entry.newer = &mostRecent_;
    mostRecent_.older->newer = &entry;
    mostRecent_.older = &entry;
}

void LruCache::Evict(Index::iterator it) {
    Entry& entry = it->second;
    if (entry.newer != nullptr)
        Unlink(entry);
    used_ -= entry.cost;
    CacheBlockPtr handle = std::move(entry.handle);
    index_.erase(it);
    handle.release(); // the last release gives the block back to its file
}

bool LruCache::shrinkToBudget() {
    while (used_ > budget_) {
        Entry* victim = nullptr;
        for (Entry* e = leastRecent_.newer; e != &mostRecent_; e = e->newer) {
            if (e->handle.IsEmpty() || e->handle.useCount() < 2) {
                victim = e;
                break;
            }
        }
        if (victim == nullptr)
            break;
        Evict(index_.find(victim->key));
    }
    return used_ <= budget_;
}

bool LruCache::purge() {
    CacheLockGuard guard(lock_);
    std::uint32_t budget = budget_;
    budget_ = 0;
    shrinkToBudget();
    budget_ = budget;
    return index_.empty();
}

bool LruCache::MakeHandle(CacheBlockPtr& handle, IDataFile* file, std::uint32_t index) {
    std::uint8_t* data = file->LoadBlock(index);
    if (data == nullptr)
        return false;
    auto* block = new (std::nothrow) CacheBlockHandle(data, file, index);
    if (block == nullptr) {
        file->ReleaseBlock(data, index);
        return false;
    }
    handle = CacheBlockPtr(block);
    if (handle.IsEmpty()) {
        delete block; // gives the block back
        return false;
    }
    return true;
}

void LruCache::GetBlock(CacheBlockPtr& out, IDataFile* file, std::uint32_t index) {
    CacheLockGuard guard(lock_);
    const Key key{file, index};
    Entry* last = mostRecent_.older;
    if (last != &leastRecent_ && last->key == key) {
        out = last->handle;
        return;
    }
    auto it = index_.find(key);
    if (it != index_.end()) {
        Unlink(it->second);
    } else {
        CacheBlockPtr handle;
        bool loaded = false;
        for (int attempt = 0; attempt < kLoadAttempts && !loaded; ++attempt) {
            if (attempt > 0) {
                OutputDebugStringW(L"NO_MEMORY_IN_CACHE");
                purge();
            }
            loaded = MakeHandle(handle, file, index);
        }
        if (!loaded) {
            MapDatasetError::Report(MapDatasetError::kBlockNotLoaded, ErrorSeverity::Error,
                                    file->GetName().c_str(), index);
            out.release();
            return;
        }
        it = index_
                 .emplace(key, Entry{key, std::move(handle), file->GetBlockCostAt(index), nullptr,
                                     nullptr})
                 .first;
        used_ += it->second.cost;
        if (used_ > budget_)
            shrinkToBudget(); // the new entry is not linked yet, so it stays
    }
    LinkMostRecent(it->second);
    out = it->second.handle;
}

bool LruCache::RemoveBlocksOfFile(const std::wstring& name) {
    CacheLockGuard guard(lock_);
    bool noneHeld = true;
    for (auto it = index_.begin(); it != index_.end();) {
        auto next = std::next(it);
        if (_wcsicmp(it->first.file->GetName().c_str(), name.c_str()) == 0) {
            if (!it->second.handle.IsEmpty() && it->second.handle.useCount() >= 2)
                noneHeld = false;
            Evict(it);
        }
        it = next;
    }
    return noneHeld;
}

void LruCache::AttachFile(IDataFile* file) {
    CacheLockGuard guard(lock_);
    files_.insert(file);
}

void LruCache::DetachFile(IDataFile* file) {
    CacheLockGuard guard(lock_);
    files_.erase(file);
    DropBlocksOf(file);
}

void LruCache::DropBlocksOf(IDataFile* file) {
    CacheLockGuard guard(lock_);
    auto it = index_.lower_bound(Key{file, 0});
    while (it != index_.end() && it->first.file == file) {
        auto next = std::next(it);
        Evict(it);
        it = next;
    }
}
