#pragma once
// The lookups of the ADAS records in the sign tables of a map.

#include "mapdata/database/SignTables.h"

#include <cstdint>
#include <vector>

struct SignLookupResult {
    std::uint16_t enumValue = 0;
    std::uint8_t flag = 0;
};

// The sign numbers "Cookie2Sign.txt" stores for the object id; empty when absent.
std::vector<std::uint16_t> GetSigns(const SignTables& tables, std::uint32_t objectId);

// Reloads "Sign2Enum.txt" and answers the entry of the sign number. A number missing from
// the table takes the entry of the next larger number; {0, 0} when every number is below.
SignLookupResult LookupSign(SignTables& tables, std::uint32_t sign);
