#pragma once
// The name of an area record as the map data access hands names out: converted from the
// map's narrow text and title-cased.

#include "mapdata/database/AreaRecord.h"

#include <string>

std::wstring AreaNameText(const AreaRecord& record);

// The same for any narrow text of the map database, bounded by `end`.
std::wstring DatabaseText(const char* begin, const char* end);
