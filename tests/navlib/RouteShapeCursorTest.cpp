#include "navlib/RouteShapeCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A source route over fixed elements; each element's shape is its own point and a point
// whose x is the element's index, so the copies tell them apart.
class FakeRoute : public Route {
public:
    explicit FakeRoute(std::vector<RouteElement> elements) : elements_(std::move(elements)) {}
    bool Next() override { return ++index_ < elements_.size(); }
    const RouteElement* GetCurrent() override {
        return index_ < elements_.size() ? &elements_[index_] : &empty_;
    }
    bool IsValid() override { return index_ < elements_.size(); }
    void GetJunctionLinks(std::list<JunctionLink>&, std::list<JunctionLink>&) override {}
    bool GetShapeOf(const TaggedGeoPointF& p, std::vector<GeoPointF>& out) override {
        if (!IsValid() || elements_[index_].linkId != p.tag) {
            return false;
        }
        out = {elements_[index_].startPoint, GeoPointF{static_cast<float>(index_), 0.0f}};
        return true;
    }
    RoutePtr NewFromStart() const override { return RoutePtr(); }
    RoutePtr Clone() const override { return RoutePtr(); }
    bool Previous() override { return false; }

private:
    std::vector<RouteElement> elements_;
    RouteElement empty_;
    std::size_t index_ = 0;
};

RouteElement Element(std::uint32_t link, float x, float y, std::int32_t length) {
    RouteElement e;
    e.linkId = link;
    e.startPoint = GeoPointF{x, y};
    e.length = length;
    e.travelTime = length / 10;
    return e;
}

TEST(RouteShapeCursorTest, AnEmptyCopyIsNeverValid) {
    FakeRoute source({});
    RouteShapeCursor copy(source);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrent()->linkId, 0u);
    EXPECT_EQ(copy.GetCurrent()->length, 0);
    std::vector<GeoPointF> out{GeoPointF{9.0f, 9.0f}};
    EXPECT_FALSE(copy.GetShapeOf(TaggedGeoPointF{0.0f, 0.0f, 0}, out));
    EXPECT_EQ(out.size(), 1u);
}

TEST(RouteShapeCursorTest, CursorMovesAndShapes) {
    // Elements 0 and 2 begin at the same tagged point.
    FakeRoute source({Element(7, 13.4f, 52.5f, 100), Element(8, 13.5f, 52.5f, 200),
                      Element(7, 13.4f, 52.5f, 300)});
    RouteShapeCursor copy(source);
    EXPECT_FALSE(source.IsValid()); // the source was walked to its end once
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrent()->length, 100);
    EXPECT_EQ(copy.GetCurrent()->travelTime, 10);
    ASSERT_EQ(copy.GetCurrent()->shape.size(), 2u);

    // Previous at the first element leaves the elements.
    EXPECT_FALSE(copy.Previous());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrent()->linkId, 0u);

    // Behind the cursor before ahead of it.
    RoutePtr walk = copy.NewFromStart();
    ASSERT_TRUE(walk);
    ASSERT_TRUE(walk->Next());
    std::vector<GeoPointF> out;
    ASSERT_TRUE(walk->GetShapeOf(TaggedGeoPointF{13.4f, 52.5f, 7}, out));
    EXPECT_EQ(out.at(1).x, 0.0f) << "element 0, not element 2";
    ASSERT_TRUE(walk->GetShapeOf(TaggedGeoPointF{13.5f, 52.5f, 8}, out));
    EXPECT_EQ(out.at(1).x, 1.0f);
    EXPECT_FALSE(walk->GetShapeOf(TaggedGeoPointF{13.5f, 52.5f, 7}, out));

    // A cursor from the start stands on the first element wherever the other stood.
    ASSERT_TRUE(walk->Next());
    RoutePtr fromStart = walk->NewFromStart();
    EXPECT_EQ(fromStart->GetCurrent()->length, 100);
    RoutePtr clone = walk->Clone();
    EXPECT_EQ(clone->GetCurrent()->length, 300);

    // Next at the end stays there.
    EXPECT_FALSE(walk->Next());
    EXPECT_FALSE(walk->Next());
    EXPECT_TRUE(walk->Previous());
    EXPECT_EQ(walk->GetCurrent()->length, 300);
    // At the end, the search starts at the last element.
    EXPECT_FALSE(walk->Next());
    ASSERT_TRUE(walk->GetShapeOf(TaggedGeoPointF{13.4f, 52.5f, 7}, out));
    EXPECT_EQ(out.at(1).x, 2.0f);
}

} // namespace
