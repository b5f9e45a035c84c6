#include "maprender/PlainDataFile.h"

#include "framework/storage/FileModes.h"
#include "mapdata/index/IndexFile.h"
#include "maprender/detail/DirtyPageMarker.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Flags index of the file-stream tables: random access.
constexpr std::uint32_t kRandomAccess = 2;

void Trace(const wchar_t* what, const std::wstring& name, std::uint32_t page) {
    std::wstring text = std::wstring(L"PlainDataFile: ") + what + L" page " +
                        std::to_wstring(page) + L" of " + name + L"\n";
    OutputDebugStringW(text.c_str());
}

bool SeekTo(HANDLE handle, std::uint64_t offset) {
    if (offset > 0x7FFFFFFFu)
        return false;
    return SetFilePointer(handle, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
}

} // namespace

PlainDataFile::PlainDataFile(LruCache* pool, const wchar_t* path, std::uint32_t creation,
                             std::uint32_t access, std::uint32_t share, std::uint32_t pageSize)
    : IDataFile(pool, path, pageSize, pageSize) {
    FileModes::Values modes;
    if (pageSize == 0 || !FileModes::Resolve(access, share, creation, kRandomAccess, false, modes))
        return;
    handle_ = CreateFileW(name_.c_str(), modes.access, modes.share, nullptr, modes.creation,
                          modes.flags, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        return;
    writable_ = access != 0;
    if (writable_) {
        auto* marker = new (std::nothrow) DirtyPageMarker(pageSize);
        BlockTransformPtr transform(marker);
        if (marker != nullptr && transform.IsEmpty())
            delete marker;
        if (!transform.IsEmpty())
            transform_ = transform;
    }
    const DWORD size = ::GetFileSize(handle_, nullptr);
    bytesOnDisk_ = size == INVALID_FILE_SIZE ? 0 : size;
    fileSize_ = bytesOnDisk_;
    // A file shorter than one page counts one page. Only a writable file is made that long;
    // a read-only one reads zeros past its end.
    if (fileSize_ < pageSize) {
        fileSize_ = pageSize;
        if (writable_)
            Resize(fileSize_);
    }
    pageCount_ = fileSize_ / pageSize;
}

PlainDataFile::~PlainDataFile() {
    DetachFromPool();
    Close();
}

bool PlainDataFile::Resize(std::uint32_t size) {
    if (!writable_ || !IsOpen() || !SeekTo(handle_, size) || !SetEndOfFile(handle_))
        return false;
    bytesOnDisk_ = size;
    return true;
}

std::uint8_t* PlainDataFile::LoadBlock(std::uint32_t page) {
    if (!IsOpen())
        return nullptr;
    auto* data = new (std::nothrow) std::uint8_t[std::size_t(pageSize_) + 1];
    if (data == nullptr)
        return nullptr;
    // Whatever the file does not deliver reads as zeros, and the page starts clean.
    std::memset(data, 0, std::size_t(pageSize_) + 1);
    const std::uint64_t offset = std::uint64_t(page) * pageSize_;
    if (offset < bytesOnDisk_) {
        DWORD wanted = static_cast<DWORD>(
            std::uint64_t(bytesOnDisk_) - offset < pageSize_ ? bytesOnDisk_ - offset : pageSize_);
        DWORD read = 0;
        if (!SeekTo(handle_, offset) || !ReadFile(handle_, data, wanted, &read, nullptr))
            Trace(L"cannot read", name_, page);
        else if (read < wanted)
            Trace(L"short read of", name_, page);
        if (read < wanted)
            std::memset(data + read, 0, pageSize_ - read);
    }
    if (transform_)
        transform_->OnLoad(data, this, page);
    return data;
}

void PlainDataFile::ReleaseBlock(std::uint8_t* data, std::uint32_t page) {
    if (transform_)
        transform_->OnRelease(data, this, page);
    if (data == nullptr)
        return;
    const std::uint64_t offset = std::uint64_t(page) * pageSize_;
    if (data[pageSize_] != 0 && writable_ && IsOpen()) {
        DWORD written = 0;
        if (!SeekTo(handle_, offset) || !WriteFile(handle_, data, pageSize_, &written, nullptr))
            Trace(L"cannot write", name_, page);
        if (offset + written > bytesOnDisk_)
            bytesOnDisk_ = static_cast<std::uint32_t>(offset + written);
    }
    delete[] data;
}

void PlainDataFile::Close() {
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void PlainDataFile::GetBlock(CacheBlockPtr& out, std::uint32_t page) {
    const std::uint64_t start = std::uint64_t(page) * pageSize_;
    if (writable_ && fileSize_ <= start && start + pageSize_ <= 0x7FFFFFFFu) {
        fileSize_ = static_cast<std::uint32_t>(start + pageSize_);
        Resize(fileSize_);
    }
    if (pageCount_ < page + 1 && (writable_ || start < fileSize_))
        pageCount_ = page + 1;
    IDataFile::GetBlock(out, page);
}

void OpenPlainDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* path,
                       std::uint32_t creation, std::uint32_t access, std::uint32_t share,
                       std::uint32_t pageSize) {
    out.release();
    if (path == nullptr)
        return;
    CountedCriticalSection& lock = cache.RegistryLock();
    lock.Enter();
    DataFilePtr found = cache.FindDataFile(path);
    if (found) {
        cache.AddOpener(found->GetName());
        out = found;
    } else if (auto* file = new (std::nothrow)
                   PlainDataFile(&cache.Pool(), path, creation, access, share, pageSize)) {
        DataFilePtr made(file);
        if (made.IsEmpty()) {
            delete file;
        } else if (made->IsOpen()) {
            cache.RegisterDataFile(made);
            cache.AddOpener(made->GetName());
            out = made;
        }
    }
    lock.Leave();
}

bool OpenIndexFileOnPlainFile(IndexFile& index, const wchar_t* path) {
    return index.OpenWith(path, &OpenPlainDataFile);
}
