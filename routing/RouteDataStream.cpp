#include "routing/RouteDataStream.h"

#include "routing/SfsRouteDataStream.h"
#include "routing/Win32RouteDataStream.h"

#include <new>

std::unique_ptr<RouteDataStream> CreateRouteDataStream(const wchar_t* path, std::uint32_t mode,
                                                       bool useSfs) {
    std::unique_ptr<RouteDataStream> stream;
    if (useSfs) {
        stream.reset(new (std::nothrow) SfsRouteDataStream);
    } else {
        stream.reset(new (std::nothrow) Win32RouteDataStream);
    }
    if (stream) {
        OpenRouteDataStream(*stream, path, mode);
    }
    return stream;
}

bool OpenRouteDataStream(RouteDataStream& stream, const wchar_t* path, std::uint32_t mode) {
    stream.Close();
    stream.Open(path, mode);
    return stream.IsOpen();
}
