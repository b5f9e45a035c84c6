#include "routing/MemoryRouteDataStream.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFileApi.h"
#include "framework/storage/SfsHandle.h"
#include "framework/storage/SfsMountRegistry.h"
#include "platform/files/Files.h"

#include <cstring>
#include <new>

void MemoryRouteDataStream::Open(const wchar_t* path, std::uint32_t) {
    if (path == nullptr || !SfsMountRegistry::Instance()) {
        return;
    }
    SfsHandle handle;
    handle.Reset(SfsOpen(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_RANDOM_ACCESS, nullptr));
    if (!handle.IsOpen()) {
        return;
    }
    const std::uint32_t size = SfsFileApi::GetSize(handle);
    if (size == 0xFFFFFFFFu) {
        return;
    }
    std::vector<std::uint8_t> content;
    try {
        content.assign(static_cast<std::size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::uint32_t read = 0;
    if (size > 0 &&
        (!SfsRead(handle.Get(), content.data(), size, &read, nullptr) || read != size)) {
        return;
    }
    SfsFileApi::Close(handle);
    content_ = std::move(content);
    size_ = size;
    position_ = 0;
}

std::uint32_t MemoryRouteDataStream::Seek(std::int32_t offset, std::uint32_t origin) {
    if (origin == kOriginBegin) {
        position_ = offset;
    } else if (origin == kOriginCurrent) {
        position_ += offset;
    } else {
        position_ = static_cast<std::int64_t>(size_) - offset;
    }
    return static_cast<std::uint32_t>(position_);
}

bool MemoryRouteDataStream::Read(void* buffer, std::uint32_t count) {
    if (!IsOpen() || count > size_ - static_cast<std::uint32_t>(position_)) {
        return false;
    }
    if (count > 0) {
        std::memcpy(buffer, content_.data() + position_, count);
    }
    position_ += count;
    return true;
}

bool MemoryRouteDataStream::Write(const void*, std::uint32_t) {
    return false;
}

const std::uint8_t* MemoryRouteDataStream::GetBuffer() const {
    return content_.empty() ? nullptr : content_.data();
}

bool MemoryRouteDataStream::IsOpen() const {
    return !content_.empty() && position_ >= 0 && position_ <= static_cast<std::int64_t>(size_);
}

bool MemoryRouteDataStream::Close() {
    content_.clear();
    content_.shrink_to_fit();
    size_ = 0;
    position_ = 0;
    return true;
}
