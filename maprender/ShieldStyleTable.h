#pragma once
// The road-number shield styles of each country: for the first and the second numbered
// road class a prefix (the letters that start a route number of that class) and the two
// colours of the shield (fill, then outline and letters). Built once from a constant table
// and read without locks afterwards.

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <map>
#include <string>

struct ShieldStyle {
    std::wstring prefix;
    COLORREF colour1 = 0;
    COLORREF colour2 = 0;
};

struct ShieldColours {
    COLORREF colour1 = 0;
    COLORREF colour2 = 0;

    bool operator==(const ShieldColours&) const = default;
};

class ShieldStyleTable {
public:
    static constexpr std::uint32_t kFirstRoadClass = 1010;
    static constexpr std::uint32_t kSecondRoadClass = 1020;
    static constexpr std::uint32_t kThirdRoadClass = 1030; // styled like the second
    static constexpr std::uint16_t kFallbackCountry = 17;

    // The process-wide table.
    static const ShieldStyleTable& Instance();

    // A copy of the prefix; empty when the class has no entry.
    std::wstring GetPrefix(std::uint32_t country, std::uint32_t roadClass) const;
    // {0, 0} when the class has no entry.
    ShieldColours GetColours(std::uint32_t country, std::uint32_t roadClass) const;

    std::size_t Size() const { return styles_.size(); }

private:
    ShieldStyleTable();
    // The entry of the class: the country's first entry (or the fallback country's when it
    // has none) for the first class, the one after it for the second and third; null for
    // any other class.
    const ShieldStyle* Find(std::uint32_t country, std::uint32_t roadClass) const;

    std::multimap<std::uint16_t, ShieldStyle> styles_;
};
