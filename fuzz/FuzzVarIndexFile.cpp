// Opens the bytes as a variable-length index file and walks every key it finds.
#include "mapdata/index/VarIndexFile.h"
#include "tests/support/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\t.fsx", std::string_view(reinterpret_cast<const char*>(data), size));
    VarIndexFile file;
    if (file.Open(L"\\t.fsx")) {
        // Keys: the first bytes of the input, and every 32-bit value from 0 to 3.
        for (std::uint32_t k = 0; k < 5; ++k) {
            std::uint8_t key[8] = {static_cast<std::uint8_t>(k)};
            const std::uint8_t* bytes = k < 4 ? key : data;
            std::uint32_t length = k < 4 ? 4 : static_cast<std::uint32_t>(size < 8 ? size : 8);
            for (auto it = file.Find(bytes, length, k % 2 == 0); it.IsValid(); it.Next()) {
            }
        }
    }
    return 0;
}
