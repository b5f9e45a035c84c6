#pragma once
// The block pool of a block cache: loaded blocks of its data files in recency order,
// with a budget in bytes. Trimming evicts the least recently used blocks that nobody
// but the pool holds; a held block is never evicted, so the budget is a target.

#include "framework/core/CountedCriticalSection.h"
#include "mapdata/cache/CacheBlockHandle.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class IDataFile;

class LruCache {
public:
    explicit LruCache(std::uint32_t budgetBytes);
    ~LruCache();
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    void setBudget(std::uint32_t bytes);
    std::uint32_t getBudget();
    std::uint32_t getUsed();

    // The trim; the caller holds the pool lock. True when used fits the budget.
    bool shrinkToBudget();
    // Evicts everything that nobody holds; true when the pool is then empty.
    bool purge();

    // The block {file, index}: the cached one, or newly loaded through the file.
    // Empty when the block cannot be loaded even after unheld blocks were evicted.
    void GetBlock(CacheBlockPtr& out, IDataFile* file, std::uint32_t index);

    // Removes every block of the files of that name (compared case-insensitively);
    // answers whether none of them was held by anybody else.
    bool RemoveBlocksOfFile(const std::wstring& name);

    // A data file made on this pool; the pool tells it when the pool goes away.
    void AttachFile(IDataFile* file);
    // Removes the blocks of one file, held or not, and forgets the file (it is going
    // away).
    void DetachFile(IDataFile* file);
    // Removes the blocks of one file, held or not; holders keep theirs until they let go.
    void DropBlocksOf(IDataFile* file);

    std::uint32_t BlockCount();

    CountedCriticalSection& Lock() { return lock_; }

private:
    struct Key {
        IDataFile* file;
        std::uint32_t index;
        bool operator<(const Key& other) const {
            if (file != other.file)
                return std::less<IDataFile*>()(file, other.file);
            return index < other.index;
        }
        bool operator==(const Key& other) const {
            return file == other.file && index == other.index;
        }
    };
    struct Entry {
        Key key;
        CacheBlockPtr handle;
        std::uint32_t cost;
        Entry* newer; // toward the most recent end
        Entry* older; // toward the least recent end
    };
    using Index = std::map<Key, Entry>;

    void Unlink(Entry& entry);
    void LinkMostRecent(Entry& entry);
    // Removes the entry from the list and the index and releases the pool's reference.
    void Evict(Index::iterator it);
    bool MakeHandle(CacheBlockPtr& handle, IDataFile* file, std::uint32_t index);

    Index index_;
    std::set<IDataFile*> files_; // every file attached to the pool
    Entry mostRecent_;           // sentinel: mostRecent_.older is the most recent entry
    Entry leastRecent_;          // sentinel: leastRecent_.newer is the least recent entry
    std::uint32_t budget_;
    std::uint32_t used_ = 0;
    CountedCriticalSection lock_;
};
