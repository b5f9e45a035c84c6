// Reads the house numbers of object 1 from records of "HouseNumbers.fsr" made of the input,
// then looks up numbers in them and places each along a street, as the address search does
// with a damaged record: every range, however long its records make it, is placed at once.
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/HouseNumberPlacement.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/database/HouseNumberRecords.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    IndexFileWriter table(
        std::vector<std::uint16_t>(std::begin(HouseNumberFormat::kIndexFieldTypes),
                                   std::end(HouseNumberFormat::kIndexFieldTypes)),
        1);
    // Records of 20 bytes for object 1: the input's bytes after the id.
    constexpr std::size_t kRecord = 20;
    for (std::size_t at = 0; at + kRecord - 4 <= size && at < 16 * kRecord; at += kRecord - 4) {
        std::vector<std::uint8_t> record{1, 0, 0, 0};
        record.insert(record.end(), data + at, data + at + kRecord - 4);
        table.AddRawRecord(record);
    }
    if (table.RecordCount() == 0)
        return 0;
    table.WriteTo(root, L"\\h.fsr");
    IndexFile file;
    if (!file.Open(L"\\h.fsr"))
        return 0;
    HouseNumberInfo info;
    info.Clear();
    if (!ReadHouseNumberRecords(file, 1, info))
        return 0;
    const std::vector<GeoPointF> street{{13.40f, 52.50f}, {13.41f, 52.50f}, {13.41f, 52.51f}};
    // The numbers the records name, and a few around them.
    std::vector<HouseNumber> numbers;
    for (const HouseNumberArray* side : {&info.firstNumbers, &info.secondNumbers})
        for (const HouseNumber& n : *side)
            for (std::uint32_t d : {0u, 1u, 2u})
                numbers.push_back(HouseNumber{n.value + d, n.letter});
    for (const HouseNumber& number : numbers) {
        HouseNumberPosition at{0, 1};
        if (info.Contains(number, at))
            PlaceHouseNumberInRange(street, at);
    }
    return 0;
}
