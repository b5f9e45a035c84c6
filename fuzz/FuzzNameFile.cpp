// Reads the bytes as a name file: names, full names, tokens and raw records at every
// position of the first pages.
#include "mapdata/database/NameFile.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <list>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\t.nam", std::string_view(reinterpret_cast<const char*>(data), size));
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    NameFile names(cache);
    if (names.Open(L"\\t")) {
        for (std::uint32_t ref = 0; ref < size && ref < 3 * 8192; ref += 7) {
            std::wstring name;
            std::list<NameToken> tokens;
            std::string raw;
            names.ReadName(ref, name, false, true, false);
            names.ReadName(ref, name, ref % 2 == 0, false, true);
            names.GetNameTokens(ref, tokens, ref % 3 == 0, ref % 5 == 0);
            names.GetRawRecord(ref, raw);
        }
    }
    return 0;
}
