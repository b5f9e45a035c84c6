// Reads the bytes as the packed house-number files of a map folder and reads the house
// numbers of every object id they can hold. Layout: the lengths of "Hn1Byte.dcr" and
// "Hn2Byte.dcr" (2 bytes each), their bytes, the rest is "Hn3Byte.dcr" (left out when
// empty, as the third file is optional).
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/database/HouseNumberFiles.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "platform/files/Files.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 4)
        return 0;
    auto part = [&](std::size_t at, std::size_t n) {
        return std::string_view(reinterpret_cast<const char*>(data) + at, n);
    };
    std::size_t one = data[0] | (data[1] << 8), two = data[2] | (data[3] << 8);
    one = one < size - 4 ? one : size - 4;
    two = two < size - 4 - one ? two : size - 4 - one;
    const std::size_t three = size - 4 - one - two;
    root.WriteHostFile(L"\\h\\Hn1Byte.dcr", part(4, one));
    root.WriteHostFile(L"\\h\\Hn2Byte.dcr", part(4 + one, two));
    if (three != 0) {
        root.WriteHostFile(L"\\h\\Hn3Byte.dcr", part(4 + one + two, three));
    } else {
        DeleteFileW(L"\\h\\Hn3Byte.dcr");
    }

    HouseNumberFiles files;
    if (!files.Open(L"\\h", false))
        return 0;
    // Every id whose record can lie in the smallest of the files, and ids far beyond.
    const std::uint32_t records =
        static_cast<std::uint32_t>(one / HouseNumberFormat::RecordSize(0));
    std::vector<std::uint32_t> ids;
    for (std::uint32_t number = 0; number <= records + 1 && number < 4096; ++number)
        ids.push_back(128 + number / 127 * 128 + number % 127);
    for (std::uint32_t id : {0u, 127u, 255u, 0x7FFFFFFFu, 0xFFFFFF80u, 0xFFFFFFFEu})
        ids.push_back(id);
    bool listed = false;
    for (std::uint32_t id : ids) {
        HouseNumberInfo info;
        if (!files.Read(id, info))
            continue;
        HouseNumberPosition position{};
        for (std::uint32_t value : {1u, 2u, 7u, 100u, 0xFFFFFFu}) {
            info.Contains(HouseNumber{value, 0}, position);
            info.Contains(HouseNumber{value, 'A'}, position);
        }
        // Listing is bounded per range, but long: once per input.
        if (!listed) {
            std::vector<std::wstring> list;
            info.GetNumbers(list);
            listed = true;
        }
    }
    files.Close();
    return 0;
}
