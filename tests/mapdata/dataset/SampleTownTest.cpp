// The sample town under tools/ stays a valid description that opens as a map.
#include "tests/mapdata/dataset/FixtureMapFixture.h"
#include "tests/support/platform/SourceTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string SampleTown() {
    std::ifstream in(test_support::SourceTreePath("tools/towns/Bramwick.town"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SampleTownTest, TheSampleTownOpensAsAMap) {
    FixtureTown town;
    std::string error;
    const std::string text = SampleTown();
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(ParseFixtureTown(text, town, error)) << error;
    TempDeviceRoot root;
    const FixtureMapWriter map(town);
    const std::wstring path = WriteFixtureMap(root, map, true);
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    IMapObjectIteratorPtr it;
    dataset->QueryObjects(it, GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, 0, 0);
    std::size_t count = 0;
    for (; it->IsValid(); it->Next()) {
        ++count;
    }
    EXPECT_EQ(count, town.objects.size());
}

} // namespace
