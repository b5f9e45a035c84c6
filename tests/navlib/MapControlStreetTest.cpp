/*
 * Checks what showing a street, an object or a point does to the view, the highlights and the
 * marker of a MapControlImpl. SetUp opens a fixture map, hands its drawer to the control, creates
 * the window and picks an object by position for the tests to act on. The tests then read back the
 * centre, scale, visible area, highlighted ids and first marker point, whose x of 360, beyond any
 * real longitude, means no marker.
 */
#include "navlib/MapControlImpl.h"

#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class MapControlStreetTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpl_writer::WriteFixtureStyles(
            map_.Root(), StreetIndexMap::Folder(),
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        CreateMapSet(mapSet_, 1024, &DrawStyleSetFactory::Instance());
        ASSERT_FALSE(mapSet_.IsEmpty());
        ASSERT_TRUE(mapSet_->OpenMap(map_.LevelPath().c_str(), 0));
        control_.setMapDrawer(std::make_shared<MapSetDrawer>(mapSet_));
        control_.SetStreetIndexSource([this] { return map_.ModulePtr(); });
        ASSERT_TRUE(control_.createMapWindowEx(240, 320, 24));
        control_.invalidate();
        main_ = control_.findObjectAt(GeoPointF{13.405f, 52.50f});
        ASSERT_FALSE(main_.IsEmpty());
    }
    void TearDown() override { control_.destroyMapWindow(); }
    static bool Contains(const GeoRectF& outer, const GeoRectF& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
               outer.y1 >= inner.y1;
    }

    // Members are destroyed in reverse order, so this map outlives control_, whose street index
    // source reads it through the captured this.
    StreetIndexMap map_;
    MapSetPtr mapSet_;
    MapControlImpl control_;
    MapObjectPtr main_;
};

TEST_F(MapControlStreetTest, AnUnknownStreetLeavesTheViewAndTheHighlightsAlone) {
    const GeoPointF centre = control_.getCenter();
    const double scale = control_.getScale();
    control_.showStreet(0x0FFFFFF0, true, true);
    EXPECT_EQ(control_.getCenter().x, centre.x);
    EXPECT_EQ(control_.getCenter().y, centre.y);
    EXPECT_EQ(control_.getScale(), scale);
    EXPECT_TRUE(control_.GetHighlightedIds().empty());
    EXPECT_EQ(control_.GetFirstMarkerPoint().x, 360.0f);
}

TEST_F(MapControlStreetTest, AStreetIsHighlightedAndFramedOrMarked) {
    OverlayDrawObject object;
    ASSERT_TRUE(mapSet_.get() != nullptr);
    MapSetDrawer drawer(mapSet_);
    // The drawer gets only the low 28 bits of the id, while the control's calls take it whole:
    // 0x10000012 would be looked up as 0x00000012.
    ASSERT_TRUE(drawer.GetMapObject(main_->GetId() & 0x0FFFFFFF, object));

    // Zooms in until the bounds no longer fit; otherwise the containment check after showStreet
    // could pass without the view having moved.
    control_.setScale(0.6);
    ASSERT_FALSE(Contains(control_.getVisibleArea(), object.bounds));
    control_.showStreet(main_->GetId(), true, false);
    const std::vector<std::uint32_t>& ids = control_.GetHighlightedIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), main_->GetId()), ids.end());
    // The whole street shows (inflated by 0.0008 degrees, then the lower edge raised).
    EXPECT_TRUE(Contains(control_.getVisibleArea(), object.bounds));
    EXPECT_EQ(control_.GetFirstMarkerPoint().x, 360.0f);

    control_.clearHighlights();
    // With the flags swapped the street gets a marker and no highlight. The highlights were
    // cleared first, so the empty list shows this call added none.
    control_.showStreet(main_->GetId(), false, true);
    EXPECT_TRUE(control_.GetHighlightedIds().empty());
    EXPECT_NE(control_.GetFirstMarkerPoint().x, 360.0f);
}

TEST_F(MapControlStreetTest, AnObjectIsFramedAndAPointCentred) {
    OverlayDrawObject object;
    MapSetDrawer drawer(mapSet_);
    ASSERT_TRUE(drawer.GetMapObject(main_->GetId() & 0x0FFFFFFF, object));
    control_.setScale(0.6);
    ASSERT_FALSE(Contains(control_.getVisibleArea(), object.bounds));
    control_.showObject(main_->GetId(), true);
    EXPECT_EQ(control_.GetHighlightedIds(), std::vector<std::uint32_t>{main_->GetId()});
    EXPECT_TRUE(Contains(control_.getVisibleArea(), object.bounds));

    const GeoPointF point{13.41f, 52.505f};
    control_.centreOnPoint(point);
    EXPECT_EQ(control_.GetFirstMarkerPoint().x, point.x);
    EXPECT_NEAR(control_.getCenter().x, point.x, 1e-5f);
    EXPECT_NEAR(control_.getCenter().y, point.y, 1e-5f);
    EXPECT_DOUBLE_EQ(control_.getScale(), 0.8);
}

} // namespace
