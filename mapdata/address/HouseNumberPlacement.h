#pragma once
// Where a house number lies on a street, whether a street has it, and which numbers a
// street has. The street index describes a street as the map objects that form it; the
// numbers come from the objects' house-number records, and a number of a range is placed
// by dividing its object's polyline into equal parts (StreetShape).

#include "framework/geo/GeoPointF.h"
#include "framework/geo/HouseNumber.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/AddressPosition.h"
#include "mapdata/address/AddressResultShape.h"

#include <cstdint>
#include <string>
#include <vector>

// The positions of the number on the objects (at most one per object, ascending by object
// id), each with its object's text: the street name, or the area name before it when the
// context asks for area names. With firstOnly the first object holding the number ends the
// search, and when none holds it (or the number is 0) one fallback position is given: the
// middle point of the only object, or of the object nearest to the centroid of all their
// points. Objects without points give no position.
void LocateHouseNumber(const AddressResultShape* context, std::vector<AddressPositionPtr>& result,
                       const std::vector<std::uint32_t>& ids, const HouseNumber& number,
                       bool firstOnly, const std::wstring& streetName);

// Where number `at.index` of a range of `at.count` numbers lies along the polyline (degrees):
// the centre of its part of `at.count` equal parts. Rounding can place fewer points, and a
// polyline of one point or of no length places none: the last placed point stands in for a
// missing one, the middle point for a polyline that placed nothing. A range longer than
// any listing may be (it comes from a damaged record) lies at the middle point too. A
// polyline without points gives (0, 0).
GeoPointF PlaceHouseNumberInRange(const std::vector<GeoPointF>& points,
                                  const HouseNumberPosition& at);

// True when some object's house-number record holds the number (never for number 0).
bool FindObjectWithHouseNumber(const AddressResultShape* context,
                               const std::vector<std::uint32_t>& ids, const HouseNumber& number);

// Appends the house-number texts of all the objects to texts, then sorts the whole list by
// plain character order ("10" before "2") and removes repeated texts. True when the list
// is not empty.
bool CollectHouseNumbers(const AddressResultShape* context, const std::vector<std::uint32_t>& ids,
                         std::vector<std::wstring>& texts);
