#pragma once
// Walks the text items of an ADAS record's text block. It holds its own copy of the block,
// so it stays usable after the record is gone. An item that does not fit inside the block
// ends the walk.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/database/AdasItems.h"

#include <cstdint>
#include <vector>

class AdasTextIterator {
public:
    // An iterator that is not valid.
    AdasTextIterator() = default;
    // The items of the block bytes (without the block's length field).
    AdasTextIterator(const std::uint8_t* items, std::uint32_t size);
    virtual ~AdasTextIterator() = default;

    // Moves to the next item; answers IsValid.
    virtual bool Next();
    virtual void Current(AdasTextItem& out) const;
    virtual bool IsValid() const;

private:
    std::uint32_t ItemLength() const;

    std::vector<std::uint8_t> block_;
    std::uint32_t position_ = 0;
};

using AdasTextIteratorPtr = vexo::RefCntPtr<AdasTextIterator, vexo::MTModel>;
