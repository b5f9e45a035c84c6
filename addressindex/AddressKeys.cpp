#include "addressindex/AddressKeys.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/NameConversion.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <cstring>

std::array<std::uint8_t, AddressKeys::kNameBytes> NarrowKeyName(const std::wstring& name) {
    std::array<std::uint8_t, AddressKeys::kNameBytes> out{};
    std::string narrow(name.size() + 1, '\0');
    const std::size_t n = WideToAnsi(narrow.data(), name.c_str(), name.size());
    std::memcpy(out.data(), narrow.data(), std::min<std::size_t>(n, out.size()));
    return out;
}

namespace {

std::uint32_t NameLength(const std::array<std::uint8_t, AddressKeys::kNameBytes>& name) {
    return static_cast<std::uint32_t>(std::find(name.begin(), name.end(), 0) - name.begin());
}

void Put16(std::vector<std::uint8_t>& key, std::uint16_t value) {
    key.push_back(static_cast<std::uint8_t>(value));
    key.push_back(static_cast<std::uint8_t>(value >> 8));
}

NameSearchCursor SearchWithPrefix(NameIndexFile& table, const std::uint16_t* group,
                                  const std::wstring& name, std::uint32_t mode, bool keepDigraphs) {
    std::vector<std::uint8_t> key;
    if (group != nullptr) {
        Put16(key, *group);
    }
    const auto narrow = NarrowKeyName(name);
    key.insert(key.end(), narrow.begin(), narrow.end());
    return table.Search(key.data(), static_cast<std::uint32_t>(key.size()), mode, keepDigraphs);
}

} // namespace

TypedKeyIterator FindByKeyFields(const TypedIndexFile& file,
                                 const std::vector<TypedKeyValue>& fields, bool prefix) {
    std::vector<std::uint8_t> key;
    for (const TypedKeyValue& field : fields) {
        const KeyField bytes = field.GetBytes();
        if (bytes.data != nullptr) {
            key.insert(key.end(), bytes.data, bytes.data + bytes.width);
        }
    }
    if (key.empty()) {
        return TypedKeyIterator();
    }
    return TypedKeyIterator(file.Find(key.data(), static_cast<std::uint32_t>(key.size()), prefix),
                            file.KeyFields());
}

KeyIterator FindGlobalPois(const TypedIndexFile& file, std::uint16_t country,
                           std::uint16_t category, const std::wstring& name, bool prefix) {
    std::vector<std::uint8_t> key;
    Put16(key, country);
    Put16(key, category);
    const auto narrow = NarrowKeyName(name);
    const std::uint32_t length = prefix ? NameLength(narrow) : AddressKeys::kNameBytes;
    key.insert(key.end(), narrow.begin(), narrow.begin() + length);
    return file.Find(key.data(), static_cast<std::uint32_t>(key.size()), false);
}

NameSearchCursor SearchCityNames(NameIndexFile& table, const std::wstring& name, std::uint32_t mode,
                                 bool keepDigraphs) {
    return SearchWithPrefix(table, nullptr, name, mode, keepDigraphs);
}

NameSearchCursor SearchCityNamesOfCountry(NameIndexFile& table, std::uint16_t country,
                                          const std::wstring& name, std::uint32_t mode,
                                          bool keepDigraphs) {
    return SearchWithPrefix(table, &country, name, mode, keepDigraphs);
}

NameSearchCursor SearchCityNamesOfFederalState(NameIndexFile& table, std::uint16_t state,
                                               const std::wstring& name, std::uint32_t mode,
                                               bool keepDigraphs) {
    return SearchWithPrefix(table, &state, name, mode, keepDigraphs);
}

PresentedPostalCode PresentPostalCodeRecord(const RecordIterator& at, std::uint32_t layout) {
    using namespace PostalLayout;
    PresentedPostalCode out{};
    WriteLe32(&out[kCityOffset], kNoCity);
    if (!at.IsValid()) {
        return out;
    }
    const std::uint8_t* r = at.Record();
    const std::uint32_t size = at.RecordSize();
    // Where each layout keeps its fields: country, code, city, rectangle (-1: none).
    struct Fields {
        int country, code, city, rect;
        std::uint32_t size;
    };
    static constexpr Fields kLayouts[4] = {
        {-1, 0, -1, -1, 16}, {-1, 0, -1, 16, 32}, {0, 2, -1, 18, 34}, {0, 2, 18, 22, 38}};
    if (layout >= 4 || size < kLayouts[layout].size) {
        return out;
    }
    const Fields& f = kLayouts[layout];
    if (f.country >= 0) {
        std::memcpy(&out[kCountryOffset], r + f.country, 2);
    }
    std::memcpy(&out[kCodeOffset], r + f.code, kCodeSize);
    if (f.city >= 0) {
        std::memcpy(&out[kCityOffset], r + f.city, 4);
    }
    if (f.rect >= 0) {
        std::memcpy(&out[kRectOffset], r + f.rect, 16);
    }
    return out;
}

GeoRectF PostalCodeRectangle(const PresentedPostalCode& record) {
    const std::uint8_t* p = &record[PostalLayout::kRectOffset];
    return GeoRectF{ReadLeFloat(p), ReadLeFloat(p + 4), ReadLeFloat(p + 8), ReadLeFloat(p + 12)};
}

std::uint16_t PostalCodeCountry(const PresentedPostalCode& record) {
    return ReadLe16(&record[PostalLayout::kCountryOffset]);
}

std::uint32_t PostalCodeCity(const PresentedPostalCode& record) {
    return ReadLe32(&record[PostalLayout::kCityOffset]);
}

std::wstring PostalCodeText(const PresentedPostalCode& record) {
    const char* begin = reinterpret_cast<const char*>(&record[PostalLayout::kCodeOffset]);
    const auto wide = ConvertNameToWide(begin, begin + PostalLayout::kCodeSize);
    return wide ? std::wstring(wide.get()) : std::wstring();
}
