#pragma once
// The block transform of scrambled index files: every page of a loaded block is
// descrambled with the seed of its page number. A container file holds one page per
// block, and so does a mapped plain file once this transform is set (each page a private
// copy of the view), so both read the same.

#include "mapdata/cache/BlockTransform.h"

#include <cstdint>

class BlockDescrambler final : public BlockTransform {
public:
    explicit BlockDescrambler(std::uint32_t pageSize) : pageSize_(pageSize) {}

    void OnLoad(std::uint8_t* data, IDataFile* file, std::uint32_t index) override;
    bool ChangesBlocks() const override { return true; }

private:
    std::uint32_t pageSize_;
};
