#pragma once
// The pages one route search read last: a direct-mapped memo by page number that holds a
// pinned record of each page, so that a record on a page it holds is handed out without the
// page file's lock and cache lookup. Records of files held in memory pass through. The memo
// pins at most kSlots cache pages; Clear gives them back.

#include "navlib/records/RecordPos.h"
#include "routing/RecordRef.h"

#include <array>
#include <cstdint>

class RoutePageFile;

class PageMemo {
public:
    static constexpr std::uint32_t kSlots = 32;

    // The record at the position, as the file's GetRecord answers it.
    RecordRef GetRecord(RoutePageFile& file, RecordPos position);
    // Makes record what GetRecord answers, moving it in place on a page the memo holds.
    void Read(RoutePageFile& file, RecordPos position, RecordRef& record);
    // The bytes of that record up to the end of its page, valid until the memo is next used
    // or cleared; null where GetRecord answers no record.
    const std::uint8_t* Bytes(RoutePageFile& file, RecordPos position, std::uint32_t& available);
    void Clear();

private:
    struct Slot {
        const RoutePageFile* file = nullptr;
        RecordRef record; // a record of the page, pinning it
    };

    // The slot holding the position's page, or null.
    const Slot* Find(const RoutePageFile& file, RecordPos position) const;
    // Keeps the record's page in its slot, when it has a page.
    void Keep(const RoutePageFile& file, const RecordRef& record);

    std::array<Slot, kSlots> slots_;
    // The record Bytes read last from a page it does not hold.
    RecordRef passed_;
};
