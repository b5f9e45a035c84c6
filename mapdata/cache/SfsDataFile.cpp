#include "mapdata/cache/SfsDataFile.h"

#include "framework/storage/FileModes.h"
#include "framework/storage/Sfs.h"
#include "mapdata/cache/detail/WriteBackMarker.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Flags index of the file-stream tables: random access.
constexpr std::uint32_t kRandomAccess = 2;

void Trace(const wchar_t* what, const std::wstring& name, std::uint32_t index) {
    std::wstring text = std::wstring(L"SfsDataFile: ") + what + L" block " +
                        std::to_wstring(index) + L" of " + name + L"\n";
    OutputDebugStringW(text.c_str());
}

} // namespace

SfsDataFile::SfsDataFile(LruCache* pool, const wchar_t* name, std::uint32_t creation,
                         std::uint32_t access, std::uint32_t share, std::uint32_t blockSize)
    : IDataFile(pool, name, blockSize, blockSize) {
    if (blockSize == 0)
        return;
    FileModes::Values modes;
    if (!FileModes::Resolve(access, share, creation, kRandomAccess, true, modes))
        return;
    handle_ = SfsOpen(name_.c_str(), modes.access, modes.share, nullptr, modes.creation,
                      modes.flags, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        return;
    writable_ = access != 0;
    if (writable_) {
        auto* marker = new (std::nothrow) WriteBackMarker(blockSize);
        BlockTransformPtr transform(marker);
        if (marker != nullptr && transform.IsEmpty())
            delete marker;
        if (!transform.IsEmpty())
            transform_ = transform;
    }
    std::uint32_t size = SfsSeek(handle_, 0, nullptr, FILE_END);
    SfsSeek(handle_, 0, nullptr, FILE_BEGIN);
    fileSize_ = size == 0xFFFFFFFFu ? 0 : size;
    logicalSize_ = fileSize_ > blockSize ? fileSize_ : blockSize;
    // Blocks are counted rounding up: a last block that the file fills only in part is
    // read with zeros past the end. A read-only empty file has no block; a writable file
    // has at least one.
    fileBlocks_ =
        static_cast<std::uint32_t>((std::uint64_t(fileSize_) + blockSize - 1) / blockSize);
    blockCount_ =
        writable_
            ? static_cast<std::uint32_t>((std::uint64_t(logicalSize_) + blockSize - 1) / blockSize)
            : fileBlocks_;
}

SfsDataFile::~SfsDataFile() {
    DetachFromPool();
    Close();
}

std::uint8_t* SfsDataFile::LoadBlock(std::uint32_t index) {
    if (!IsOpen())
        return nullptr;
    auto* data = new (std::nothrow) std::uint8_t[std::size_t(blockSize_) + 1];
    if (data == nullptr)
        return nullptr;
    // Bytes past the end of the file read as zeros, as does a block beyond it.
    std::memset(data, 0, std::size_t(blockSize_) + 1);
    std::uint64_t offset = std::uint64_t(index) * blockSize_;
    if (offset < fileSize_) {
        std::uint32_t wanted = fileSize_ - static_cast<std::uint32_t>(offset);
        if (wanted > blockSize_)
            wanted = blockSize_;
        std::uint32_t read = 0;
        if (SfsSeek(handle_, static_cast<std::int32_t>(offset), nullptr, FILE_BEGIN) != offset ||
            !SfsRead(handle_, data, wanted, &read, nullptr)) {
            // The container layer has reported the cause; no block is served.
            Trace(L"cannot read", name_, index);
            delete[] data;
            return nullptr;
        }
        if (read < wanted)
            Trace(L"short read of", name_, index);
    }
    if (transform_)
        transform_->OnLoad(data, this, index);
    return data;
}

void SfsDataFile::ReleaseBlock(std::uint8_t* data, std::uint32_t index) {
    if (transform_)
        transform_->OnRelease(data, this, index);
    std::uint64_t offset = std::uint64_t(index) * blockSize_;
    if (data[blockSize_] != 0 && IsOpen() && offset <= 0xFFFFFFFFu) {
        // The whole block is written back: a file inside a container keeps its size (the
        // container layer cuts the write at the file's end), a plain file grows to hold
        // what was written past its old end.
        std::uint32_t written = 0;
        if (SfsSeek(handle_, static_cast<std::int32_t>(offset), nullptr, FILE_BEGIN) != offset ||
            !SfsWrite(handle_, data, blockSize_, &written, nullptr))
            Trace(L"cannot write back", name_, index);
        // Later loads of the block read what was written.
        if (offset + written > fileSize_)
            fileSize_ = static_cast<std::uint32_t>(offset + written);
    }
    delete[] data;
}

void SfsDataFile::Close() {
    if (handle_ != INVALID_HANDLE_VALUE)
        SfsClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void SfsDataFile::SetBlockCount(std::uint32_t count) {
    blockCount_ = writable_ || count < fileBlocks_ ? count : fileBlocks_;
}

void SfsDataFile::GetBlock(CacheBlockPtr& out, std::uint32_t index) {
    if (writable_) {
        std::uint64_t start = std::uint64_t(index) * blockSize_;
        if (logicalSize_ <= start && start + blockSize_ <= 0xFFFFFFFFu)
            logicalSize_ = static_cast<std::uint32_t>(start + blockSize_);
        if (blockCount_ < index + 1)
            blockCount_ = index + 1;
    } else if (index >= blockCount_) {
        out.release();
        return;
    }
    IDataFile::GetBlock(out, index);
}
