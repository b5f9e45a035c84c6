#pragma once
// A file divided into fixed-size blocks whose loaded blocks live in a block cache's
// pool and are handed out as counted CacheBlockHandles. The file is counted with
// interlocked operations; the last release deletes it.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/cache/BlockTransform.h"
#include "mapdata/cache/CacheBlockHandle.h"

#include <cstdint>
#include <string>

class LruCache;

class IDataFile {
public:
    virtual ~IDataFile();
    IDataFile(const IDataFile&) = delete;
    IDataFile& operator=(const IDataFile&) = delete;

    // Bytes that one cache block covers.
    virtual std::uint32_t GetSize() const { return blockSize_; }
    virtual std::uint32_t GetPageSize() const { return pageSize_; }
    virtual const std::wstring& GetName() const { return name_; }
    // Reads or maps a block and applies the transform's load step; null on failure.
    virtual std::uint8_t* LoadBlock(std::uint32_t index) = 0;
    // Applies the transform's release step and gives the block's memory back.
    virtual void ReleaseBlock(std::uint8_t* data, std::uint32_t index) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual std::uint32_t GetBlockCount() const = 0;
    virtual void SetBlockCount(std::uint32_t count) = 0;
    // The block through the cache; empty when it cannot be loaded.
    virtual void GetBlock(CacheBlockPtr& out, std::uint32_t index);
    virtual void SetTransform(const BlockTransformPtr& transform);
    // What one block of this file counts against the cache budget.
    virtual std::uint32_t GetBlockCost() const = 0;
    // What block `index` counts, for files whose blocks differ in cost; GetBlockCost by
    // default.
    virtual std::uint32_t GetBlockCostAt(std::uint32_t) const { return GetBlockCost(); }

protected:
    IDataFile(LruCache* pool, const wchar_t* name, std::uint32_t blockSize, std::uint32_t pageSize);

    // Gives the blocks of this file that the pool still keeps back to the file and leaves
    // the pool. Every derived destructor calls it first, while ReleaseBlock still works.
    void DetachFromPool();

    LruCache* pool_; // the owning cache's pool; not counted, null once the pool is gone
    std::uint32_t blockSize_;
    std::uint32_t pageSize_;
    std::wstring name_;
    BlockTransformPtr transform_;

private:
    friend class LruCache;
};

using DataFilePtr = vexo::RefCntPtr<IDataFile, vexo::MTModel>;
