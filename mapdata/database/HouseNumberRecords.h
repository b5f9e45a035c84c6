#pragma once
// The house numbers of a map object from "HouseNumbers.fsr" (see HouseNumberFormat.h).

#include "framework/geo/HouseNumberInfo.h"

#include <cstdint>

class IndexFile;

// Every record with the object's id, in file order: each sets the side schemes (the
// last record's remain) and appends its two numbers with their letters. True when at
// least one record was found; false too for a file whose records are shorter than
// their fields.
bool ReadHouseNumberRecords(const IndexFile& file, std::uint32_t id, HouseNumberInfo& out);
