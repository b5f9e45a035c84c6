// Reads the bytes as the two sign tables of a map and looks up what they hold. Layout:
// the length of "Cookie2Sign.txt" (2 bytes), its text, the rest is "Sign2Enum.txt".
#include "mapdata/database/SignLookup.h"
#include "mapdata/database/SignTables.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 2)
        return 0;
    std::size_t first = data[0] | (data[1] << 8);
    first = first < size - 2 ? first : size - 2;
    const auto* text = reinterpret_cast<const char*>(data) + 2;
    root.WriteHostFile(L"\\m\\adas\\Cookie2Sign.txt", std::string_view(text, first));
    root.WriteHostFile(L"\\m\\adas\\Sign2Enum.txt",
                       std::string_view(text + first, size - 2 - first));

    SignTables tables;
    tables.Load(L"\\m\\adas");
    // The first keys the table holds and their neighbours, then the sign numbers they give
    // (each lookup reloads "Sign2Enum.txt", so the lists are copied first).
    std::vector<std::uint16_t> signs;
    std::size_t keys = 0;
    for (const auto& [key, list] : tables.Cookie2Sign()) {
        for (std::uint32_t id : {key - 1, key, key + 1})
            GetSigns(tables, id);
        signs.insert(signs.end(), list.begin(), list.end());
        if (++keys == 64)
            break;
    }
    for (std::uint32_t sign : {0u, 1u, 274u, 0xFFFFu, 0x10000u, 0xFFFFFFFFu})
        LookupSign(tables, sign);
    signs.resize(signs.size() < 64 ? signs.size() : 64);
    for (std::uint16_t sign : signs)
        LookupSign(tables, sign);
    const std::vector<SignEnumEntry> entries = tables.Sign2Enum();
    for (std::size_t i = 0; i < entries.size() && i < 64; ++i)
        LookupSign(tables, entries[i].signNumber + 1u);
    return 0;
}
