#include "mapdata/cache/MappedDataFile.h"

#include "mapdata/cache/CacheLockGuard.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr DWORD kShareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};

void ShowSystemMessage(DWORD error)
{
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 512, nullptr);
    ShowDataFileMessage(text);
}

} // namespace

MappedDataFile::MappedDataFile(LruCache* pool, const wchar_t* name, std::uint32_t shareIndex,
                               std::uint32_t pageSize)
    : IDataFile(pool, name, 0, pageSize)
{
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
        blockSize_ = fileSize_;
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

MappedDataFile::~MappedDataFile()
{
    DetachFromPool();
    Close();
}

std::uint8_t* MappedDataFile::LoadBlock(std::uint32_t index)
{
    if (!IsOpen())
        return nullptr;
    void* view = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) {
        ShowSystemMessage(GetLastError());
        return nullptr;
    }
    auto* data = static_cast<std::uint8_t*>(view);
    // A last page that the file fills only in part is served from a private copy padded
    // with zeros to whole pages, so that no page reaches past the end of the view. The
    // view is read-only too: a transform that changes blocks works on such a copy.
    std::size_t padded = std::size_t(PagesOfFile()) * pageSize_;
    if (padded > fileSize_ || (transform_ && transform_->ChangesBlocks())) {
        std::size_t size = padded > fileSize_ ? padded : fileSize_;
        auto* copy = new (std::nothrow) std::uint8_t[size];
        if (copy != nullptr) {
            std::memcpy(copy, view, fileSize_);
            std::memset(copy + fileSize_, 0, size - fileSize_);
        }
        UnmapViewOfFile(view);
        if (copy == nullptr)
            return nullptr;
        std::lock_guard<std::mutex> lock(copiesLock_);
        copies_.insert(copy);
        data = copy;
    }
    if (transform_)
        transform_->OnLoad(data, this, index);
    return data;
}

void MappedDataFile::ReleaseBlock(std::uint8_t* data, std::uint32_t index)
{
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

void MappedDataFile::Close()
{
    if (mapping_ != nullptr)
        CloseHandle(mapping_); // the mapping owns the file handle
    mapping_ = nullptr;
    file_ = INVALID_HANDLE_VALUE;
}

bool MappedDataFile::IsOpen() const
{
    return file_ != INVALID_HANDLE_VALUE && mapping_ != nullptr;
}

void MappedDataFile::SetBlockCount(std::uint32_t count)
{
    std::uint32_t limit = PagesOfFile();
    pageCount_ = count < limit ? count : limit;
}

std::uint32_t MappedDataFile::PagesOfFile() const
{
    if (pageSize_ == 0)
        return 0;
    return static_cast<std::uint32_t>((std::uint64_t(fileSize_) + pageSize_ - 1) / pageSize_);
}

void MappedDataFile::GetBlock(CacheBlockPtr& out, std::uint32_t)
{
    IDataFile::GetBlock(out, 0);
}
