// Reads the input as both street files: the ExStreet chain is indexed and every key's
// record loaded; the LStreet reader loads the keys of its table and reads the block of
// every item of their texts, with and without geo streets.
#include "addressindex/ExStreetIndex.h"
#include "addressindex/LStreetReader.h"
#include "framework/storage/LittleEndian.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    root.WriteHostFile(L"\\s.stre", bytes);

    ExStreetIndex index;
    if (index.BuildExStreetIndex(L"\\s.stre")) {
        StreetSet set;
        for (std::uint32_t key = 0; key < 4 && index.KeyCount() != 0; ++key) {
            index.LoadExStreetRecord(key, set);
        }
        if (size >= 4) {
            index.LoadExStreetRecord(ReadLe32(data), set);
        }
    }

    LStreetReader reader;
    if (!reader.Open(L"\\s.stre")) {
        return 0;
    }
    const std::uint32_t table = ReadLe32(data);
    for (std::uint64_t at = table; at + 8 <= size && at < table + 64; at += 8) {
        for (std::uint8_t geo = 0; geo < 2; ++geo) {
            reader.SetGeoStreetFlag(geo);
            reader.ResetKey();
            reader.LoadKey(ReadLe32(data + at));
            const std::wstring text = reader.LoadedText();
            for (std::size_t bar = text.find(L'|'); bar != std::wstring::npos;
                 bar = text.find(L'|', bar + 1)) {
                const std::size_t end = text.find(L'@', bar);
                if (end == std::wstring::npos) {
                    break;
                }
                const std::wstring name = text.substr(bar + 1, end - bar - 1);
                std::vector<std::uint32_t> first;
                std::vector<std::uint32_t> full;
                if (reader.FindName(name, true)) {
                    reader.ReadNameIds(name, first, full);
                    reader.ReadIdList(
                        static_cast<std::uint32_t>(std::wcstoul(name.c_str(), nullptr, 10)), full);
                }
            }
        }
    }
    return 0;
}
