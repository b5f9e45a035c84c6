#pragma once
// The names of the map objects that lie near a place, in a rectangle or along a route, for
// the name searches of the street index and of the overlay maps: every labelled object
// that passes the request's filters adds one NameEntry per part of its name, with its
// distance.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/address/NamedObjectList.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/database/MapObjectEntry.h"
#include "mapdata/index/RecordIterator.h"

#include <cstddef>
#include <cstdint>

class MapDataset;

// Records of the point-of-interest index tables that CollectNamedObjectsFromIndex reads:
// type code, the name (NUL-terminated, at most 64 bytes), object id and rank.
namespace PoiIndexRecord {
constexpr std::uint32_t kTypeOffset = 2;
constexpr std::uint32_t kNameOffset = 4;
constexpr std::uint32_t kNameSize = 64;
constexpr std::uint32_t kIdOffset = 68;
constexpr std::uint32_t kRankOffset = 72;
constexpr std::uint32_t kMinimumSize = 74;
// Entries of a rank below this are marked like names after a backslash.
constexpr std::int16_t kMarkedRankLimit = 100;
} // namespace PoiIndexRecord

// Replaces the list's names with those of the objects of the request's rectangle, or,
// when the request has a route, of a corridor of the request's radius along it.
void CollectNamedObjects(MapDataset& dataset, NamedObjectList& list, const SearchRequest& request);

// Replaces the list's names with one entry per record of the index table (only the objects
// of the country when countryCode is not 0). Tables whose records are too short for their
// fields give no names.
void CollectNamedObjectsFromIndex(MapDataset& dataset, NamedObjectList& list,
                                  RecordIterator iterator, const GeoRect& rectangle,
                                  std::uint16_t countryCode);

// Appends one entry per part of the object's full name; distance is kept for objects of a
// type code below 1000 only.
void AddObjectNames(MapDataset& dataset, NamedObjectList& list, const MapObjectEntry& entry,
                    std::uint32_t id, double distance);

// Route points per query of a corridor search of the width (metres): 25 up to 200 m, 35 up
// to 2 km, 80 up to 5 km, 100 up to 20 km, 120 beyond.
std::size_t CorridorBatchSize(std::int32_t width);

// Whether the object carries a label: not an area of type class 2, and either marked by
// bit 14 of its attribute word or a named point object; never with bit 31 set.
bool IsLabelledEntry(const MapObjectEntry& entry);
