#include "mapdata/cache/IDataFile.h"

#include "mapdata/cache/detail/LruCache.h"

IDataFile::IDataFile(LruCache* pool, const wchar_t* name, std::uint32_t blockSize,
                     std::uint32_t pageSize)
    : pool_(pool), blockSize_(blockSize), pageSize_(pageSize), name_(name != nullptr ? name : L""),
      transform_(MakeIdentityTransform()) {
    if (pool_ != nullptr)
        pool_->AttachFile(this);
}

IDataFile::~IDataFile() = default;

void IDataFile::GetBlock(CacheBlockPtr& out, std::uint32_t index) {
    if (pool_ == nullptr) {
        out.release();
        return;
    }
    pool_->GetBlock(out, this, index);
}

void IDataFile::SetTransform(const BlockTransformPtr& transform) {
    transform_ = transform;
}

void IDataFile::DetachFromPool() {
    if (pool_ != nullptr)
        pool_->DetachFile(this);
    pool_ = nullptr;
}
