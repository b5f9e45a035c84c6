#pragma once
// The streets that cross a street: the street index gives the street as the map objects
// that form it; the crossing streets are the other road objects that start or end where
// one of those objects starts or ends.

#include "framework/geo/GeoPoint.h"
#include "mapdata/address/AddressResultItem.h"
#include "mapdata/address/AddressResultShape.h"

#include <cstdint>
#include <string>
#include <vector>

// Type codes the point query stops on, [first, end), and those reported as crossings.
namespace CrossingTypes {
constexpr std::int32_t kQueryFirst = 1000;
constexpr std::int32_t kQueryEnd = 1091;
constexpr std::uint16_t kReportedFirst = 1005;
constexpr std::uint16_t kReportedLast = 1090;
} // namespace CrossingTypes

// One item per crossing street, at its junction point, sorted by the collated order of the
// street parts of the names and then by object id. A crossing street's object is reported
// once, and only the first object found of each name. Objects of the street with fewer
// than two points are passed over.
void FindCrossings(const AddressResultShape* context, std::vector<AddressResultItemPtr>& result,
                   const std::wstring& streetName, const std::vector<std::uint32_t>& ids);

// Point i of the street object when it is the first or last point of the crossing object;
// (0, 0) otherwise.
GeoPoint JunctionPoint(const AddressResultShape* context, std::uint32_t streetId,
                       std::uint32_t crossingId, std::uint32_t pointIndex);
