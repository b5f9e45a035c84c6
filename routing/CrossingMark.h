#pragma once
// The route search's mark of one crossing in one section: which searches reached it, whether
// it roots its section's tree, the link the path came in by, and a value that is the id of
// its queue entry while it waits and its cost once it is settled.
//
// The value holds a queue entry id (an index into the queue's entry store), never a pointer,
// so that the mark stays 8 bytes and correct on any pointer width.

#include <bit>
#include <cstdint>

struct CrossingMark {
    static constexpr std::uint8_t kForward = 1;
    static constexpr std::uint8_t kBackward = 2;
    static constexpr std::uint8_t kRoot = 4;
    static constexpr std::uint32_t kNoLink = 31;
    static constexpr std::uint8_t kFresh = 0xF8; // entry link 31, no bits

    std::uint8_t flags = kFresh;
    std::uint32_t value = 0;

    std::uint32_t EntryLink() const { return flags >> 3; }
    void SetEntryLink(std::uint32_t link) {
        flags = static_cast<std::uint8_t>((flags & 7) | ((link & 31) << 3));
    }
    bool Has(std::uint8_t bit) const { return (flags & bit) != 0; }
    void Set(std::uint8_t bit) { flags = static_cast<std::uint8_t>(flags | bit); }

    // While waiting: the queue entry id (0 = no entry).
    std::uint32_t EntryId() const { return value; }
    void SetEntryId(std::uint32_t id) { value = id; }
    // Once settled: the cost.
    float Cost() const { return std::bit_cast<float>(value); }
    void SetCost(float cost) { value = std::bit_cast<std::uint32_t>(cost); }
};

static_assert(sizeof(CrossingMark) == 8, "a mark is 8 bytes");
