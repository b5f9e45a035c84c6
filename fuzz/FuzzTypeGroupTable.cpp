// Loads the bytes as the type-group table "ETypeP.fsr".
#include "mapdata/database/TypeGroupTable.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\ETypeP.fsr",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    TypeGroupTable table;
    table.Load(L"\\ETypeP.fsr", false);
    for (const auto& [key, values] : table.Groups())
        table.Find(key + static_cast<std::uint32_t>(values.size()));
    return 0;
}
