// Reads the bytes as a level file, for the profile its first byte chooses, to its end.
#include "mapdata/database/LevelFileReader.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\m\\x.lvl", std::string_view(reinterpret_cast<const char*>(data), size));
    LevelFileReader reader(L"\\m\\x.map", size > 0 ? data[0] % 4 : 0, SfsMountPtr());
    for (int levels = 0; levels < 100 && reader.ReadNext(); ++levels) {
    }
    return 0;
}
