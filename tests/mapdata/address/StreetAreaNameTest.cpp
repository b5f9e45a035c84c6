#include "mapdata/address/StreetAreaName.h"

#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include <gtest/gtest.h>

namespace {

// The street's name is the first name of the name file, at name reference 0: the
// reference an empty entry carries.
const char* const kStreets = R"(map "Areas"
road "Upper/Lower~Kings Road" type 1010 : 0.001 0.001, 0.002 0.001
road "Queens Walk" type 1010 : 0.002 0.001, 0.002 0.002
)";

TEST(StreetAreaNameTest, TakesTheAreaFromTheObjectsFullName) {
    FixtureTown town;
    std::string error;
    ASSERT_TRUE(ParseFixtureTown(kStreets, town, error)) << error;
    TempDeviceRoot root;
    const FixtureMapWriter map(town);
    map.WriteFolder(root, L"\\Areas");
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(L"\\Areas\\Areas.lvl", 0));
    const AddressResultShape context{dataset.get(), 1};

    struct Case {
        const char* what;
        std::uint32_t id;
        std::wstring expected;
    };
    const Case cases[] = {
        {"the street's object", map.IdOf("Upper/Lower~Kings Road"), L"Lower"},
        {"an object of another name", map.IdOf("Queens Walk"), L"Kings Road"},
        // Ids without an entry must not read the name at reference 0.
        {"no object", 0, L"Kings Road"},
        {"the no-object id", 0xFFFFFFFF, L"Kings Road"},
        {"an id past the objects", 0x00FFFFF0, L"Kings Road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text = L"stale";
        EXPECT_TRUE(GetStreetAreaName(&context, c.id, L"Kings Road", text));
        EXPECT_EQ(text, c.expected);
    }

    // Without a dataset the text is the street name.
    const AddressResultShape none{nullptr, 1};
    std::wstring text;
    EXPECT_TRUE(GetStreetAreaName(&none, map.IdOf("Upper/Lower~Kings Road"), L"Kings Road", text));
    EXPECT_EQ(text, L"Kings Road");
}

} // namespace
