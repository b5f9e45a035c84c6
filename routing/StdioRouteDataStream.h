#pragma once
// A route data stream over a C stdio stream.

#include "platform/crt/WideFile.h"
#include "routing/RouteDataStream.h"

class StdioRouteDataStream : public RouteDataStream {
public:
    StdioRouteDataStream() = default;
    ~StdioRouteDataStream() override;
    StdioRouteDataStream(const StdioRouteDataStream&) = delete;
    StdioRouteDataStream& operator=(const StdioRouteDataStream&) = delete;

    void Open(const wchar_t* path, std::uint32_t mode) override;
    // fseek's result: 0 on success.
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override;
    bool Read(void* buffer, std::uint32_t count) override;
    bool Write(const void* buffer, std::uint32_t count) override;
    bool IsOpen() const override { return file_ != nullptr; }
    std::uint32_t Tell() override;
    bool Close() override;

private:
    WFILE* file_ = nullptr;
};
