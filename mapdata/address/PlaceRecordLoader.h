#pragma once
// Turns the current record of the place table of a city cursor into the cursor's current
// PlaceRecord: names, the map object of the place, its area reference, postal code,
// bounding rectangle and class.

#include "mapdata/address/CityCursor.h"
#include "mapdata/address/IPlaceSearchModule.h"

#include <cstdint>

// Area records of the two area trees, as far as the place loading reads them.
namespace PlaceAreaRecord {
constexpr std::uint32_t kEObjectIdOffset = 10;
constexpr std::uint32_t kEBoundsOffset = 14;
constexpr std::uint32_t kNObjectIdOffset = 14;
constexpr std::uint32_t kNBoundsOffset = 18;
constexpr std::uint32_t kBoundsSize = 16;
} // namespace PlaceAreaRecord

// Loads the record the cursor's place table iterator stands on and makes it the cursor's
// current place; false, with the current place kept, when there is no record (or it is
// too short for its fields). When the scope passes over small places, the cursor is
// stepped (through its own Next) past places of a class below 100; when the hits end
// while stepping, nothing is loaded and the answer is false.
bool LoadPlaceRecord(CityCursor& source, IPlaceSearchModule& module);

// Moves the cursor's place table iterator to the record that its current name hit names,
// then loads it; false when the name search has no current hit.
bool SeekAndLoadPlaceRecord(CityCursor& source, IPlaceSearchModule& module);
