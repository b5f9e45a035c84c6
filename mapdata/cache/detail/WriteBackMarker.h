#pragma once
// Transform of writable container files: a released block is marked dirty in the extra
// byte right after its data, so the file writes it back.

#include "mapdata/cache/BlockTransform.h"

class WriteBackMarker final : public BlockTransform {
public:
    explicit WriteBackMarker(std::uint32_t blockSize) : blockSize_(blockSize) {}

    void OnRelease(std::uint8_t* data, IDataFile* file, std::uint32_t index) override;

private:
    std::uint32_t blockSize_;
};
