#pragma once
// Transform of writable plain data files: a page handed back is marked dirty in the byte
// just behind its data, so that the file writes it.

#include "mapdata/cache/BlockTransform.h"

#include <cstdint>

class DirtyPageMarker final : public BlockTransform {
public:
    explicit DirtyPageMarker(std::uint32_t pageSize) : pageSize_(pageSize) {}

    void OnRelease(std::uint8_t* data, IDataFile*, std::uint32_t) override {
        if (data != nullptr)
            data[pageSize_] = 1;
    }

private:
    std::uint32_t pageSize_;
};
