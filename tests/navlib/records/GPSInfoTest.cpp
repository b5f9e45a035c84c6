/*
 * Checks how a GPSInfo starts out, how it is copied and how Reset() clears it. Matched() supplies
 * a record with status, texts, ids and year moved away from the values of a new record, so that a
 * field skipped by assignment or by Reset() shows up in a comparison.
 */
#include "navlib/records/GPSInfo.h"

#include <gtest/gtest.h>

namespace {

GPSInfo Matched() {
    GPSInfo info;
    info.status = GPSInfo::kValidFix;
    info.longitude = 13.4f;
    info.speed = 50;
    info.roadValue = 1020;
    info.street = L"Mill Lane";
    info.roadText = L"B7";
    info.city = L"Bramwick";
    info.country = L"Deutschland";
    info.matched = true;
    info.countryId = 49;
    info.utcDateTime.wYear = 2026;
    return info;
}

TEST(GPSInfoTest, ANewRecordHasNoDataAndNoRoad) {
    const GPSInfo info;
    EXPECT_EQ(info.status, GPSInfo::kNoData);
    EXPECT_EQ(info.roadValue, -1);
    EXPECT_TRUE(info.street.empty());
    EXPECT_EQ(info.utcDateTime.wYear, 0);
}

TEST(GPSInfoTest, CopiesAndResets) {
    GPSInfo info = Matched();
    const GPSInfo& same = info;
    // Self-assignment through a second name: an operator that cleared its target before copying
    // would lose the texts here.
    info = same;
    EXPECT_EQ(info.street, L"Mill Lane");
    EXPECT_EQ(info.city, L"Bramwick");

    GPSInfo copy;
    copy = info;
    EXPECT_EQ(copy.roadText, L"B7");
    EXPECT_EQ(copy.countryId, 49);

    info.Reset();
    EXPECT_EQ(info.status, GPSInfo::kNoData);
    EXPECT_EQ(info.roadValue, -1);
    EXPECT_EQ(info.speed, 0);
    EXPECT_FALSE(info.matched);
    for (const std::wstring* text : {&info.street, &info.roadText, &info.city, &info.country})
        EXPECT_TRUE(text->empty());
    EXPECT_EQ(info.utcDateTime.wYear, 0);
    EXPECT_EQ(copy.street, L"Mill Lane"); // the copy owns its texts
}

} // namespace
