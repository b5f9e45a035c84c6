#pragma once
// The RIDL file pair of one map level: "<base>.rid", a paged R-tree of rectangles over
// pages of object entries, and "<base>.dat", the packed coordinates. Answers which
// objects lie in a rectangle (a cursor over the selected entry pages) and decodes single
// objects by id. Coordinates are handed out in micro-degrees.
//
// Several threads may share one pair: raw reads, the page cache and the block cache each
// run under their own lock (a cache lock before the raw-read lock). Everything read from
// the files is bounded by the page or block it came from. Failures are reported as
// module 11 in the thread's error record.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/database/RidlObject.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class RidlObjectCursor;
using RidlObjectCursorPtr = vexo::RefCntPtr<RidlObjectCursor, vexo::STModel>;

// The counted link that the cursors of a pair share with it: the pair counts a new
// generation at every open and close (and so before it goes away), so that a cursor made
// before answers nothing instead of reading another level's files or freed buffers. The
// pair changes it under the map-data lock.
struct RidlPairLink {
    std::atomic<std::uint32_t> generation{0};
};
using RidlPairLinkPtr = vexo::RefCntPtr<RidlPairLink, vexo::MTModel>;

class RidlFilePair {
public:
    RidlFilePair();
    ~RidlFilePair();
    RidlFilePair(const RidlFilePair&) = delete;
    RidlFilePair& operator=(const RidlFilePair&) = delete;

    // Opens basePath + ".rid" and ".dat" with caches of pageCache pages and blockCache
    // blocks. A failed open leaves the pair closed, with nothing held.
    bool Open(const wchar_t* basePath, std::uint32_t pageCache, std::uint32_t blockCache);
    // Closes the files; cursors made before fail cleanly from now on. Takes the map-data
    // lock, so that no cursor reads while the pair closes.
    void Close();
    bool IsOpen() const { return open_; }

    // Every object of the entry pages whose node rectangles meet the rectangle (touching
    // counts); the objects' own rectangles are not tested. Null when the pair is closed
    // or the tree cannot be read.
    RidlObjectCursorPtr CreateObjectCursor(const GeoRect& microDegrees);
    // A copy of the decoded object; an empty object with id 0xFFFFFFFF on failure.
    RidlObject ReadObject(std::uint32_t id);

    const GeoRect& GetMapBounds() const { return bounds_; }
    std::uint32_t GetSignMode() const { return signMode_; }
    std::uint32_t GetContentKind() const { return contentKind_; }
    std::uint32_t GetPageSize() const { return pageSize_; }
    std::uint32_t GetLastEntryPage() const { return lastEntryPage_; }
    std::uint32_t GetRootPage() const { return root_; }

private:
    friend class RidlObjectCursor;

    struct Cache {
        struct Slot {
            std::uint32_t number; // 0xFFFFFFFF: holds nothing
            std::uint32_t valid;  // bytes read into the slot
            std::uint8_t* data;
        };
        std::unique_ptr<std::uint8_t[]> buffer;
        std::vector<Slot> lru; // most recent first
        std::uint32_t unit = 0;
        bool Allocate(std::uint32_t slots, std::uint32_t unitSize);
        void Free();
    };

    // Reads unit n of a file into out (unit bytes; the part beyond the end of the file
    // is zero). Answers the bytes read; 0 is a failure (error 9).
    std::uint32_t RawRead(HANDLE file, std::uint32_t n, std::uint32_t unit, std::uint8_t* out);
    // A copy of ".rid" page n / ".dat" block n through its cache; false after reporting.
    bool FetchPage(std::uint32_t n, std::uint8_t* out);
    bool FetchBlock(std::uint32_t n, std::uint8_t* out, std::uint32_t& valid);
    bool Fetch(Cache& cache, CountedCriticalSection& lock, HANDLE file, std::uint32_t n,
               std::uint8_t* out, std::uint32_t& valid);
    // Entries an entry page or node page states, bounded by what the page can hold.
    std::uint32_t EntryCount(const std::uint8_t* page) const;
    std::uint32_t NodeCount(const std::uint8_t* page) const;
    bool FindLastEntryPage();
    bool ReadMapBounds();
    void NewGeneration();

    CountedCriticalSection rawLock_;
    CountedCriticalSection pageLock_;
    CountedCriticalSection blockLock_;
    HANDLE rid_ = INVALID_HANDLE_VALUE;
    HANDLE dat_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<std::uint8_t[]> page_; // one page, used while opening
    Cache pages_;
    Cache blocks_;
    std::uint32_t root_ = 0;
    bool open_ = false;
    GeoRect bounds_{0, 0, 0, 0};
    std::uint32_t pageSize_ = 0;
    std::uint32_t lastEntryPage_ = 0;
    std::uint32_t contentKind_ = 0;
    std::uint32_t signMode_ = 0;
    RidlPairLinkPtr link_;
};
