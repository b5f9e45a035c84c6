#pragma once
// A route data stream that reads the whole file through the container layer when it opens
// and then serves it from memory. The content is followed by one zero byte that the size
// does not count.

#include "routing/RouteDataStream.h"

#include <cstdint>
#include <vector>

class MemoryRouteDataStream : public RouteDataStream {
public:
    MemoryRouteDataStream() = default;
    ~MemoryRouteDataStream() override = default;
    MemoryRouteDataStream(const MemoryRouteDataStream&) = delete;
    MemoryRouteDataStream& operator=(const MemoryRouteDataStream&) = delete;

    // The mode is ignored. Sets the container layer up when no stream has yet, so that a
    // plain file opens whatever ran before. A file that cannot be read whole leaves the
    // stream closed.
    void Open(const wchar_t* path, std::uint32_t mode) override;
    // Origin 0 from the start, 1 from the current position, any other origin counts the
    // offset backwards from the end. The position may leave the content: the stream then
    // reports itself closed until a seek brings it back.
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    // Copies count bytes and advances; a read that would pass the end of the content, or
    // that starts outside it, copies nothing and fails.
    bool Read(void* buffer, std::uint32_t count) override;
    bool Write(const void* buffer, std::uint32_t count) override;
    const std::uint8_t* GetBuffer() const override;
    // True while content is held and the position lies within [0, size].
    bool IsOpen() const override;
    std::uint32_t Tell() override { return static_cast<std::uint32_t>(position_); }
    bool Close() override;

    std::uint32_t Size() const { return size_; }

private:
    std::vector<std::uint8_t> content_; // size_ + 1 bytes while open, the last one 0
    std::int64_t position_ = 0;
    std::uint32_t size_ = 0;
};
