#include "mapdata/cache/MappedDataFile.h"

#include "mapdata/cache/detail/CacheLockGuard.h"
#include "mapdata/cache/detail/LruCache.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr DWORD kShareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};

void ShowSystemMessage(DWORD error) {
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 512, nullptr);
    ShowDataFileMessage(text);
}

} // namespace

MappedDataFile::MappedDataFile(LruCache* pool, const wchar_t* name, std::uint32_t shareIndex,
                               std::uint32_t pageSize)
    : IDataFile(pool, name, 0, pageSize) {
    DWORD share = shareIndex < 4 ? kShareModes[shareIndex] : 0;
    file_ = CreateFileForMappingW(name_.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return;
    fileSize_ = GetFileSize(file_, nullptr);
    if (fileSize_ == INVALID_FILE_SIZE)
        fileSize_ = 0;
    pageCount_ = PagesOfFile();
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_ != nullptr) {
        TakeGeometry();
        return;
    }
    DWORD error = GetLastError();
    ShowDataFileMessage(L"Error code " + std::to_wstring(static_cast<long>(error)) +
                        L" File name: " + name_ + L", file size: " +
                        std::to_wstring(static_cast<std::int32_t>(fileSize_)) + L" bytes");
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    pageCount_ = 0;
}

MappedDataFile::~MappedDataFile() {
    DetachFromPool();
    Close();
}

void MappedDataFile::TakeGeometry() {
    perPage_ = transform_ && transform_->ChangesBlocks();
    std::uint32_t wholePages = pageSize_ == 0 ? 0 : fileSize_ / pageSize_;
    if (pageSize_ == 0)
        blockSize_ = fileSize_;
    else if (perPage_ || wholePages == 0)
        blockSize_ = pageSize_; // one page per block, or only the copied partial page
    else
        blockSize_ = wholePages * pageSize_;
}

std::uint32_t MappedDataFile::BlocksOfFile() const {
    if (pageSize_ == 0 || blockSize_ == 0)
        return 0;
    return static_cast<std::uint32_t>((std::uint64_t(PagesOfFile()) * pageSize_ + blockSize_ - 1) /
                                      blockSize_);
}

bool MappedDataFile::IsViewBlock(std::uint32_t index) const {
    return !perPage_ && index == 0 && pageSize_ != 0 && fileSize_ >= pageSize_;
}

std::uint32_t MappedDataFile::GetBlockCostAt(std::uint32_t index) const {
    return IsViewBlock(index) ? kBlockCost : pageSize_;
}

std::uint8_t* MappedDataFile::CopyPages(std::uint32_t first, std::uint32_t pages) {
    std::uint64_t begin = std::uint64_t(first) * pageSize_;
    std::size_t size = std::size_t(pages) * pageSize_;
    if (begin >= fileSize_ || size == 0)
        return nullptr;
    std::size_t present = static_cast<std::size_t>(fileSize_ - begin < size ? fileSize_ - begin
                                                                            : std::uint64_t(size));
    auto* copy = new (std::nothrow) std::uint8_t[size];
    if (copy == nullptr)
        return nullptr;
    // The view only lends the bytes: mapping it costs address space, and only the pages
    // copied from become resident.
    void* view = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) {
        delete[] copy;
        ShowSystemMessage(GetLastError());
        return nullptr;
    }
    std::memcpy(copy, static_cast<const std::uint8_t*>(view) + begin, present);
    std::memset(copy + present, 0, size - present);
    UnmapViewOfFile(view);
    std::lock_guard<std::mutex> lock(copiesLock_);
    copies_.insert(copy);
    return copy;
}

std::uint8_t* MappedDataFile::LoadBlock(std::uint32_t index) {
    if (!IsOpen() || index >= BlocksOfFile())
        return nullptr;
    std::uint8_t* data = nullptr;
    if (IsViewBlock(index)) {
        void* view = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
        if (view == nullptr) {
            ShowSystemMessage(GetLastError());
            return nullptr;
        }
        data = static_cast<std::uint8_t*>(view);
    } else {
        std::uint32_t pagesPerBlock = blockSize_ / pageSize_;
        std::uint32_t first = index * pagesPerBlock;
        std::uint32_t pages = PagesOfFile() - first;
        data = CopyPages(first, pages < pagesPerBlock ? pages : pagesPerBlock);
        if (data == nullptr)
            return nullptr;
    }
    if (transform_)
        transform_->OnLoad(data, this, index);
    return data;
}

void MappedDataFile::ReleaseBlock(std::uint8_t* data, std::uint32_t index) {
    if (transform_)
        transform_->OnRelease(data, this, index);
    {
        std::lock_guard<std::mutex> lock(copiesLock_);
        auto it = copies_.find(data);
        if (it != copies_.end()) {
            copies_.erase(it);
            delete[] data;
            return;
        }
    }
    UnmapViewOfFile(data);
}

void MappedDataFile::Close() {
    if (mapping_ != nullptr)
        CloseHandle(mapping_); // the mapping owns the file handle
    mapping_ = nullptr;
    file_ = INVALID_HANDLE_VALUE;
}

bool MappedDataFile::IsOpen() const {
    return file_ != INVALID_HANDLE_VALUE && mapping_ != nullptr;
}

void MappedDataFile::SetBlockCount(std::uint32_t count) {
    std::uint32_t limit = PagesOfFile();
    pageCount_ = count < limit ? count : limit;
}

void MappedDataFile::SetTransform(const BlockTransformPtr& transform) {
    std::uint32_t before = blockSize_;
    bool perPageBefore = perPage_;
    IDataFile::SetTransform(transform);
    if (!IsOpen())
        return;
    TakeGeometry();
    // Blocks cut for the other geometry must not answer for blocks of the new one;
    // holders of such blocks keep them until they let go.
    if ((before != blockSize_ || perPageBefore != perPage_) && pool_ != nullptr)
        pool_->DropBlocksOf(this);
}

std::uint32_t MappedDataFile::PagesOfFile() const {
    if (pageSize_ == 0)
        return 0;
    return static_cast<std::uint32_t>((std::uint64_t(fileSize_) + pageSize_ - 1) / pageSize_);
}

void MappedDataFile::GetBlock(CacheBlockPtr& out, std::uint32_t index) {
    if (index >= BlocksOfFile()) {
        out.release();
        return;
    }
    IDataFile::GetBlock(out, index);
}
