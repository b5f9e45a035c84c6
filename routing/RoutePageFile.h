#pragma once
// One section of the routing network: a page file of crossing records, with its ".sep"
// companion of crossing positions and its "Index" cell tree. This kind reads pages on demand
// through two page caches; LoadedRoutePageFile holds the whole file in memory instead.
//
// Record lookups are serialised by the file's lock. Records come back as RecordRef, which
// keeps their page in memory while it lives.

#include "framework/core/CountedCriticalSection.h"
#include "framework/geo/GeoRectF.h"
#include "navlib/records/RecordPos.h"
#include "routing/MapLinkAdapter.h"
#include "routing/PageCache.h"
#include "routing/PageIndexTree.h"
#include "routing/RecordRef.h"

#include <cstdint>
#include <memory>
#include <string>

// What the route data loader tells a page file when it opens it, in the loader's order.
struct RoutePageFileParameters {
    std::wstring pageFilePath;
    std::wstring indexFilePath;
    std::uint32_t crossings = 0;
    RecordPos endPosition; // the records of the file lie before it
    GeoRectF bounds{0, 0, 0, 0};
    std::uint32_t pageSize = 0;
    std::uint32_t mode = 0; // route data stream mode; 0 reads
    bool skipIndexA = false;
    bool separated = false; // a ".sep" companion is expected
    bool useSfs = false;    // open through the container layer
    bool additionalStreetAttributes = false;
    bool expand = false; // the pages are stored compact
    bool skipIndexB = false;
    bool reducedTree = false;
};

// One ".sep" entry: the crossing's position and a word the crossing records read.
struct SepEntry {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t word = 0xFFFFFFFF;
};

class RoutePageFile {
public:
    explicit RoutePageFile(MapLinkAdapterPtr adapter = MapLinkAdapterPtr());
    virtual ~RoutePageFile();
    RoutePageFile(const RoutePageFile&) = delete;
    RoutePageFile& operator=(const RoutePageFile&) = delete;

    // False when the page file does not open, or when an expected ".sep" does not open and
    // the map data cannot stand in for it. A missing or damaged "Index" leaves the file
    // without a tree.
    virtual bool Open(const RoutePageFileParameters& parameters);
    // The record at the position, or none when the position lies outside the file's pages
    // or its page cannot be read.
    virtual RecordRef GetRecord(RecordPos position);
    // Splits a budget in kilobytes between the record cache (2/3 with a ".sep" cache) and
    // the ".sep" cache; the caches give back pages down to their new capacities.
    virtual void SetCacheBudget(std::uint32_t kilobytes);
    // The ".sep" entry of the record with this 24-bit number; false when the file is not
    // separated, has no ".sep", or the entry lies beyond the file's crossings.
    virtual bool GetSepEntry(std::uint32_t recordNumber, SepEntry& entry);
    // A ".sep" page pinned between the lookups of one walk over records in file order; the
    // pin goes when the hold moves to another page or ends.
    class SepHold {
    public:
        SepHold() = default;
        ~SepHold() { Release(); }
        SepHold(const SepHold&) = delete;
        SepHold& operator=(const SepHold&) = delete;
        const CachedPage* Page() const { return page_.get(); }

    private:
        friend class RoutePageFile;
        void Release() {
            if (page_) {
                page_->Unpin();
                page_.reset();
            }
        }
        const RoutePageFile* file_ = nullptr;
        std::shared_ptr<CachedPage> page_;
    };
    // The same; the ".sep" page read stays pinned in hold, and a following lookup on that
    // page reads it there, without the lock and the cache (the page stands at the front of
    // the cache already when nothing else read the ".sep" meanwhile).
    virtual bool GetSepEntry(std::uint32_t recordNumber, SepEntry& entry, SepHold& hold);

    // The third word of the record's ".sep" entry, 0xFFFFFFFF without one.
    std::uint32_t SepEntryWord(const RecordRef& record);
    // The record after the one at position, which moves on to it: the next record of the
    // same page, or the first of the next page that holds one. None at the end of the file
    // or at a record that does not fit its page.
    RecordRef NextRecord(RecordPos& position);
    // The same from the record at position, already held in current, which moves on itself:
    // a following record on its page is read there, without a cache lookup and without
    // touching the page's counts. False, current none, at the end.
    bool StepRecord(RecordRef& current, RecordPos& position);
    // Detaches and deletes both caches.
    virtual void Close();
    void SetRetryWait(PageCache::RetryWait wait) { retryWait_ = std::move(wait); }

    // The record's 24-bit number, its link count, its size; 0 for a record that does not fit.
    static std::uint32_t RecordNumber(const RecordRef& record);
    static std::uint32_t LinkCount(const RecordRef& record);
    static std::uint32_t RecordSize(const RecordRef& record) { return record.Size(); }
    // The link count of the header at these bytes (at least 4 of them).
    static std::uint32_t LinkCount(const std::uint8_t* header);
    // The i-th link id of an expanded record; 0xFFFFFFFF beyond its links.
    static std::uint32_t LinkWord(const RecordRef& record, std::uint32_t i);
    // The target position of the i-th link; none beyond its links.
    static RecordPos LinkTarget(const RecordRef& record, std::uint32_t i);
    // The flag word of the i-th link (bits 3-6: its number at the target crossing).
    static std::uint16_t LinkFlags(const RecordRef& record, std::uint32_t i);

    bool IsOpened() const { return opened_; }
    bool IsSeparated() const { return separated_; }
    bool IsSepMissing() const { return sepMissing_; }
    RecordPos EndPosition() const { return endPosition_; }
    const GeoRectF& Bounds() const { return bounds_; }
    std::uint32_t PageSize() const { return pageSize_; }
    std::uint32_t Crossings() const { return crossings_; }
    bool AdditionalStreetAttributes() const { return additionalStreetAttributes_; }
    bool ReducedTree() const { return reducedTree_; }
    // The cell tree; null when none was loaded.
    const PageIndexTree* IndexTree() const { return indexTree_.get(); }
    const MapLinkAdapterPtr& LinkAdapter() const { return linkAdapter_; }
    PageCache* RecordCache() const { return recordCache_.get(); }
    PageCache* SepCache() const { return sepCache_.get(); }

protected:
    // Stores the parameters that both kinds keep.
    void Store(const RoutePageFileParameters& parameters);
    // Opens the ".sep" companion; null when it does not open.
    std::unique_ptr<RouteDataStream> OpenSepStream(const RoutePageFileParameters& parameters);
    // Whether the map data can give crossing positions in place of a missing ".sep".
    bool AdapterAvailable() const;
    void LoadIndexTree(const RoutePageFileParameters& parameters);
    // Entries per ".sep" page.
    std::uint32_t SepEntriesPerPage() const { return pageSize_ / 12; }
    // The ".sep" page and offset of the record's entry; false when GetSepEntry has none.
    bool SepEntryPlace(std::uint32_t recordNumber, std::uint16_t& page,
                       std::uint16_t& offset) const;
    // A ".sep" entry from its 12 bytes.
    static SepEntry DecodeSepEntry(const std::uint8_t* bytes);

    CountedCriticalSection lock_;
    std::uint32_t busy_ = 0;
    std::unique_ptr<RecordPageCache> recordCache_;
    std::unique_ptr<SepPageCache> sepCache_;
    GeoRectF bounds_{0, 0, 0, 0};
    RecordPos endPosition_ = RecordPos::None();
    std::wstring pageFilePath_;
    std::wstring indexFilePath_;
    std::uint32_t crossings_ = 0;
    std::unique_ptr<PageIndexTree> indexTree_;
    std::uint32_t pageSize_ = 0;
    bool separated_ = false;
    bool sepMissing_ = false;
    bool opened_ = false;
    bool additionalStreetAttributes_ = false;
    bool reducedTree_ = false;
    MapLinkAdapterPtr linkAdapter_;
    PageCache::RetryWait retryWait_;
};

// ".sep" companion name: everything from the last "." replaced by ".sep".
std::wstring SepFileName(const std::wstring& pageFilePath);
