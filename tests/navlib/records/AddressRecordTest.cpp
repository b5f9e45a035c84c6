// The address record resets every id, text and list, and copies whole.

#include "navlib/records/AddressRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddressRecordTest, ResetAndCopy) {
    AddressRecord record;
    record.m_cityId = record.m_objectId = record.m_itemId = 4;
    record.m_crossingId = record.m_houseNumberId = 5;
    record.m_distance = 120;
    record.m_idList = {1, 2, 3};
    record.m_crossingPos[0] = record.m_houseNumberPos[1] = 7.5F;
    for (std::wstring* text :
         {&record.m_name, &record.m_houseNumberAreas, &record.m_extraText, &record.m_area1,
          &record.m_area2, &record.m_area3, &record.m_area8, &record.m_area10})
        *text = L"x";
    AddressRecord copy;
    copy = record;
    const AddressRecord& same = copy;
    copy = same;
    EXPECT_EQ(copy.m_idList, record.m_idList);
    EXPECT_EQ(copy.m_area10, L"x");
    record.Reset();
    for (std::int32_t id : {record.m_cityId, record.m_objectId, record.m_itemId,
                            record.m_crossingId, record.m_houseNumberId})
        EXPECT_EQ(id, -1);
    EXPECT_EQ(record.m_distance, 0);
    EXPECT_TRUE(record.m_idList.empty());
    EXPECT_EQ(record.m_crossingPos[0], 0.0F);
    EXPECT_EQ(record.m_houseNumberPos[1], 0.0F);
    for (const std::wstring* text :
         {&record.m_name, &record.m_houseNumberAreas, &record.m_extraText, &record.m_area1,
          &record.m_area2, &record.m_area3, &record.m_area8, &record.m_area10})
        EXPECT_TRUE(text->empty());
    copy = record;
    EXPECT_TRUE(copy.m_idList.empty());
    EXPECT_EQ(copy.m_cityId, -1);
}

} // namespace
