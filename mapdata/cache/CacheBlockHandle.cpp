#include "mapdata/cache/CacheBlockHandle.h"

#include "mapdata/cache/IDataFile.h"

CacheBlockHandle::~CacheBlockHandle() {
    if (file_ != nullptr && data_ != nullptr)
        file_->ReleaseBlock(data_, index_);
}
