#pragma once
// A crossing's address in the routing graph: its position in its section's page file, an
// extra word, and the section index.

#include "navlib/records/RecordPos.h"

#include <cstdint>

struct CrossingRef {
    std::uint16_t page = RecordPos::kNoPage;
    std::uint16_t offset = RecordPos::kNoPage;
    std::uint32_t aux = 0xFFFFFFFF; // the link id a lookup searched for; -1 when not set
    std::uint16_t section = 0;

    RecordPos Position() const { return RecordPos{page, offset}; }
    static CrossingRef At(RecordPos position, std::uint16_t section) {
        return CrossingRef{position.page, position.offset, 0xFFFFFFFF, section};
    }
};
