#pragma once
// One loaded block of a data file, counted with interlocked operations; the last
// release gives the block back to its file.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>

class IDataFile;

class CacheBlockHandle {
public:
    CacheBlockHandle(std::uint8_t* data, IDataFile* file, std::uint32_t index)
        : data_(data), file_(file), index_(index) {}
    ~CacheBlockHandle();
    CacheBlockHandle(const CacheBlockHandle&) = delete;
    CacheBlockHandle& operator=(const CacheBlockHandle&) = delete;

    std::uint8_t* Data() const { return data_; }
    IDataFile* File() const { return file_; }
    std::uint32_t Index() const { return index_; }

private:
    std::uint8_t* data_;
    IDataFile* file_;
    std::uint32_t index_;
};

using CacheBlockPtr = vexo::RefCntPtr<CacheBlockHandle, vexo::MTModel>;
