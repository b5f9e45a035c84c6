#pragma once
// A step applied to every block of a data file when it is loaded and when it is
// released. This base is the identity transform.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

#include <cstdint>

class IDataFile;

class BlockTransform {
public:
    virtual ~BlockTransform() = default;
    virtual void OnLoad(std::uint8_t* data, IDataFile* file, std::uint32_t index);
    virtual void OnRelease(std::uint8_t* data, IDataFile* file, std::uint32_t index);

    // True when OnLoad changes the block's bytes, so a read-only view must be copied
    // before the transform runs on it.
    virtual bool ChangesBlocks() const { return false; }
};

using BlockTransformPtr = vexo::RefCntPtr<BlockTransform, vexo::STModel>;

// The identity transform that a data file starts with.
BlockTransformPtr MakeIdentityTransform();
