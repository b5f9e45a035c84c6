#include "mapdata/cache/BlockTransform.h"

#include <new>

void BlockTransform::OnLoad(std::uint8_t*, IDataFile*, std::uint32_t) {}

void BlockTransform::OnRelease(std::uint8_t*, IDataFile*, std::uint32_t) {}

BlockTransformPtr MakeIdentityTransform() {
    BlockTransform* transform = new (std::nothrow) BlockTransform;
    BlockTransformPtr result(transform);
    if (transform != nullptr && result.IsEmpty())
        delete transform;
    return result;
}
