#include "addressindex/IResultSource.h"
#include "addressindex/ISearchResultList.h"
#include "mapdata/address/AddressResultShape.h"
#include "mapdata/address/CityCursor.h"
#include "mapdata/address/NameEntry.h"
#include "mapdata/address/PlaceRecord.h"
#include "mapdata/address/PlaceTable.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/address/SearchScope.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(AddressRecords, ScopeStartsAsTheStreetIndexSetsItUp) {
    SearchScope scope;
    EXPECT_EQ(scope.rangeStart, 0xFFFFFFFFu);
    EXPECT_EQ(scope.rangeEnd, 0xFFFFFFFFu);
    EXPECT_TRUE(scope.typeSet.empty());
    EXPECT_EQ(scope.matchMode, SearchScope::kPrefixMatches);
    const std::uint8_t expected[] = {0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(scope.flags, expected, sizeof expected));
    EXPECT_FALSE(scope.SkipsSmallPlaces());
    scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    EXPECT_TRUE(scope.SkipsSmallPlaces());

    SearchRequest request(GeoRect{1, 2, 3, 4}, scope, SearchRequest::kStreetNames);
    EXPECT_EQ(request.kind, SearchRequest::kStreetNames);
    EXPECT_TRUE(request.scope.SkipsSmallPlaces());
    EXPECT_TRUE(request.name.empty());
    EXPECT_EQ(request.radius, 0);
    EXPECT_EQ(NameEntry().distance, -1.0f);
}

TEST(AddressRecords, PlaceRecordKeepsSixteenPostalCodeCharacters) {
    PlaceRecordPtr place(new PlaceRecord(L"Bonn", L"Bonn", 42, PlaceRecord::kNoAreaReference,
                                         L"53111-53229-EXTRA", GeoRectF{7.0f, 50.6f, 7.2f, 50.8f},
                                         PlaceRecord::kNoLanguage));
    EXPECT_EQ(place->GetPostalCode(), L"53111-53229-EXTR");
    EXPECT_FALSE(place->HasAreaReference());
    EXPECT_EQ(place->GetObjectId(), 42u);
    GeoRectF rect{};
    place->GetRectangle(rect);
    EXPECT_EQ(rect.y1, 50.8f);
}

TEST(AddressRecords, NameSearchCursorFlagWordAndCopies) {
    NameSearchCursor cursor;
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_EQ(cursor.FlagWord(), 0u);
    cursor.exactPhase = 1;
    cursor.accentPending = 1;
    EXPECT_EQ(cursor.FlagWord(), 0x01000001u);
    cursor.mode = NameSearchCursor::kInnerMatches;
    cursor.variantLast = 9;
    NameSearchCursor copy;
    copy = cursor;
    EXPECT_EQ(copy.FlagWord(), cursor.FlagWord());
    EXPECT_EQ(copy.variantLast, 9u);
    EXPECT_EQ(copy.mode, NameSearchCursor::kInnerMatches);
}

TEST(AddressRecords, PlaceTableLayoutFitsItsFieldTypes) {
    std::uint32_t size = 0;
    for (std::uint16_t type : PlaceTable::kFieldTypes)
        size += FieldTypeWidth(type);
    EXPECT_EQ(size, PlaceTable::kRecordSize);
    EXPECT_EQ(PlaceTable::kReferenceOffset, FieldTypeWidth(PlaceTable::kFieldTypes[0]));
    EXPECT_EQ(StreetKey::kIdMask >> StreetKey::kNameShift, 0u);
}

} // namespace
