// The merged iterator and cursor over a base query and overlay queries: order, tags,
// empty parts, and the object operations of the cursor.
#include "mapdata/overmap/MergedObjectCursor.h"
#include "mapdata/overmap/MergedObjectIterator.h"
#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OverlayMapObject.h"

#include "mapdata/database/RidlObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A query over objects of the given ids (no records: only ids and type codes count).
class ListCursor : public IMapObjectCursor {
public:
    explicit ListCursor(std::vector<std::uint32_t> ids) : ids_(std::move(ids)) {}
    bool Next() override {
        ++at_;
        return IsValid();
    }
    std::uint32_t GetCurrentId() override { return IsValid() ? ids_[at_] : kNoId; }
    bool IsValid() override { return at_ < ids_.size(); }
    void Advance() override { ++advanced; }
    std::uint32_t GetId() override { return GetCurrentId(); }
    std::uint8_t GetSubType() override { return 0; }
    std::uint32_t GetTypeClass() override { return 0; }
    void GetBounds(GeoRectF& out) override { out = GeoRectF{0, 0, 1, 1}; }
    std::int16_t GetPointCount() override { return 1; }
    void GetPoint(GeoPointF& out, std::uint32_t) override { out = GeoPointF{1, 2}; }
    std::uint16_t GetTypeCode() override {
        return static_cast<std::uint16_t>(GetCurrentId() + 100);
    }
    void GetAttributes(ObjectAttributes& out) override { out = 0; }
    int advanced = 0;

private:
    std::vector<std::uint32_t> ids_;
    std::size_t at_ = 0;
};

class ListIterator : public IMapObjectIterator {
public:
    explicit ListIterator(std::vector<std::uint32_t> ids) : ids_(std::move(ids)) {}
    bool Next() override {
        ++at_;
        return IsValid();
    }
    void Current(MapObjectPtr& out) override {
        out.release();
        if (IsValid())
            out = MapObjectPtr(new MapObject(RidlObject(), DatasetLinkPtr(), ids_[at_]));
    }
    bool IsValid() override { return at_ < ids_.size(); }

private:
    std::vector<std::uint32_t> ids_;
    std::size_t at_ = 0;
};

IMapObjectIteratorPtr Iterator(std::vector<std::uint32_t> ids) {
    return IMapObjectIteratorPtr(new ListIterator(std::move(ids)));
}
IMapObjectCursorPtr Cursor(std::vector<std::uint32_t> ids) {
    return IMapObjectCursorPtr(new ListCursor(std::move(ids)));
}

struct MergeCase {
    std::vector<std::uint32_t> base;
    std::vector<std::vector<std::uint32_t>> overlays; // given indices 0, 2, ...
    std::vector<std::uint32_t> expected;
};

const std::vector<MergeCase> kCases = {
    {{1, 2}, {{5}, {6, 7}}, {1, 2, 0x08000005, 0x28000006, 0x28000007}},
    {{}, {{5}, {6, 7}}, {0x08000005, 0x28000006, 0x28000007}},
    {{1}, {{}, {6}}, {1, 0x28000006}},
    {{1, 2}, {}, {1, 2}},
    {{}, {{}, {}}, {}},
};

TEST(MergedObjectTest, IteratorYieldsBaseThenEachOverlayTagged) {
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.expected.size());
        auto* merged = new MergedObjectIterator(Iterator(c.base));
        IMapObjectIteratorPtr held(merged);
        for (std::size_t i = 0; i < c.overlays.size(); ++i)
            merged->AddOverlay(Iterator(c.overlays[i]), nullptr, static_cast<std::uint32_t>(2 * i));
        merged->Start();
        std::vector<std::uint32_t> ids;
        for (bool valid = merged->IsValid(); valid; valid = merged->Next()) {
            MapObjectPtr o;
            merged->Current(o);
            ASSERT_FALSE(o.IsEmpty());
            ids.push_back(o->GetId());
        }
        EXPECT_EQ(ids, c.expected);
        EXPECT_FALSE(merged->Next());
    }
    // An empty base (a closed map) counts as one that has ended.
    auto* merged = new MergedObjectIterator(IMapObjectIteratorPtr());
    IMapObjectIteratorPtr held(merged);
    merged->AddOverlay(Iterator({3}), nullptr, 1);
    merged->Start();
    MapObjectPtr o;
    merged->Current(o);
    ASSERT_FALSE(o.IsEmpty());
    EXPECT_EQ(o->GetId(), 0x18000003u);
}

TEST(MergedObjectTest, CursorYieldsBaseThenEachOverlayTaggedAndAsksTheCurrentCursor) {
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.expected.size());
        auto* merged = new MergedObjectCursor(Cursor(c.base));
        IMapObjectCursorPtr held(merged);
        for (std::size_t i = 0; i < c.overlays.size(); ++i)
            merged->AddOverlay(Cursor(c.overlays[i]), static_cast<std::uint32_t>(2 * i));
        merged->Start();
        std::vector<std::uint32_t> ids;
        for (bool valid = merged->IsValid(); valid; valid = merged->Next()) {
            ids.push_back(merged->GetCurrentId());
            EXPECT_EQ(merged->GetId(), merged->GetCurrentId());
            // The object operations answer for the untagged object of the current cursor.
            EXPECT_EQ(merged->GetTypeCode(), OverlayIds::Untag(merged->GetCurrentId()) + 100);
        }
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(merged->GetCurrentId(), IMapObjectCursor::kNoId);
    }
}

TEST(MergedObjectTest, OverlayIdsAndTheOverlayObjectsId) {
    EXPECT_EQ(OverlayIds::Tag(5, 2), 0x28000005u);
    EXPECT_EQ(OverlayIds::Untag(0x28000005u), 5u);
    EXPECT_EQ(OverlayIds::IndexOf(0x28000005u), 2u);
    struct Case {
        std::uint32_t id;
        bool overlay;
    };
    for (const Case& c : {Case{0x08000005, true}, Case{0x18000005, true}, Case{5, false},
                          Case{0xFFFFFFFF, false}, Case{0xFFFFFFFE, true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(OverlayIds::IsOverlayId(c.id), c.overlay);
    }
    MapObjectPtr inner(new MapObject(RidlObject(), DatasetLinkPtr(), 5));
    OverlayMapObject o(inner, nullptr, 2);
    EXPECT_EQ(o.GetId(), 0x28000005u);
}

} // namespace
