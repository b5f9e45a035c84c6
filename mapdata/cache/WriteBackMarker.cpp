#include "mapdata/cache/detail/WriteBackMarker.h"

void WriteBackMarker::OnRelease(std::uint8_t* data, IDataFile*, std::uint32_t) {
    data[blockSize_] = 1;
}
