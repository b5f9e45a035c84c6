#pragma once
// A read-only route data stream over the container layer: an entry of a mounted container,
// or a plain file when no container holds the path.

#include "platform/WinTypes.h"
#include "routing/RouteDataStream.h"

class SfsRouteDataStream : public RouteDataStream {
public:
    // The first live stream of the process sets the container layer up.
    SfsRouteDataStream();
    ~SfsRouteDataStream() override;
    SfsRouteDataStream(const SfsRouteDataStream&) = delete;
    SfsRouteDataStream& operator=(const SfsRouteDataStream&) = delete;

    // The mode is ignored: the file is always opened for reading.
    void Open(const wchar_t* path, std::uint32_t mode) override;
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    bool Read(void* buffer, std::uint32_t count) override;
    // Container files are never written: always false.
    bool Write(const void* buffer, std::uint32_t count) override;
    bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    // The position the container layer reports, so that a size taken by seeking to the end
    // is the file's real size.
    std::uint32_t Tell() override;
    bool Close() override;

    // How many container streams are alive in the process.
    static std::uint32_t LiveCount();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
