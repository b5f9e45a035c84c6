// A dataset hands overlay ids, merged queries and overlay area types to the engine that
// hooks itself in; without overlay maps it answers alone.
#include "tests/mapdata/dataset/FixtureMapFixture.h"

namespace {

class FakeOverlays : public IOverlayHook {
public:
    bool HasOverlayMaps() override { return overlays; }
    bool IsOverlayObjectId(std::uint32_t id) override {
        return id != 0xFFFFFFFF && (id & (1u << 27)) != 0;
    }
    void CreateOverlayMapObject(MapObjectPtr& result, std::uint32_t id) override {
        askedId = id;
        result = MapObjectPtr(new MapObject(RidlObject(), DatasetLinkPtr(), id));
    }
    void MergeObjectIterator(IMapObjectIteratorPtr& result, IMapObjectIteratorPtr base,
                             const GeoRectF* rect, std::int32_t minType,
                             std::int32_t maxType) override {
        mergedRect = *rect;
        mergedTypes = {minType, maxType};
        result = base; // a real engine wraps it together with the overlays' iterators
        ++merges;
    }
    void MergeObjectCursor(IMapObjectCursorPtr& result, IMapObjectCursorPtr base, const GeoRectF*,
                           std::int32_t, std::int32_t) override {
        result = base;
        ++merges;
    }
    bool CollectOverlayTypesOfArea(std::set<int>& types, std::uint32_t) override {
        types.insert(9001);
        return true;
    }

    bool overlays = true;
    std::uint32_t askedId = 0;
    GeoRectF mergedRect{0, 0, 0, 0};
    std::pair<std::int32_t, std::int32_t> mergedTypes{0, 0};
    int merges = 0;
};

TEST(OverlayHookTest, HookedDatasetsMergeWithTheOverlays) {
    TempDeviceRoot root;
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = WriteFixtureMap(root, map, false);
    MapDatasetPtr dataset = NewDataset();
    ASSERT_TRUE(dataset->Open(path.c_str(), 0));
    FakeOverlays overlays;
    dataset->SetOverlayHook(&overlays);

    const GeoRectF rect{13.3f, 52.4f, 13.6f, 52.6f};
    IMapObjectIteratorPtr it;
    dataset->QueryObjects(it, rect, 1000, 1100);
    ASSERT_FALSE(it.IsEmpty());
    EXPECT_EQ(overlays.merges, 1);
    EXPECT_EQ(overlays.mergedRect.x1, rect.x1);
    EXPECT_EQ(overlays.mergedTypes, (std::pair<std::int32_t, std::int32_t>{1000, 1100}));
    IMapObjectCursorPtr cursor;
    dataset->QueryObjectCursor(cursor, rect, 0, 0);
    EXPECT_EQ(overlays.merges, 2);

    MapObjectPtr object;
    dataset->CreateMapObject(object, 0x18000080);
    EXPECT_EQ(overlays.askedId, 0x18000080u);
    ASSERT_FALSE(object.IsEmpty());
    dataset->CreateMapObject(object, map.IdOf("Mill Lane"));
    EXPECT_STREQ(object->GetName(), L"Mill Lane");

    std::set<std::uint32_t> types;
    dataset->CollectTypesOfArea(types, map.AreaRefOf("Eastfield"));
    // Eastfield's own: nothing is flagged or a named point except the church.
    EXPECT_EQ(types, (std::set<std::uint32_t>{7020, 9001}));
    // An area without bounds answers empty, overlays or not.
    dataset->CollectTypesOfArea(types, 0xFFFFFFFE);
    EXPECT_TRUE(types.empty());

    overlays.overlays = false;
    dataset->QueryObjects(it, rect, 0, 0);
    EXPECT_EQ(overlays.merges, 2);
    dataset->CollectTypesOfArea(types, map.AreaRefOf("Eastfield"));
    EXPECT_EQ(types, (std::set<std::uint32_t>{7020}));
}

} // namespace
