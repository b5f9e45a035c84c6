#pragma once
// The fixture town with the streets, crossings and named places of the address tests
// added north-east of the old town, written as a map folder and opened as a dataset.
// Extra house-number records (for schemes the description cannot state) replace the
// map's "HouseNumbers.fsr" with one holding the town's records and the extra ones.

#include "mapdata/address/AddressResultShape.h"
#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include <cstdint>
#include <string>
#include <vector>

// Streets S1 and S2 of "Kings Road" meet Queens Walk at their junction; Abbey Lane ends at
// the start of S1 and begins again at the end of S2, where ABBEY LANE and Crown Street
// (also named Kings Road) begin too. Kings Yard (type 1003) and Kings Mews (type 1091)
// touch the street but are never crossings; Kings Kiosk is a point where Abbey Lane
// starts. Test Row, Quiet Row, Even Row and Every Row are straight streets of 100 m running
// north; Still Row has no length.
inline const char* const kAddressStreets = R"(
road "Upper/Lower~Kings Road" type 1010 attr 0x4000 houses 1-7 2-8 : 13.4300 52.5300, 13.4350 52.5300
road "Upper/Lower~Kings Road" type 1010 houses 9-15 10-16 : 13.4350 52.5300, 13.4400 52.5300
road "Queens Walk" type 1020 : 13.4350 52.5300, 13.4350 52.5350
road "Abbey Lane" type 1020 : 13.4300 52.5250, 13.4300 52.5300
road "Abbey Lane" type 1020 : 13.4400 52.5300, 13.4400 52.5350
road "ABBEY LANE" type 1030 : 13.4400 52.5300, 13.4450 52.5250
road "Crown Street/Kings Road" type 1020 : 13.4400 52.5300, 13.4450 52.5300
road "Kings Yard" type 1003 : 13.4300 52.5300, 13.4280 52.5320
road "Kings Mews" type 1091 : 13.4350 52.5300, 13.4360 52.5280
poi "Kings Kiosk" type 7030 : 13.4300 52.5250
road "Test Row" type 1010 houses 1-7 2-8 : 13.4450 52.5200, 13.4450 52.5209
road "Quiet Row" type 1010 : 13.4460 52.5200, 13.4460 52.5209
road "Still Row" type 1010 houses 1-7 2-8 : 13.4470 52.5200, 13.4470 52.5200
road "Even Row" type 1010 houses 2-10 2-10 : 13.4480 52.5200, 13.4480 52.5209
road "Every Row" type 1010 : 13.4490 52.5200, 13.4490 52.5209
)";

// A house-number record of "HouseNumbers.fsr" for an object of the description.
struct ExtraHouseRecord {
    std::string object;
    std::uint16_t firstScheme;
    std::uint16_t secondScheme;
    std::uint32_t firstNumber;
    std::uint32_t secondNumber;
};

class AddressMap {
public:
    explicit AddressMap(const std::string& extraDescription = kAddressStreets,
                        const std::vector<ExtraHouseRecord>& houses = {});

    MapDataset& Dataset() { return *dataset_; }
    const FixtureMapWriter& Writer() const { return writer_; }
    const TempDeviceRoot& Root() const { return root_; }
    // The map folder on the device.
    static const wchar_t* Folder() { return L"\\Maps\\Bramwick"; }
    AddressResultShape Shape(std::uint8_t areaNameFlag = 0) {
        return AddressResultShape{dataset_.get(), areaNameFlag};
    }

    // Level-0 id of the first object of the name, or of the n-th object (0 first) of it.
    std::uint32_t Id(const std::string& name, int nth = 0) const;
    // The stored points of the object in degrees, as the map files round them.
    std::vector<GeoPointF> Points(std::uint32_t id);

private:
    static FixtureTown Town(const std::string& extraDescription);
    void Write(const std::vector<ExtraHouseRecord>& houses) const;

    TempDeviceRoot root_;
    FixtureMapWriter writer_;
    MapDatasetPtr dataset_;
};
