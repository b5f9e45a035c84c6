#include "tests/mapdata/address/AddressMap.h"

#include "mapdata/database/HouseNumberFormat.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <iterator>

FixtureTown AddressMap::Town(const std::string& extraDescription) {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(
        ParseFixtureTown(std::string(kFixtureTownDescription) + extraDescription, town, error))
        << error;
    return town;
}

AddressMap::AddressMap(const std::string& extraDescription,
                       const std::vector<ExtraHouseRecord>& houses)
    : writer_(Town(extraDescription)), dataset_(NewDataset()) {
    Write(houses);
    const std::wstring levels = std::wstring(Folder()) + L"\\" + writer_.LevelFileName();
    EXPECT_TRUE(dataset_->Open(levels.c_str(), 0));
}

void AddressMap::Write(const std::vector<ExtraHouseRecord>& houses) const {
    if (houses.empty()) {
        writer_.WriteFolder(root_, Folder());
        return;
    }
    // The town's records as the fixture writer makes them (both ends of each side's
    // range; odd, even or every number), then the extra ones.
    const auto& fields = HouseNumberFormat::kIndexFieldTypes;
    IndexFileWriter table(std::vector<std::uint16_t>(std::begin(fields), std::end(fields)), 1);
    const auto& objects = writer_.Town().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const FixtureObject& o = objects[i];
        if (!o.hasHouses) {
            continue;
        }
        auto scheme = [](const std::uint32_t range[2]) {
            const bool odd = range[0] % 2 == 1 && range[1] % 2 == 1;
            const bool even = range[0] % 2 == 0 && range[1] % 2 == 0;
            return odd ? 13 : even ? 12 : 14;
        };
        for (int end = 0; end < 2; ++end) {
            table.AddRecord({writer_.IdOf(i, 0), 0, scheme(o.houses[0]), scheme(o.houses[1]),
                             o.houses[0][end], o.houses[1][end], 0, 0});
        }
    }
    for (const ExtraHouseRecord& h : houses) {
        table.AddRecord({writer_.IdOf(h.object), 0, h.firstScheme, h.secondScheme, h.firstNumber,
                         h.secondNumber, 0, 0});
    }
    table.SortByKey();
    for (const auto& [name, bytes] : writer_.MapFiles()) {
        root_.WriteHostFile(std::wstring(Folder()) + L"\\" + name,
                            name == HouseNumberFormat::kIndexFileName ? table.Bytes() : bytes);
    }
}

std::uint32_t AddressMap::Id(const std::string& name, int nth) const {
    const auto& objects = writer_.Town().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].name == name && nth-- == 0) {
            return writer_.IdOf(i, 0);
        }
    }
    ADD_FAILURE() << "no object " << name;
    return FixtureMapWriter::kNoId;
}

std::vector<GeoPointF> AddressMap::Points(std::uint32_t id) {
    MapObjectPtr object;
    dataset_->CreateMapObject(object, id);
    std::vector<GeoPointF> points;
    if (object) {
        object->GetPoints(points);
    }
    return points;
}
