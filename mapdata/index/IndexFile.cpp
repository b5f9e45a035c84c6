#include "mapdata/index/IndexFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataPageRef.h"
#include "mapdata/index/CollatingComparator.h"
#include "mapdata/index/ComparatorSets.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/KeyComparator.h"
#include "mapdata/index/ScrambleBuffer.h"
#include "mapdata/index/TableStream.h"
#include "mapdata/index/detail/BlockDescrambler.h"
#include "mapdata/index/detail/IndexTableFiles.h"
#include "mapdata/index/detail/MakeCounted.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The folding comparator's stop answer means the key sorts before the record; searches
// that order by the answer take it as such (so does the page key table's search).
bool SortsAfter(int c) {
    return c > 0 && c != kCompareStopScan;
}

} // namespace

IndexFile::IndexFile() {
    CreateBlockCache(cache_, 0);
}

IndexFile::IndexFile(const BlockCachePtr& cache) : cache_(cache) {
    if (cache_.IsEmpty())
        CreateBlockCache(cache_, 0);
}

IndexFile::~IndexFile() {
    Close();
}

void IndexFile::Close() {
    // This opener's hold on the data file goes back to the cache: the last opener of the
    // file lets the registry drop it, so that nothing keeps it (and the container it lies
    // in) open, while other tables open on the same file keep reading it.
    if (!dataFile_.IsEmpty() && !cache_.IsEmpty())
        CloseDataFileOpener(*cache_, dataFile_);
    keyFields_.release();
    folding_.release();
    collating_.release();
    nameMatch_.release();
    pageKeys_.Clear();
    dataFile_.release();
    recordSize_ = pageSize_ = recordCount_ = recordsPerPage_ = pageCount_ = 0;
    scrambled_ = false;
}

bool IndexFile::Open(const wchar_t* path) {
    return OpenFile(path, false);
}

bool IndexFile::OpenWith(const wchar_t* path, DataFileOpener opener) {
    return OpenFile(path, false, opener);
}

bool IndexFile::OpenInContainer(const wchar_t* path) {
    return OpenFile(path, true);
}

bool IndexFile::ReadHeader(TableStream& stream) {
    std::uint8_t header[IndexFormat::kHeaderSize];
    std::uint32_t read = stream.Read(header, sizeof header);
    IndexHeader h;
    std::uint32_t error = ParseIndexHeader(header, read, h);
    if (error != 0)
        return IndexError::Report(error, ErrorSeverity::Error);

    recordSize_ = h.recordSize;
    pageSize_ = h.pageSize;
    recordCount_ = h.recordCount;
    recordsPerPage_ = h.RecordsPerPage();
    pageCount_ = h.PageCount();
    scrambled_ = h.scrambled;

    KeyFieldList fields;
    if (!fields.Build(h.fieldTypes.data(), static_cast<std::uint32_t>(h.fieldTypes.size()),
                      h.keyCount))
        return IndexError::Report(IndexError::kBadHeader, ErrorSeverity::Error);
    folding_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Folding, kIndexFileCollationColumn));
    collating_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Collating, kIndexFileCollationColumn));
    nameMatch_ = MakeCounted(ComparatorList::NameMatch(fields));
    keyFields_ = MakeCounted(std::move(fields));
    if (keyFields_.IsEmpty() || folding_.IsEmpty() || collating_.IsEmpty() || nameMatch_.IsEmpty())
        return IndexError::Report(IndexError::kNoMemory, ErrorSeverity::Error);

    if (recordCount_ == 0)
        return true;

    if (!IndexTableFiles::ReadPageKeys(stream, pageSize_, pageCount_, h.pageKeySize, scrambled_,
                                       pageKeys_))
        return false;
    IndexTableFiles::FitBudget(*cache_, pageSize_);
    return true;
}

bool IndexFile::OpenFile(const wchar_t* path, bool inContainer, DataFileOpener opener) {
    Close();
    if (path == nullptr || path[0] == 0)
        return IndexError::Report(IndexError::kNoPath, ErrorSeverity::Error);
    if (cache_.IsEmpty())
        return IndexError::Report(IndexError::kNoDataFile, ErrorSeverity::Warning);
    {
        TableStream stream;
        if (!stream.Open(path, inContainer))
            return IndexError::Report(IndexError::kBadHeader,
                                      ErrorSeverity::Error); // no header bytes to read
        if (!ReadHeader(stream))
            return false;
    }
    DataFilePtr file;
    if (opener != nullptr) {
        opener(*cache_, file, path, IndexTableFiles::kCreationOpenExisting,
               IndexTableFiles::kAccessRead, IndexTableFiles::kShareRead, pageSize_);
        if (file.IsEmpty())
            return IndexError::Report(IndexError::kNoDataFile, ErrorSeverity::Warning);
        file->SetBlockCount(pageCount_ + 1);
    } else if (!IndexTableFiles::OpenDataFile(*cache_, file, path, inContainer, pageSize_,
                                              pageCount_)) {
        return false;
    }
    if (scrambled_) {
        auto* descrambler = new (std::nothrow) BlockDescrambler(pageSize_);
        BlockTransformPtr transform(descrambler);
        if (transform.IsEmpty()) {
            delete descrambler;
            CloseDataFileOpener(*cache_, file);
            return IndexError::Report(IndexError::kNoMemory, ErrorSeverity::Error);
        }
        file->SetTransform(transform);
    }
    dataFile_ = file;
    return true;
}

bool IndexFile::HasKeyTypes(const std::uint16_t* types, std::uint32_t n) const {
    if (!IsOpen() || keyFields_.IsEmpty() || keyFields_->FieldCount() != n)
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (keyFields_->Fields()[i].type != types[i])
            return false;
    return true;
}

std::uint32_t IndexFile::RecordsInPage(std::uint32_t page) const {
    if (page == 0 || page > pageCount_)
        return 0;
    if (page < pageCount_)
        return recordsPerPage_;
    return (recordCount_ - 1) % recordsPerPage_ + 1;
}

RecordIterator IndexFile::IteratorOn(std::uint32_t n, const ComparatorListPtr& list,
                                     DataPageRef&& page) const {
    return RecordIterator(std::move(page), 1, recordSize_, recordsPerPage_, n, recordCount_ - 1,
                          list);
}

RecordIterator IndexFile::IteratorOn(std::uint32_t n, const ComparatorListPtr& list) const {
    return IteratorOn(n, list, DataPageRef(dataFile_));
}

RecordIterator IndexFile::IteratorAt(std::uint32_t n) const {
    if (!IsOpen() || n >= recordCount_)
        return RecordIterator();
    return IteratorOn(n, ComparatorListPtr());
}

namespace {

// The key's comparison with a record through the comparator list.
struct ListComparison {
    const ComparatorList& list;
    const std::uint8_t* key;
    std::uint32_t length;
    int operator()(const std::uint8_t* record, std::uint32_t size) const {
        return list.Compare(key, length, record, size);
    }
};

// The same for a key that comes down to one integer field that every record holds whole:
// the answers of the integer comparator, without its call.
template <typename T> struct IntegerComparison {
    T key;
    std::uint32_t offset;
    int operator()(const std::uint8_t* record, std::uint32_t) const {
        T value;
        std::memcpy(&value, record + offset, sizeof(T));
        return key < value ? -1 : (key > value ? 1 : 0);
    }
};

// The same for a key whose first field alone decides, compared by the collating comparator
// of that field without the virtual call.
struct CollatingFieldComparison {
    const CollatingComparator& comparator;
    KeyField key;
    std::uint32_t offset;
    std::uint32_t width;
    int operator()(const std::uint8_t* record, std::uint32_t size) const {
        if (offset >= size)
            return 0;
        const KeyField field{record + offset, std::min(width, size - offset)};
        return comparator.CompareFields(key, field);
    }
};

template <typename T>
IntegerComparison<T> IntegerKey(const std::uint8_t* key, std::uint32_t offset) {
    T value;
    std::memcpy(&value, key + offset, sizeof(T));
    return IntegerComparison<T>{value, offset};
}

} // namespace

template <typename Search>
auto IndexFile::WithComparison(const ComparatorList& list, const std::uint8_t* key,
                               std::uint32_t length, const Search& search) const {
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
    if (list.IntegerOnlyKey(length, type, offset)) {
        std::uint64_t end = std::uint64_t(offset) + FieldTypeWidth(type);
        if (end <= recordSize_ && end <= pageKeys_.EntrySize()) {
            switch (type) {
            case kFieldInt8:
                return search(IntegerKey<std::int8_t>(key, offset));
            case kFieldUInt8:
                return search(IntegerKey<std::uint8_t>(key, offset));
            case kFieldInt16:
                return search(IntegerKey<std::int16_t>(key, offset));
            case kFieldUInt16:
                return search(IntegerKey<std::uint16_t>(key, offset));
            case kFieldInt32:
                return search(IntegerKey<std::int32_t>(key, offset));
            case kFieldUInt32:
                return search(IntegerKey<std::uint32_t>(key, offset));
            case kFieldInt64:
                return search(IntegerKey<std::int64_t>(key, offset));
            case kFieldUInt64:
                return search(IntegerKey<std::uint64_t>(key, offset));
            default:
                break;
            }
        }
    }
    if (const ComparatorList::Entry* e = list.SingleFieldKey(length)) {
        if (const auto* collating = dynamic_cast<const CollatingComparator*>(e->comparator)) {
            const KeyField field{key + e->offset, std::min(e->width, length - e->offset)};
            return search(CollatingFieldComparison{*collating, field, e->offset, e->width});
        }
    }
    return search(ListComparison{list, key, length});
}

template <typename Compare>
std::uint32_t IndexFile::LowerBoundInPage(const Compare& compare, const std::uint8_t* page,
                                          std::uint32_t count) const {
    std::uint32_t a = 0;
    std::uint32_t b = count - 1;
    while (a < b) {
        std::uint32_t mid = a + (b - a) / 2;
        // Both records the next step may compare are fetched while this one is compared:
        // the search waits on memory more than on comparisons.
        __builtin_prefetch(page + std::size_t(a + (mid - a) / 2) * recordSize_);
        __builtin_prefetch(page + std::size_t(mid + 1 + (b - mid - 1) / 2) * recordSize_);
        if (SortsAfter(compare(page + std::size_t(mid) * recordSize_, recordSize_)))
            a = mid + 1;
        else
            b = mid;
    }
    return a;
}

template <typename Compare>
KeyIterator IndexFile::FindBy(const ComparatorListPtr& list, const Compare& compare,
                              const std::uint8_t* key, std::uint32_t length) const {
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    if (!pageKeys_.FindPageRangeBy(compare, lo, hi))
        return KeyIterator();
    DataPageRef page(dataFile_);
    for (std::uint32_t p = lo + 1; p <= hi + 1; ++p) {
        page.SeekPage(p, false);
        std::uint32_t count = RecordsInPage(p);
        if (page.PageData() == nullptr || count == 0)
            continue;
        std::uint32_t a = LowerBoundInPage(compare, page.PageData(), count);
        if (compare(page.PageData() + std::size_t(a) * recordSize_, recordSize_) == 0)
            return KeyIterator(IteratorOn(a + recordsPerPage_ * (p - 1), list, std::move(page)),
                               MakeSearchKey(key, length));
    }
    return KeyIterator();
}

KeyIterator IndexFile::Find(const std::uint8_t* key, std::uint32_t length, bool collated) const {
    if (!IsOpen() || recordCount_ == 0 || key == nullptr)
        return KeyIterator();
    const ComparatorListPtr& list = collated ? collating_ : folding_;
    return WithComparison(*list, key, length,
                          [&](const auto& compare) { return FindBy(list, compare, key, length); });
}

template <typename Compare>
RecordIterator IndexFile::FindIntervalBy(const ComparatorListPtr& list,
                                         const Compare& compare) const {
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    if (!pageKeys_.FindPageRangeBy(compare, lo, hi))
        return RecordIterator();
    std::uint32_t p = hi + 1;
    DataPageRef page(dataFile_);
    page.SeekPage(p, false);
    std::uint32_t count = RecordsInPage(p);
    if (page.PageData() == nullptr || count == 0)
        return RecordIterator();
    std::uint32_t a = LowerBoundInPage(compare, page.PageData(), count);
    std::uint32_t number = a + recordsPerPage_ * (p - 1);
    int c = compare(page.PageData() + std::size_t(a) * recordSize_, recordSize_);
    if (c == 0 || SortsAfter(c)) {
        if (number >= recordCount_ - 1)
            return RecordIterator(); // the last record only closes the last interval
    } else {
        if (number == 0)
            return RecordIterator();
        --number;
    }
    return IteratorOn(number, list, std::move(page));
}

RecordIterator IndexFile::FindInterval(const std::uint8_t* key, std::uint32_t length,
                                       bool collated) const {
    if (!IsOpen() || recordCount_ == 0 || key == nullptr)
        return RecordIterator();
    const ComparatorListPtr& list = collated ? collating_ : folding_;
    return WithComparison(*list, key, length,
                          [&](const auto& compare) { return FindIntervalBy(list, compare); });
}

KeyIterator IndexFile::ScanRange(const ComparatorListPtr& list, const std::uint8_t* key,
                                 std::uint32_t length, std::uint32_t first,
                                 std::uint32_t last) const {
    if (!IsOpen() || recordCount_ == 0 || key == nullptr || first > last || first >= recordCount_)
        return KeyIterator();
    if (last >= recordCount_)
        last = recordCount_ - 1;
    // Record n lies in data page n / R + 1.
    std::uint32_t startPage = first / recordsPerPage_ + 1;
    std::uint32_t start = first % recordsPerPage_;
    std::uint32_t endPage = last / recordsPerPage_ + 1;
    DataPageRef page(dataFile_);
    for (std::uint32_t p = startPage; p <= endPage; ++p, start = 0) {
        page.SeekPage(p, false);
        if (page.PageData() == nullptr)
            continue;
        std::uint32_t count = RecordsInPage(p);
        for (std::uint32_t i = start; i < count; ++i) {
            int c = list->Compare(key, length, page.PageData() + std::size_t(i) * recordSize_,
                                  recordSize_);
            if (c == kCompareStopScan)
                return KeyIterator();
            if (c != 0)
                continue;
            std::uint32_t number = i + recordsPerPage_ * (p - 1);
            if (number >= first && number <= last)
                return KeyIterator(IteratorOn(number, list, std::move(page)),
                                   MakeSearchKey(key, length));
            break; // a match outside the range moves on to the next page
        }
    }
    return KeyIterator();
}

KeyIterator IndexFile::FindInRange(const std::uint8_t* key, std::uint32_t length, bool collated,
                                   std::uint32_t first, std::uint32_t last) const {
    return ScanRange(collated ? collating_ : folding_, key, length, first, last);
}

KeyIterator IndexFile::FindNameInRange(const std::uint8_t* key, std::uint32_t length,
                                       std::uint32_t first, std::uint32_t last) const {
    return ScanRange(nameMatch_, key, length, first, last);
}
