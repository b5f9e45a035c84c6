#include "mapdata/address/CrossingItem.h"

#include <gtest/gtest.h>

namespace {

TEST(CrossingItemTest, SplitsItsNameAtTheFirstBar) {
    struct Case {
        std::wstring name;
        std::wstring area;
        std::wstring street;
    };
    const Case cases[] = {
        {L"Lower|Side Street", L"Lower", L"Side Street"},
        {L"Side Street", L"", L"Side Street"},
        {L"A|B|C", L"A", L"B|C"},
        {L"|Side Street", L"", L"Side Street"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        const CrossingItem item(7, c.name, GeoPointF{1.5f, 2.5f});
        EXPECT_EQ(item.GetAreaPart(), c.area);
        EXPECT_EQ(item.GetStreetPart(), c.street);
    }
}

TEST(CrossingItemTest, HandsOutItsPointAndObjectThroughTheInterface) {
    AddressResultItemPtr item(new CrossingItem(42, L"Side Street", GeoPointF{1.5f, 2.5f}));
    EXPECT_EQ(item->GetObjectId(), 42u);
    EXPECT_EQ(item->GetPosition().x, 1.5f);
    EXPECT_EQ(item->GetPosition().y, 2.5f);
    EXPECT_EQ(CrossingItem().GetObjectId(), 0xFFFFFFFFu);
}

} // namespace
