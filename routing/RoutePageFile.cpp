#include "routing/RoutePageFile.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/storage/LittleEndian.h"
#include "routing/MemoryRouteDataStream.h"
#include "routing/detail/RouteRecordFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace RouteRecordFormat;

namespace {

// Offsets within a page are 16-bit; ".sep" pages must hold at least one entry.
constexpr std::uint32_t kMinPageSize = 16;
constexpr std::uint32_t kMaxPageSize = 65536;

std::uint16_t PageCapacity(std::uint32_t kilobytes, std::uint32_t pageSize) {
    const std::uint64_t pages = static_cast<std::uint64_t>(kilobytes) * 1024 / pageSize;
    return static_cast<std::uint16_t>(std::clamp<std::uint64_t>(pages, 1, 0xFFFF));
}

} // namespace

std::wstring SepFileName(const std::wstring& pageFilePath) {
    const std::size_t dot = pageFilePath.rfind(L'.');
    return (dot == std::wstring::npos ? pageFilePath : pageFilePath.substr(0, dot)) + L".sep";
}

RoutePageFile::RoutePageFile(MapLinkAdapterPtr adapter) : linkAdapter_(std::move(adapter)) {}

RoutePageFile::~RoutePageFile() {
    RoutePageFile::Close();
}

void RoutePageFile::Store(const RoutePageFileParameters& p) {
    pageFilePath_ = p.pageFilePath;
    indexFilePath_ = p.indexFilePath;
    crossings_ = p.crossings;
    endPosition_ = p.endPosition;
    bounds_ = p.bounds;
    pageSize_ = p.pageSize;
    separated_ = p.separated;
    sepMissing_ = false;
    additionalStreetAttributes_ = p.additionalStreetAttributes;
    reducedTree_ = p.reducedTree;
}

bool RoutePageFile::AdapterAvailable() const {
    return linkAdapter_ && linkAdapter_->IsAvailable();
}

std::unique_ptr<RouteDataStream> RoutePageFile::OpenSepStream(const RoutePageFileParameters& p) {
    std::unique_ptr<RouteDataStream> stream =
        CreateRouteDataStream(SepFileName(p.pageFilePath).c_str(), p.mode, p.useSfs);
    if (stream && !stream->IsOpen()) {
        stream.reset();
    }
    return stream;
}

void RoutePageFile::LoadIndexTree(const RoutePageFileParameters& p) {
    indexTree_.reset();
    if (p.skipIndexA || p.skipIndexB || p.indexFilePath.empty()) {
        return;
    }
    MemoryRouteDataStream stream;
    if (!OpenRouteDataStream(stream, p.indexFilePath.c_str(), 0)) {
        return;
    }
    std::unique_ptr<PageIndexTree> tree(new (std::nothrow) PageIndexTree);
    if (tree && tree->Load(stream)) {
        indexTree_ = std::move(tree);
    }
    stream.Close();
}

bool RoutePageFile::Open(const RoutePageFileParameters& p) {
    Close();
    Store(p);
    if (p.pageSize < kMinPageSize || p.pageSize > kMaxPageSize) {
        return false;
    }
    std::unique_ptr<RouteDataStream> stream =
        CreateRouteDataStream(p.pageFilePath.c_str(), p.mode, p.useSfs);
    if (!stream || !stream->IsOpen()) {
        return false;
    }
    CriticalSectionGuard guard(lock_);
    recordCache_.reset(new (std::nothrow) RecordPageCache(p.pageSize, p.expand, p.mode == 0));
    if (!recordCache_) {
        return false;
    }
    recordCache_->SetRetryWait(retryWait_);
    recordCache_->Attach(std::move(stream));
    if (p.separated) {
        if (std::unique_ptr<RouteDataStream> sep = OpenSepStream(p)) {
            sepCache_.reset(new (std::nothrow) SepPageCache(p.pageSize, false, p.mode == 0));
            if (!sepCache_) {
                return false;
            }
            sepCache_->SetRetryWait(retryWait_);
            sepCache_->Attach(std::move(sep));
        } else if (!AdapterAvailable()) {
            return false;
        } else {
            sepMissing_ = true;
        }
    }
    LoadIndexTree(p);
    opened_ = true;
    return true;
}

void RoutePageFile::Close() {
    CriticalSectionGuard guard(lock_);
    recordCache_.reset();
    sepCache_.reset();
    pageFilePath_.clear();
    opened_ = false;
}

RecordRef RoutePageFile::GetRecord(RecordPos position) {
    if (position.IsNone() || position.page > endPosition_.page ||
        position.offset + kHeaderSize > pageSize_) {
        return RecordRef();
    }
    CriticalSectionGuard guard(lock_);
    if (!recordCache_) {
        return RecordRef();
    }
    ++busy_;
    std::shared_ptr<CachedPage> page = recordCache_->GetPage(position.page);
    --busy_;
    // The reference pins the page before the lock is left, so no other lookup can recycle it.
    return page ? RecordRef(std::move(page), position.offset) : RecordRef();
}

void RoutePageFile::SetCacheBudget(std::uint32_t kilobytes) {
    CriticalSectionGuard guard(lock_);
    if (!recordCache_) {
        return;
    }
    const std::uint32_t share = sepCache_ ? kilobytes * 2 / 3 : kilobytes;
    recordCache_->SetCapacityEvicting(kilobytes == 0 ? 0 : PageCapacity(share, pageSize_));
    if (sepCache_) {
        sepCache_->SetCapacityEvicting(kilobytes == 0 ? 0
                                                      : PageCapacity(kilobytes - share, pageSize_));
    }
}

bool RoutePageFile::SepEntryPlace(std::uint32_t recordNumber, std::uint16_t& page,
                                  std::uint16_t& offset) const {
    if (!separated_ || sepMissing_ || recordNumber >= crossings_) {
        return false;
    }
    const std::uint32_t perPage = SepEntriesPerPage();
    const std::uint32_t pageNumber = recordNumber / perPage;
    if (pageNumber > 0xFFFF) {
        return false;
    }
    page = static_cast<std::uint16_t>(pageNumber);
    offset = static_cast<std::uint16_t>(recordNumber % perPage * kSepEntrySize);
    return true;
}

SepEntry RoutePageFile::DecodeSepEntry(const std::uint8_t* bytes) {
    return SepEntry{ReadLeFloat(bytes), ReadLeFloat(bytes + 4), ReadLe32(bytes + 8)};
}

bool RoutePageFile::GetSepEntry(std::uint32_t recordNumber, SepEntry& entry) {
    std::uint16_t pageNumber = 0;
    std::uint16_t offset = 0;
    if (!SepEntryPlace(recordNumber, pageNumber, offset)) {
        return false;
    }
    CriticalSectionGuard guard(lock_);
    if (!sepCache_) {
        return false;
    }
    std::shared_ptr<CachedPage> page = sepCache_->GetPage(pageNumber);
    if (!page) {
        return false;
    }
    entry = DecodeSepEntry(page->GetAt(offset));
    return true;
}

bool RoutePageFile::GetSepEntry(std::uint32_t recordNumber, SepEntry& entry, SepHold& hold) {
    std::uint16_t pageNumber = 0;
    std::uint16_t offset = 0;
    if (!SepEntryPlace(recordNumber, pageNumber, offset)) {
        return false;
    }
    if (hold.file_ != this || !hold.page_ || hold.page_->Number() != pageNumber) {
        // The page held before goes back first, as after a lookup without a hold.
        hold.Release();
        hold.file_ = this;
        CriticalSectionGuard guard(lock_);
        if (!sepCache_) {
            return false;
        }
        hold.page_ = sepCache_->GetPage(pageNumber);
        if (!hold.page_) {
            return false;
        }
        // Pinned before the lock is left, so that no other lookup can recycle it.
        hold.page_->Pin();
    }
    entry = DecodeSepEntry(hold.page_->GetAt(offset));
    return true;
}

std::uint32_t RoutePageFile::SepEntryWord(const RecordRef& record) {
    SepEntry entry;
    if (!record || !GetSepEntry(RecordNumber(record), entry)) {
        return 0xFFFFFFFF;
    }
    return entry.word;
}

RecordRef RoutePageFile::NextRecord(RecordPos& position) {
    RecordRef record = GetRecord(position);
    StepRecord(record, position);
    return record;
}

bool RoutePageFile::StepRecord(RecordRef& current, RecordPos& position) {
    const std::uint32_t size = RecordSize(current);
    if (size == 0) {
        position = endPosition_;
        current = RecordRef();
        return false;
    }
    std::uint32_t page = position.page;
    std::uint32_t offset = position.offset + size;
    if (offset + kPageTail >= pageSize_ || LinkCount(current.Data() + size) == 0) {
        ++page;
        offset = 0;
    }
    // Pages whose first header has no links hold no records.
    while (page <= endPosition_.page) {
        const RecordPos next{static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(offset)};
        if (!next.IsBefore(endPosition_)) {
            break;
        }
        if (current.PageNumber() == next.page) {
            if (!current.MoveOnSamePage(next.page, next.offset, kHeaderSize)) {
                break;
            }
        } else {
            current = GetRecord(next);
            if (!current) {
                break;
            }
        }
        if (LinkCount(current) != 0) {
            // A record that does not fit its page ends the walk: what follows cannot be
            // framed.
            if (RecordSize(current) == 0) {
                break;
            }
            position = next;
            return true;
        }
        ++page;
        offset = 0;
    }
    position = endPosition_;
    current = RecordRef();
    return false;
}

std::uint32_t RoutePageFile::RecordNumber(const RecordRef& record) {
    return record && record.Available() >= kHeaderSize ? ReadLe32(record.Data()) & kNumberMask : 0;
}

std::uint32_t RoutePageFile::LinkCount(const RecordRef& record) {
    return record && record.Available() >= kHeaderSize ? LinkCount(record.Data()) : 0;
}

std::uint32_t RoutePageFile::LinkCount(const std::uint8_t* header) {
    return RouteRecordFormat::LinkCount(ReadLe32(header));
}

std::uint32_t RoutePageFile::LinkWord(const RecordRef& record, std::uint32_t i) {
    const std::uint32_t size = RecordSize(record);
    const std::uint32_t links = LinkCount(record);
    if (size == 0 || i >= links) {
        return 0xFFFFFFFF;
    }
    return ReadLe32(record.Data() + size - (links - i) * kLinkIdSize);
}

RecordPos RoutePageFile::LinkTarget(const RecordRef& record, std::uint32_t i) {
    if (RecordSize(record) == 0 || i >= LinkCount(record)) {
        return RecordPos::None();
    }
    const std::uint8_t* link = record.Data() + kHeaderSize + i * kLinkSize;
    return RecordPos{ReadLe16(link), ReadLe16(link + 2)};
}

std::uint16_t RoutePageFile::LinkFlags(const RecordRef& record, std::uint32_t i) {
    if (RecordSize(record) == 0 || i >= LinkCount(record)) {
        return 0;
    }
    return ReadLe16(record.Data() + kHeaderSize + i * kLinkSize + 6);
}
