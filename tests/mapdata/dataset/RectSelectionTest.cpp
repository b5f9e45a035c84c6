#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include "mapdata/dataset/MapObjectRecord.h"
#include "mapdata/dataset/ObjectAttributes.h"

namespace {

// One square object with the bounds (0, 0, 10, 10) in micro-degrees, and a point far off.
class RectSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(R"(map "Tiny"
area "Square" type 3001 : 0 0, 0.00001 0, 0.00001 0.00001, 0 0.00001, 0 0
poi "Far" type 7001 : 1.0 1.0
)",
                                     town, error))
            << error;
        map_ = std::make_unique<FixtureMapWriter>(town);
        map_->WriteFolder(root_, L"\\Tiny");
        dataset_ = NewDataset();
        ASSERT_TRUE(dataset_->Open(L"\\Tiny\\Tiny.lvl", 0));
    }

    TempDeviceRoot root_;
    std::unique_ptr<FixtureMapWriter> map_;
    MapDatasetPtr dataset_;
};

TEST_F(RectSelectionTest, SelectsObjectsWhoseBoundsMeetTheRectangle) {
    struct Case {
        const char* what;
        GeoRect rect;
        bool selected;
        bool overlaps; // the strict test of the selected object's record
    };
    const Case cases[] = {
        {"touching at a corner", {10, 10, 20, 20}, true, false},
        {"inside", {5, 5, 6, 6}, true, true},
        {"covering", {-5, -5, 15, 15}, true, true},
        {"beside", {11, 0, 20, 10}, false, false},
        {"touching along an edge", {-10, 10, 5, 30}, true, false},
    };
    const std::uint32_t square = map_->IdOf("Square");
    const IMapObjectPtr record = dataset_->GetMapObject(square);
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_EQ(*record->GetBoundsRef(), (GeoRect{0, 0, 10, 10}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectSelection s = dataset_->SelectRect(c.rect);
        ASSERT_FALSE(s.Cursor().IsEmpty());
        EXPECT_EQ(s.IsValid(), c.selected);
        if (c.selected) {
            ASSERT_FALSE(s.Current().IsEmpty());
            EXPECT_EQ(s.Current()->GetId(), square);
            EXPECT_EQ(s.CurrentEntry().typeCode, 3001);
            s.Advance();
        }
        // The point far off never meets these rectangles: the selection ends at once.
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(s.Index(), s.Cursor()->GetCount());
        EXPECT_TRUE(s.Current().IsEmpty());
        EXPECT_EQ(s.CurrentEntry(), MapObjectEntry());
        EXPECT_EQ(record->Intersects(c.rect), c.overlaps);
    }
}

TEST_F(RectSelectionTest, ObjectRecordsOwnTheirCopies) {
    IMapObjectPtr record = dataset_->GetMapObject(map_->IdOf("Square"));
    dataset_->Close();
    dataset_.release();
    ASSERT_EQ(record->GetPointCount(), 5);
    EXPECT_EQ(record->GetPointRef(2)->x, 10);
    EXPECT_EQ(record->GetPointRef(2)->y, 10);
    EXPECT_EQ(record->GetTypeCode(), 3001);
    EXPECT_EQ(record->GetEntryRef()->typeLetter, 'y');
}

TEST_F(RectSelectionTest, IdsWithoutAnObjectGiveTheEmptyEntry) {
    for (std::uint32_t id : {0u, 5u, 128u + 2, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dataset_->GetObjectEntry(id), MapObjectEntry());
        EXPECT_TRUE(dataset_->GetMapObject(id).IsEmpty());
    }
    EXPECT_EQ(dataset_->GetObjectEntry(map_->IdOf("Far")).typeLetter, 't');
}

TEST(ObjectAttributesTest, DecodesTheAttributeWord) {
    struct Case {
        std::uint32_t word;
        ObjectAttributes decoded;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0x07FFF810}, // bits 4 and 11-26; kind 3 gives 0 in bits 9-10
        {0x00000000, 0x00000400}, // kind 0 gives 2
        {0x00000001, 0x00000200}, // kind 1 gives 1
        {0x00000002, 0x00000600}, // kind 2 gives 3
        {0x40000003, 0x00000010}, {0x00080003, 0x00000800},
        {0x00078003, 0x0000F000}, {0x3C000003, 0x000F0000},
        {0x01E00003, 0x00F00000}, {0x80000003, 0x01000000},
        {0x00100003, 0x02000000}, {0x00004003, 0x04000000},
        {0x00003FFF, 0x00000000}, // bits 2-13 are not decoded; kind 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeObjectAttributes(c.word), c.decoded) << std::hex << c.word;
    }
}

} // namespace
