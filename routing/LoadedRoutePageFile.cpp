/*
 * Open reads the page file into one buffer, expands compact pages in place and then loads the
 * ".sep" into a second buffer. GetRecord and GetSepEntry afterwards only compute an offset and
 * check it against the buffer's size, so a buffer emptied by a failed load makes them answer with
 * nothing. Close, which Open calls first, empties both buffers that the lookups address.
 */
#include "routing/LoadedRoutePageFile.h"

#include "framework/storage/LittleEndian.h"
#include "routing/detail/PageExpansion.h"
#include "routing/detail/RouteRecordFormat.h"

#include <new>

using namespace RouteRecordFormat;

namespace {

constexpr std::uint32_t kMinPageSize = 16;
constexpr std::uint32_t kMaxPageSize = 65536;

// Reads size bytes into a fresh buffer; false when memory or the read falls short. A file
// shorter than size fails before anything is allocated.
bool ReadWhole(RouteDataStream& stream, std::uint64_t size, std::vector<std::uint8_t>& out) {
    // Sizes arrive as 64 bits while the stream counts in 32; this limit keeps the casts below
    // exact.
    if (size > 0x7FFFFFFFu) {
        return false;
    }
    stream.Seek(0, RouteDataStream::kOriginEnd);
    const std::uint32_t fileSize = stream.Tell();
    stream.Seek(0, RouteDataStream::kOriginBegin);
    if (fileSize < size) {
        return false;
    }
    try {
        out.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return stream.Read(out.data(), static_cast<std::uint32_t>(size));
}

} // namespace

LoadedRoutePageFile::LoadedRoutePageFile(MapLinkAdapterPtr adapter)
    : RoutePageFile(std::move(adapter)) {}

bool LoadedRoutePageFile::Open(const RoutePageFileParameters& p) {
    Close();
    Store(p);
    if (p.pageSize < kMinPageSize || p.pageSize > kMaxPageSize || p.endPosition.IsNone()) {
        return false;
    }
    std::unique_ptr<RouteDataStream> stream =
        CreateRouteDataStream(p.pageFilePath.c_str(), p.mode, p.useSfs);
    if (!stream || !stream->IsOpen()) {
        return false;
    }
    // The end position names the last page, not a count: last page 2 with pages of 4096 bytes
    // reads 3 * 4096 = 12288 bytes.
    const std::uint32_t pageCount = static_cast<std::uint32_t>(p.endPosition.page) + 1;
    bool ok = ReadWhole(*stream, static_cast<std::uint64_t>(pageCount) * p.pageSize, pages_);
    stream.reset();
    if (ok && p.expand) {
        for (std::uint32_t i = 0; i < pageCount && ok; ++i) {
            ok = ExpandPage(pages_.data() + static_cast<std::size_t>(i) * p.pageSize,
                            i * p.pageSize, p.pageSize);
        }
    }
    if (!ok) {
        // Whatever was read stays unused: lookups see an empty file.
        pages_.clear();
    }
    if (p.separated) {
        if (std::unique_ptr<RouteDataStream> sep = OpenSepStream(p)) {
            const std::uint32_t perPage = SepEntriesPerPage();
            // Only the used part of the last page is required. With 100 entries per page, 250
            // crossings need two whole pages plus 50 entries.
            const std::uint64_t inUse =
                static_cast<std::uint64_t>(p.crossings / perPage) * p.pageSize +
                static_cast<std::uint64_t>(p.crossings % perPage) * kSepEntrySize;
            if (!ReadWhole(*sep, inUse, sep_)) {
                sep_.clear();
                ok = false;
            }
        } else if (!AdapterAvailable()) {
            return false;
        } else {
            // With the adapter available a missing ".sep" does not fail the opening; GetSepEntry
            // then answers false for every number.
            sepMissing_ = true;
        }
    }
    LoadIndexTree(p);
    // A failed page or ".sep" read also gets here, with its buffer emptied; the result tells the
    // caller about it.
    opened_ = true;
    return ok;
}

void LoadedRoutePageFile::Close() {
    RoutePageFile::Close();
    pages_.clear();
    sep_.clear();
}

RecordRef LoadedRoutePageFile::GetRecord(RecordPos position) {
    // Only the header is checked to fit within the page. The record's full size is not tested
    // here.
    if (position.IsNone() || position.page > endPosition_.page ||
        position.offset + kHeaderSize > pageSize_) {
        return RecordRef();
    }
    const std::uint64_t start =
        static_cast<std::uint64_t>(position.page) * pageSize_ + position.offset;
    if (start + kHeaderSize > pages_.size()) {
        return RecordRef();
    }
    // The second argument is the room left in the page, so a reader can tell whether the whole
    // record fits: offset 4000 in a page of 4096 leaves 96 bytes.
    return RecordRef(pages_.data() + start, pageSize_ - position.offset);
}

void LoadedRoutePageFile::SetCacheBudget(std::uint32_t) {}

bool LoadedRoutePageFile::GetSepEntry(std::uint32_t recordNumber, SepEntry& entry) {
    if (!separated_ || sepMissing_ || recordNumber >= crossings_) {
        return false;
    }
    const std::uint32_t perPage = SepEntriesPerPage();
    // Entries do not straddle pages: with 100 per page, number 250 is entry 50 of page 2, counted
    // from 0.
    const std::uint64_t start = static_cast<std::uint64_t>(recordNumber / perPage) * pageSize_ +
                                recordNumber % perPage * kSepEntrySize;
    if (start + kSepEntrySize > sep_.size()) {
        return false;
    }
    entry = DecodeSepEntry(sep_.data() + start);
    return true;
}

bool LoadedRoutePageFile::GetSepEntry(std::uint32_t recordNumber, SepEntry& entry, SepHold&) {
    // The qualified name calls this class's own lookup without virtual dispatch; the hold is left
    // untouched.
    return LoadedRoutePageFile::GetSepEntry(recordNumber, entry);
}
