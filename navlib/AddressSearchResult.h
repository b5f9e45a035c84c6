#pragma once
// Names a kind of map object to search for: a range of object type codes (streets are
// 1001 to 1091) or an explicit set of type codes (a point-of-interest category read from
// a category file), with the name and bitmap the lists show beside it.

#include <cstdint>
#include <set>
#include <string>

class AddressSearchResult {
public:
    static constexpr std::int32_t kFirstStreetType = 1001;
    static constexpr std::int32_t kLastStreetType = 1091;

    AddressSearchResult() = default;
    AddressSearchResult(const std::wstring& name, std::int32_t firstTypeCode,
                        std::int32_t lastTypeCode)
        : firstTypeCode(firstTypeCode), lastTypeCode(lastTypeCode), name(name) {}

    // True with type codes, or with both range ends set.
    bool isValid() const;
    // Decided by the left operand: with type codes, the same codes and name; without,
    // the same range and name. The bitmap name never counts.
    bool operator==(const AddressSearchResult& other) const;

    std::int32_t firstTypeCode = -1;
    std::int32_t lastTypeCode = -1;
    std::wstring name;
    std::wstring bitmapName;
    std::set<std::int32_t> typeCodes;
};
