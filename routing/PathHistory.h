#pragma once
// The route search's view of the path already built, as the link iterators read it to test
// manoeuvres over several roads, with the store of manoeuvres a backward search has yet to
// check. The route search implements it.

#include <cstdint>
#include <map>
#include <vector>

// Pending manoeuvres by crossing position (page in the high half, offset in the low half, so
// keys order page first); equal keys keep their order of insertion.
using PendingManoeuvres = std::multimap<std::uint32_t, std::vector<std::uint16_t>>;

class PathHistory {
public:
    virtual ~PathHistory() = default;

    // Steps to the previous crossing of the path.
    virtual void StepBack() = 0;
    // An element is current.
    virtual bool IsValid() const = 0;
    // Back to the current crossing.
    virtual void Rewind() = 0;
    // The link number by which the path leaves (forward search: enters) the element's
    // crossing, numbered at that crossing.
    virtual std::uint32_t Current() const = 0;
    virtual PendingManoeuvres& Pending() = 0;
};

inline std::uint32_t PendingKey(std::uint16_t page, std::uint16_t offset) {
    return (static_cast<std::uint32_t>(page) << 16) | offset;
}
