#include "mapdata/index/VarIndexFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/ComparatorSets.h"
#include "mapdata/index/IndexFormat.h"
#include "mapdata/index/TableStream.h"
#include "mapdata/index/VarIndexFormat.h"

#include <new>
#include <utility>
#include <vector>

namespace {

// The data file behind the index: open existing, read, sharing reads.
constexpr std::uint32_t kCreationOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

bool Fail(std::uint32_t code, std::uint32_t severity)
{
    ReportModuleError(ModuleIds::IndexFiles, code, severity, L"", L"", 0);
    return false;
}

template <typename T> vexo::RefCntPtr<T, vexo::STModel> MakeCounted(T&& value)
{
    T* object = new (std::nothrow) T(std::move(value));
    vexo::RefCntPtr<T, vexo::STModel> result(object);
    if (object != nullptr && result.IsEmpty()) {
        delete object;
    }
    return result;
}

} // namespace

VarIndexFile::VarIndexFile()
{
    CreateBlockCache(cache_, 0);
}

VarIndexFile::VarIndexFile(const BlockCachePtr& cache) : cache_(cache)
{
    if (cache_.IsEmpty()) {
        CreateBlockCache(cache_, 0);
    }
}

VarIndexFile::~VarIndexFile()
{
    Close();
}

void VarIndexFile::Close()
{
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

bool VarIndexFile::Open(const wchar_t* path)
{
    return OpenFile(path, false);
}

bool VarIndexFile::OpenInContainer(const wchar_t* path)
{
    return OpenFile(path, true);
}

bool VarIndexFile::ReadHeader(TableStream& stream)
{
    std::uint8_t header[VarIndexFormat::kHeaderSize];
    const std::uint32_t read = stream.Read(header, sizeof header);
    VarIndexHeader h;
    const std::uint32_t error = ParseVarIndexHeader(header, read, h);
    if (error != 0) {
        return Fail(error, 2);
    }
    pageSize_ = h.pageSize;
    pageCount_ = h.pageCount;
    recordCount_ = h.recordCount;
    collationColumn_ = h.collationColumn;

    const auto fieldCount = static_cast<std::uint32_t>(h.fieldTypes.size());
    KeyFieldList fields;
    if (!fields.Build(h.fieldTypes.data(), fieldCount, fieldCount)) {
        return Fail(IndexError::kBadHeader, 2);
    }
    folding_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Folding, collationColumn_));
    collating_ = MakeCounted(
        ComparatorList::FromKeyFields(fields, ComparatorSet::Collating, collationColumn_));
    keyFields_ = MakeCounted(std::move(fields));
    if (keyFields_.IsEmpty() || folding_.IsEmpty() || collating_.IsEmpty()) {
        return Fail(IndexError::kNoMemory, 2);
    }
    if (recordCount_ == 0) {
        return true;
    }

    // The page key table must lie inside the file.
    const std::uint64_t tableOffset = (std::uint64_t(pageCount_) + 1) * pageSize_;
    const std::uint64_t tableSize = std::uint64_t(pageCount_) * h.pageKeySize;
    if (tableOffset + tableSize > stream.Size() ||
        stream.Seek(static_cast<std::uint32_t>(tableOffset)) != tableOffset) {
        return Fail(IndexError::kPageKeyTable, 2);
    }
    std::vector<std::uint8_t> table;
    try {
        table.resize(static_cast<std::size_t>(tableSize));
    } catch (const std::bad_alloc&) {
        return Fail(IndexError::kNoMemory, 2);
    }
    if (stream.Read(table.data(), static_cast<std::uint32_t>(tableSize)) != tableSize) {
        return Fail(IndexError::kPageKeyTable, 2);
    }
    pageKeys_ = PageKeyTable(std::move(table), h.pageKeySize, pageCount_);

    if (pageSize_ / 1024 > cache_->Pool().getBudget() / 1024) {
        cache_->setBudgetKB(pageSize_ / 1024);
    }
    return true;
}

bool VarIndexFile::OpenFile(const wchar_t* path, bool inContainer)
{
    Close();
    if (path == nullptr || path[0] == 0) {
        return Fail(IndexError::kNoPath, 2);
    }
    if (cache_.IsEmpty()) {
        return Fail(IndexError::kNoDataFile, 1);
    }
    {
        TableStream stream;
        if (!stream.Open(path, inContainer)) {
            return Fail(IndexError::kBadHeader, 2); // no header bytes to read
        }
        if (!ReadHeader(stream)) {
            return false;
        }
    }
    DataFilePtr file;
    if (inContainer) {
        OpenSfsDataFile(*cache_, file, path, kCreationOpenExisting, kAccessRead, kShareRead,
                        pageSize_);
    } else {
        OpenMappedDataFile(*cache_, file, path, kCreationOpenExisting, kAccessRead, kShareRead,
                           pageSize_);
    }
    if (file.IsEmpty()) {
        return Fail(IndexError::kNoDataFile, 1);
    }
    // A truncated file keeps only the pages it really holds.
    file->SetBlockCount(pageCount_ + 1);
    dataFile_ = file;
    return true;
}

VarKeyIterator VarIndexFile::Find(const std::uint8_t* key, std::uint32_t length,
                                  bool collated) const
{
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
