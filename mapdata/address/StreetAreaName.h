#pragma once
// The display text of a street object for results that list streets across places: the
// area (district) that the object's full name gives before the street name.

#include "mapdata/address/AddressResultShape.h"

#include <cstdint>
#include <string>

// text = the area right before "~" + streetName in the object's full name (StreetAreaText);
// the street name when there is none or the name cannot be read. Always true.
bool GetStreetAreaName(const AddressResultShape* context, std::uint32_t objectId,
                       const std::wstring& streetName, std::wstring& text);
