#pragma once
// The 16-byte map element selector: the map object id of a link in bits 0-27 of word 0 and
// its kind in bits 30-31, then three section positions that start as -1. The onboard server
// hands it to the routing engine's speed override operations; a traffic message's location
// elements are the same record, with a direction code as the kind (1 along the object's
// points, 2 as the object allows, 3 against them, 0 none).

#include <cstdint>

struct Item16 {
    // Kind bits: traffic messages select the whole link.
    static constexpr std::uint32_t kWholeLink = 1u << 31;
    // The kinds of a speed override's road: 2 (bits 10) the whole road, 1 (bits 01) one
    // direction told by its first shape point, 0 and 3 the other, told by its last.
    static constexpr std::uint32_t kKindWholeLink = 2;
    static constexpr std::uint32_t kKindFromFirstPoint = 1;
    static constexpr std::uint32_t kObjectIdMask = 0x0FFFFFFF;

    std::uint32_t word0 = 0;
    std::int32_t positions[3] = {-1, -1, -1};

    // A selector of the whole link of the object.
    static Item16 WholeLink(std::uint32_t objectId) {
        Item16 item;
        item.word0 = (objectId & kObjectIdMask) | kWholeLink;
        return item;
    }
    std::uint32_t ObjectId() const { return word0 & kObjectIdMask; }
    std::uint32_t Kind() const { return word0 >> 30; }
};

static_assert(sizeof(Item16) == 16, "the selector is 16 bytes");
