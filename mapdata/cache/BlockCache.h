#pragma once
// The shared, budgeted cache of every open data file of a map: the registry of open
// data files (one object per file name) and the block pool. Shared through an
// interlocked counted pointer; its owner keeps it alive longer than the files it opened.
//
// Lock order: the registry lock before the pool lock.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/cache/IDataFile.h"
#include "mapdata/cache/detail/LruCache.h"

#include <cstdint>
#include <map>
#include <string>

class BlockCache {
public:
    explicit BlockCache(std::uint32_t budgetKB);
    ~BlockCache();
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

    // Closes every registered data file, also those with blocks still held.
    void Clear();
    // Closes the file and drops this reference to it.
    void CloseDataFile(DataFilePtr file);
    void setBudgetKB(std::uint32_t kb);

    LruCache& Pool() { return pool_; }

    // The registry, for the openers of data files; the caller holds RegistryLock().
    CountedCriticalSection& RegistryLock() { return registryLock_; }
    // The registered file of that name (compared case-insensitively), or empty.
    DataFilePtr FindDataFile(const std::wstring& name) const;
    // A newly registered file has no opener yet.
    void RegisterDataFile(const DataFilePtr& file);
    void UnregisterDataFile(const std::wstring& name);
    // Counts one more or one fewer opener of the registered file of that name; DropOpener
    // answers how many remain.
    void AddOpener(const std::wstring& name);
    std::uint32_t DropOpener(const std::wstring& name);
    std::size_t RegisteredFileCount() const { return registry_.size(); }

private:
    struct NameLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };

    struct Registered {
        DataFilePtr file;
        std::uint32_t openers = 0;
    };

    std::map<std::wstring, Registered, NameLess> registry_;
    LruCache pool_;
    CountedCriticalSection registryLock_;
};

using BlockCachePtr = vexo::RefCntPtr<BlockCache, vexo::MTModel>;

// Budgets in kilobytes as bytes; budgets of 4 GB and more stay at the largest 32-bit
// amount instead of wrapping.
std::uint32_t BudgetBytesOfKB(std::uint32_t kb);

// A new cache with the budget; empty when out of memory.
void CreateBlockCache(BlockCachePtr& out, const std::uint32_t& budgetKB);
