#include "mapdata/database/SignLookup.h"

#include <algorithm>

std::vector<std::uint16_t> GetSigns(const SignTables& tables, std::uint32_t objectId) {
    auto it = tables.Cookie2Sign().find(objectId);
    return it != tables.Cookie2Sign().end() ? it->second : std::vector<std::uint16_t>{};
}

SignLookupResult LookupSign(SignTables& tables, std::uint32_t sign) {
    tables.LoadSign2Enum();
    const std::vector<SignEnumEntry>& entries = tables.Sign2Enum();
    auto it = std::lower_bound(
        entries.begin(), entries.end(), sign,
        [](const SignEnumEntry& entry, std::uint32_t number) { return entry.signNumber < number; });
    if (it == entries.end())
        return {};
    return SignLookupResult{it->value, static_cast<std::uint8_t>(it->flag)};
}
