#pragma once
// A data file in memory for the block cache tests: block i holds the byte i in every
// position; it counts loads and releases and can be made to fail its loads.

#include "mapdata/cache/IDataFile.h"

#include <cstring>

class FakeDataFile final : public IDataFile {
public:
    FakeDataFile(LruCache* pool, const wchar_t* name, std::uint32_t blockSize,
                 std::uint32_t blockCount)
        : IDataFile(pool, name, blockSize, blockSize), blockCount_(blockCount) {}
    ~FakeDataFile() override { DetachFromPool(); }

    std::uint8_t* LoadBlock(std::uint32_t index) override {
        ++loads;
        if (failingLoads > 0) {
            --failingLoads;
            return nullptr;
        }
        auto* data = new std::uint8_t[blockSize_];
        std::memset(data, static_cast<int>(index), blockSize_);
        return data;
    }
    void ReleaseBlock(std::uint8_t* data, std::uint32_t) override {
        ++releases;
        delete[] data;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    std::uint32_t GetBlockCount() const override { return blockCount_; }
    void SetBlockCount(std::uint32_t count) override { blockCount_ = count; }
    std::uint32_t GetBlockCost() const override { return blockSize_; }

    int loads = 0;
    int releases = 0;
    int failingLoads = 0;

private:
    std::uint32_t blockCount_;
    bool open_ = true;
};
