// Reads the bytes as a name file: names, full names, tokens and raw records of every record
// of the first pages, record after record as the map's references name them (each record
// starts after the end of the one before), so that each page is read once per kind of read;
// then at 2 positions the first bytes give, as a damaged reference points into a record
// (a read there may walk the rest of the page as parts, so there are few of them).
#include "mapdata/database/NameFile.h"
#include "mapdata/database/NameFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    root.WriteHostFile(L"\\t.nam", std::string_view(reinterpret_cast<const char*>(data), size));
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    NameFile names(cache);
    if (!names.Open(L"\\t"))
        return 0;
    auto read = [&names](std::uint32_t ref) {
        std::wstring name;
        std::list<NameToken> tokens;
        names.ReadName(ref, name, false, true, false);
        names.ReadName(ref, name, ref % 2 == 0, false, true);
        names.GetNameTokens(ref, tokens, ref % 3 == 0, ref % 5 == 0);
    };
    for (std::uint32_t page = 0; page < 3 && page * NameFormat::kPageSize < size; ++page) {
        std::uint32_t ref = page << NameFormat::kPageShift;
        for (std::string raw; ref >> NameFormat::kPageShift == page && names.GetRawRecord(ref, raw);
             ref += raw.size())
            read(ref);
    }
    const std::size_t span = std::min<std::size_t>(size, 3 * NameFormat::kPageSize);
    for (std::size_t i = 0; i + 1 < size && i < 4; i += 2)
        read(static_cast<std::uint32_t>((data[i] | data[i + 1] << 8) % span));
    return 0;
}
