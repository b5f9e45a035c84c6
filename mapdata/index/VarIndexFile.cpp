#include "mapdata/index/VarIndexFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/ComparatorSets.h"
#include "mapdata/index/IndexFormat.h"
#include "mapdata/index/TableStream.h"
#include "mapdata/index/VarIndexFormat.h"
#include "mapdata/index/detail/IndexTableFiles.h"
#include "mapdata/index/detail/MakeCounted.h"

#include <new>
#include <utility>
#include <vector>

VarIndexFile::VarIndexFile() {
    CreateBlockCache(cache_, 0);
}

VarIndexFile::VarIndexFile(const BlockCachePtr& cache) : cache_(cache) {
    if (cache_.IsEmpty()) {
        CreateBlockCache(cache_, 0);
    }
}

VarIndexFile::~VarIndexFile() {
    Close();
}

void VarIndexFile::Close() {
    // This opener's hold on the data file goes back to the cache: the last opener of the
    // file lets the registry drop it, so that nothing keeps it (and the container it lies
    // in) open, while other tables open on the same file keep reading it.
    if (!dataFile_.IsEmpty() && !cache_.IsEmpty()) {
        CloseDataFileOpener(*cache_, dataFile_);
    }
    keyFields_.release();
    folding_.release();
    collating_.release();
    pageKeys_.Clear();
    dataFile_.release();
    pageSize_ = pageCount_ = recordCount_ = collationColumn_ = 0;
}

bool VarIndexFile::Open(const wchar_t* path) {
    return OpenFile(path, false);
}

bool VarIndexFile::OpenInContainer(const wchar_t* path) {
    return OpenFile(path, true);
}

bool VarIndexFile::ReadHeader(TableStream& stream) {
    std::uint8_t header[VarIndexFormat::kHeaderSize];
    const std::uint32_t read = stream.Read(header, sizeof header);
    VarIndexHeader h;
    const std::uint32_t error = ParseVarIndexHeader(header, read, h);
    if (error != 0) {
        return IndexError::Report(error, ErrorSeverity::Error);
    }
    pageSize_ = h.pageSize;
    pageCount_ = h.pageCount;
    recordCount_ = h.recordCount;
    collationColumn_ = h.collationColumn;

    const auto fieldCount = static_cast<std::uint32_t>(h.fieldTypes.size());
    KeyFieldList fields;
    if (!fields.Build(h.fieldTypes.data(), fieldCount, fieldCount)) {
        return IndexError::Report(IndexError::kBadHeader, ErrorSeverity::Error);
    }
    folding_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Folding, collationColumn_));
    collating_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Collating, collationColumn_));
    keyFields_ = MakeCounted(std::move(fields));
    if (keyFields_.IsEmpty() || folding_.IsEmpty() || collating_.IsEmpty()) {
        return IndexError::Report(IndexError::kNoMemory, ErrorSeverity::Error);
    }
    if (recordCount_ == 0) {
        return true;
    }

    if (!IndexTableFiles::ReadPageKeys(stream, pageSize_, pageCount_, h.pageKeySize, false,
                                       pageKeys_)) {
        return false;
    }
    IndexTableFiles::FitBudget(*cache_, pageSize_);
    return true;
}

bool VarIndexFile::OpenFile(const wchar_t* path, bool inContainer) {
    Close();
    if (path == nullptr || path[0] == 0) {
        return IndexError::Report(IndexError::kNoPath, ErrorSeverity::Error);
    }
    if (cache_.IsEmpty()) {
        return IndexError::Report(IndexError::kNoDataFile, ErrorSeverity::Warning);
    }
    {
        TableStream stream;
        if (!stream.Open(path, inContainer)) {
            return IndexError::Report(IndexError::kBadHeader,
                                      ErrorSeverity::Error); // no header bytes to read
        }
        if (!ReadHeader(stream)) {
            return false;
        }
    }
    DataFilePtr file;
    if (!IndexTableFiles::OpenDataFile(*cache_, file, path, inContainer, pageSize_, pageCount_)) {
        return false;
    }
    dataFile_ = file;
    return true;
}

VarKeyIterator VarIndexFile::Find(const std::uint8_t* key, std::uint32_t length,
                                  bool collated) const {
    if (!IsOpen() || recordCount_ == 0 || key == nullptr) {
        return VarKeyIterator();
    }
    const ComparatorListPtr& list = collated ? collating_ : folding_;
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    if (!pageKeys_.FindPageRange(*list, key, length, lo, hi)) {
        return VarKeyIterator();
    }
    DataPageRef page(dataFile_);
    for (std::uint32_t p = lo + 1; p <= hi + 1; ++p) {
        page.SeekPage(p, false);
        const std::uint8_t* data = page.PageData();
        std::uint32_t position = 0;
        std::uint32_t recordLength = 0;
        // A zero length, a record that would run past the page end, or the page end
        // itself ends the page's records.
        while (VarKeyIterator::RecordAt(data, pageSize_, position, recordLength)) {
            const std::uint8_t* record = data + position + VarIndexFormat::kLengthSize;
            if (list->Compare(key, length, record, recordLength) == 0) {
                return VarKeyIterator(page, position, list, MakeSearchKey(key, length));
            }
            position += VarIndexFormat::kLengthSize + recordLength;
        }
    }
    return VarKeyIterator();
}
