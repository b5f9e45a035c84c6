// Opens the bytes as a variable-length index file and walks the records of a few keys.
// The magic and the version are set, so that every input reaches the layout checks.
#include "mapdata/index/VarIndexFile.h"
#include "mapdata/index/VarIndexFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 8) {
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>(VarIndexFormat::kMagic >> (8 * i));
            bytes[4 + i] = static_cast<char>(VarIndexFormat::kMinVersion >> (8 * i));
        }
    }
    root.WriteHostFile(L"\\t.fsx", bytes);
    VarIndexFile file;
    if (file.Open(L"\\t.fsx")) {
        // Keys: the 32-bit values 0 to 3, and the input's first bytes.
        for (std::uint32_t k = 0; k < 5; ++k) {
            std::uint8_t key[4] = {static_cast<std::uint8_t>(k)};
            const std::uint8_t* bytes = k < 4 ? key : data;
            std::uint32_t length = k < 4 ? 4 : static_cast<std::uint32_t>(size < 8 ? size : 8);
            for (auto it = file.Find(bytes, length, k % 2 == 0); it.IsValid(); it.Next()) {
            }
        }
    }
    return 0;
}
