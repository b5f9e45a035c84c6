#include "routing/SfsRouteDataStream.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsMountRegistry.h"
#include "platform/files/Files.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> liveStreams{0};

} // namespace

SfsRouteDataStream::SfsRouteDataStream() {
    if (liveStreams.load() == 0) {
        SfsMountRegistry::Instance();
    }
    ++liveStreams;
}

SfsRouteDataStream::~SfsRouteDataStream() {
    Close();
    --liveStreams;
}

std::uint32_t SfsRouteDataStream::LiveCount() {
    return liveStreams.load();
}

void SfsRouteDataStream::Open(const wchar_t* path, std::uint32_t) {
    if (path == nullptr) {
        return;
    }
    handle_ = SfsOpen(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_FLAG_RANDOM_ACCESS, nullptr);
}

std::uint32_t SfsRouteDataStream::Seek(std::int32_t offset, std::uint32_t origin) {
    const std::uint32_t method = origin == kOriginBegin ? 0 : origin == kOriginCurrent ? 1 : 2;
    return SfsSeek(handle_, offset, nullptr, method);
}

bool SfsRouteDataStream::Read(void* buffer, std::uint32_t count) {
    std::uint32_t read = 0;
    return SfsRead(handle_, buffer, count, &read, nullptr) && read == count;
}

bool SfsRouteDataStream::Write(const void*, std::uint32_t) {
    return false;
}

std::uint32_t SfsRouteDataStream::Tell() {
    return SfsSeek(handle_, 0, nullptr, 1);
}

bool SfsRouteDataStream::Close() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        SfsClose(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    return true;
}
