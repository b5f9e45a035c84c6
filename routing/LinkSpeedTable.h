#pragma once
// Speed overrides attached to the links of the routing graph: per section one slot per page,
// each an ordered multiset of entries {offset of the crossing in the page, link number there,
// direction, speed byte}. An entry for a link is stored under the link's far crossing, with
// the link's number over there and its direction flipped.
//
// The speed byte (bit 7 an absolute cap, bits 0-6 a value in units of 2, 0 blocking the
// road) is shared: every entry holds a counted reference to it, so an entry can never point
// at a freed byte, and a cleared override's entries can be swept out whatever links can
// still be resolved.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class LinkIterator;

struct SpeedByte {
    std::uint8_t value = 0;
};

using SpeedBytePtr = vexo::RefCntPtr<SpeedByte, vexo::MTModel>;

class LinkSpeedTable {
public:
    // One slot per page of each section; every entry is dropped.
    void Build(const std::vector<std::uint32_t>& pagesPerSection);

    // Stores the override for the iterator's current link (direction 0 both, 1 and 2 one way
    // each).
    void Insert(const LinkIterator& link, const SpeedBytePtr& speed, std::uint32_t direction);
    // Removes the first entry of the link with this speed byte (any byte when null); false
    // when there was none.
    bool Remove(const LinkIterator& link, const SpeedByte* speed);
    // Removes every entry with this speed byte, in every section; answers how many.
    std::size_t RemoveEverywhere(const SpeedByte* speed);
    // The strongest override of the link for travel in direction d (0, 1, 2): the one whose
    // value is smallest, the first on a tie; null when there is none.
    const SpeedByte* GetLinkSpeedEntry(const LinkIterator& link, std::uint32_t direction) const;

    // Entries of a section.
    std::uint32_t Count(std::uint16_t section) const;
    // No section holds an entry.
    bool IsEmpty() const;

private:
    struct Entry {
        std::uint16_t offset;
        std::uint8_t link;
        std::uint8_t direction;
        SpeedBytePtr speed;
    };
    using Slot = std::multimap<std::pair<std::uint16_t, std::uint8_t>, Entry>;
    struct Section {
        std::vector<std::unique_ptr<Slot>> slots;
        std::uint32_t count = 0;
    };

    // The slot and key of an iterator's link: its far crossing and its number there.
    bool KeyOf(const LinkIterator& link, Section*& section, std::uint16_t& page,
               std::pair<std::uint16_t, std::uint8_t>& key) const;

    std::vector<Section> sections_;
};
