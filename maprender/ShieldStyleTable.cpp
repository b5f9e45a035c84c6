#include "maprender/ShieldStyleTable.h"

namespace {

struct CountryShields {
    std::uint16_t country;
    const wchar_t* firstPrefix;
    COLORREF first1;
    COLORREF first2;
    const wchar_t* secondPrefix;
    COLORREF second1;
    COLORREF second2;
};

// Colours are GDI values (0x00BBGGRR).
constexpr CountryShields kCountries[] = {
    {17, L"A", 0xFF0000, 0xFFFFFF, L"B", 0x00C8FF, 0x000000},
    {4, L"A", 0xFF0000, 0xFFFFFF, L"S", 0xFF0000, 0xFFFFFF},
    {45, L"A", 0x0000FF, 0xFFFFFF, L"", 0xFF0000, 0xFFFFFF},
    {24, L"A", 0x00FF00, 0xFFFFFF, L"SS", 0xFF0000, 0xFFFFFF},
    {16, L"A", 0x0000FF, 0xFFFFFF, L"N", 0x0000FF, 0xFFFFFF},
    {26, L"A", 0xFF0000, 0xFFFFFF, L"", 0xFF0000, 0xFFFFFF},
    {32, L"A", 0x0000FF, 0xFFFFFF, L"N", 0x0000FF, 0xFFFFFF},
    {2, L"A", 0x0000FF, 0xFFFFFF, L"Cg", 0x00FF00, 0xFFFFFF},
    {6, L"E", 0xFF0000, 0xFFFFFF, L"N", 0xFFFFFF, 0x000000},
    {12, L"", 0x00C8FF, 0x000000, L"", 0xFFFFFF, 0x000000},
    {48, L"M", 0xFF0000, 0xFFFFFF, L"A", 0x008000, 0x00C8FF},
    {15, L"", 0x0000FF, 0xFFFFFF, L"", 0x00C8FF, 0x000000},
    {23, L"M", 0xFF0000, 0xFFFFFF, L"N", 0x00FF00, 0x00C8FF},
    {28, L"A", 0xFF0000, 0xFFFFFF, L"N", 0x0000FF, 0xFFFFFF},
    {33, L"A", 0x0000FF, 0xFFFFFF, L"N", 0x00C8FF, 0x000000},
    {34, L"E", 0x00FF00, 0xFFFFFF, L"", 0xFFFFFF, 0x000000},
    {36, L"A", 0xFF0000, 0xFFFFFF, L"Ip", 0x0000FF, 0xFFFFFF},
    {39, L"A", 0x00FF00, 0xFFFFFF, L"Ss", 0xFF0000, 0xFFFFFF},
    {43, L"A", 0xFF0000, 0xFFFFFF, L"N", 0x0000FF, 0xFFFFFF},
    {44, L"E", 0x00FF00, 0xFFFFFF, L"", 0xFF0000, 0xFFFFFF},
    {20, L"", 0x000000, 0x000000, L"", 0x000000, 0x000000},
    {10, L"HWY", 0xFFFFFF, 0x000000, L"AUT", 0xFFFFFF, 0x000000},
    {49, L"I", 0xFF0000, 0xFFFFFF, L"US", 0xFFFFFF, 0x000000},
};

} // namespace

const ShieldStyleTable& ShieldStyleTable::Instance() {
    static const ShieldStyleTable table;
    return table;
}

ShieldStyleTable::ShieldStyleTable() {
    // Entries of one key keep their insertion order: the first class, then the second.
    for (const CountryShields& c : kCountries) {
        styles_.emplace(c.country, ShieldStyle{c.firstPrefix, c.first1, c.first2});
        styles_.emplace(c.country, ShieldStyle{c.secondPrefix, c.second1, c.second2});
    }
}

const ShieldStyle* ShieldStyleTable::Find(std::uint32_t country, std::uint32_t roadClass) const {
    auto it = styles_.find(static_cast<std::uint16_t>(country & 0xFFFF));
    if (it == styles_.end())
        it = styles_.find(kFallbackCountry);
    if (roadClass == kFirstRoadClass)
        return &it->second;
    if (roadClass == kSecondRoadClass || roadClass == kThirdRoadClass)
        return &std::next(it)->second;
    return nullptr;
}

std::wstring ShieldStyleTable::GetPrefix(std::uint32_t country, std::uint32_t roadClass) const {
    const ShieldStyle* style = Find(country, roadClass);
    return style != nullptr ? style->prefix : std::wstring();
}

ShieldColours ShieldStyleTable::GetColours(std::uint32_t country, std::uint32_t roadClass) const {
    const ShieldStyle* style = Find(country, roadClass);
    return style != nullptr ? ShieldColours{style->colour1, style->colour2} : ShieldColours{};
}
