#include "mapdata/database/AreaTree.h"

#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/database/EAreaTree.h"
#include "mapdata/database/NAreaTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/AreaTreeWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AreaIndexFormat;

const wchar_t* const kEPath = L"\\Maps\\EAreaI.tre";
const wchar_t* const kNPath = L"\\Maps\\NAreaI.tre";

// A record recordDef with setters for the fields a case needs.
struct RecordDef : AreaTreeRecordDef {
    RecordDef(std::int32_t k, std::string n, int p = -1) {
        kind = k;
        name = std::move(n);
        parent = p;
    }
    RecordDef& Bounds(GeoRectF b) {
        bounds = b;
        return *this;
    }
    RecordDef& ObjectId(std::uint32_t id) {
        objectId = id;
        return *this;
    }
    RecordDef& ELink(std::uint32_t e) {
        eLink = e;
        return *this;
    }
    RecordDef& Unterminated(bool u) {
        unterminatedName = u;
        return *this;
    }
    RecordDef& RawLength(std::uint16_t l) {
        rawLength = l;
        return *this;
    }
};

class AreaTreeTest : public ::testing::Test {
protected:
    AreaTreeTest() { CreateBlockCache(cache_, 256); }

    void OpenE(const AreaTreeWriter& w) {
        w.WriteTo(root_, kEPath);
        ASSERT_TRUE(eTree_.Open(cache_, kEPath, false, w.PageSize()));
    }
    void OpenN(const AreaTreeWriter& w) {
        w.WriteTo(root_, kNPath);
        ASSERT_TRUE(nTree_.Open(cache_, kNPath, false, w.PageSize()));
    }

    TempDeviceRoot root_;
    BlockCachePtr cache_;
    EAreaTree eTree_;
    NAreaTree nTree_{eTree_};
};

TEST_F(AreaTreeTest, RecordsReadBackInBothLayoutsAcrossPages) {
    // Small N pages: the third record does not fit the first page and starts the next.
    AreaTreeWriter n(AreaTreeLayout::N, 128);
    int region =
        n.Add(RecordDef(2, "Region").Bounds({9.5f, 47.5f, 10.0f, 47.75f}).ObjectId(77).ELink(0));
    int postal = n.Add(RecordDef(1, "88131", region).ObjectId(78).ELink(300));
    int other = n.Add(RecordDef(1, "88138", region));
    n.Record(region).subAreas = {postal, other};
    OpenN(n);

    ASSERT_EQ(n.Offset(other) / 128, 1u);
    AreaRecord r;
    ASSERT_TRUE(nTree_.ReadRecord(n.Offset(region), r));
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.objectId, 77u);
    EXPECT_EQ(r.bounds.x0, 9.5f);
    EXPECT_EQ(r.bounds.y1, 47.75f);
    EXPECT_EQ(std::string(r.name, r.nameLength), "Region");
    ASSERT_EQ(r.subAreaCount, 2u);
    EXPECT_EQ(r.SubArea(0), n.Offset(postal));
    EXPECT_EQ(r.SubArea(1), n.Offset(other));

    ASSERT_TRUE(nTree_.ReadRecord(n.Offset(postal), r));
    EXPECT_EQ(r.parent, n.Offset(region));
    EXPECT_EQ(r.eLink, 300u);
    ASSERT_TRUE(nTree_.ReadRecord(n.Offset(other), r));
    EXPECT_EQ(std::string(r.name, r.nameLength), "88138");

    // Offset 0 holds the filler and names no area; a closed tree knows no kinds.
    EXPECT_FALSE(nTree_.ReadRecord(0, r));
    EXPECT_EQ(nTree_.GetKind(n.Offset(other)), 1);
    nTree_.Close();
    EXPECT_EQ(nTree_.GetKind(n.Offset(other)), -1);
}

TEST_F(AreaTreeTest, RecordFieldsNeverReadPastTheRecordOrPage) {
    AreaTreeWriter e(AreaTreeLayout::E);
    int fine = e.Add(RecordDef(3, "Fine"));
    int unterminated = e.Add(RecordDef(3, "Endless").Unterminated(true));
    int tooLong = e.Add(RecordDef(3, "Long").RawLength(9000));
    int tooShort = e.Add(RecordDef(3, "Short").RawLength(12));
    int zero = e.Add(RecordDef(3, "Zero").RawLength(0));
    OpenE(e);

    AreaRecord r;
    EXPECT_TRUE(eTree_.ReadRecord(e.Offset(fine), r));
    // A name without its terminator ends with the record, which then has no sub-areas.
    ASSERT_TRUE(eTree_.ReadRecord(e.Offset(unterminated), r));
    EXPECT_EQ(std::string(r.name, r.nameLength), "Endless");
    EXPECT_EQ(r.subAreaCount, 0u);
    EXPECT_FALSE(eTree_.ReadRecord(e.Offset(tooLong), r));
    EXPECT_FALSE(eTree_.ReadRecord(e.Offset(tooShort), r));
    EXPECT_FALSE(eTree_.ReadRecord(e.Offset(zero), r));
    // Offsets beyond the file and inside the last two bytes of a page.
    EXPECT_FALSE(eTree_.ReadRecord(8192 * 5, r));
    EXPECT_FALSE(eTree_.ReadRecord(8191, r));
}

TEST_F(AreaTreeTest, SubAreaClosureEndsOnCyclesAndListsEachAreaOnce) {
    AreaTreeWriter e(AreaTreeLayout::E);
    int top = e.Add(RecordDef(9, "Top"));
    int a = e.Add(RecordDef(5, "A", top));
    int b = e.Add(RecordDef(5, "B", top));
    int shared = e.Add(RecordDef(3, "Shared", a));
    e.Record(top).subAreas = {a, b};
    e.Record(a).subAreas = {shared};
    e.Record(b).subAreas = {shared};
    // The shared leaf lists the top area again: a cycle in the sub-area lists.
    e.Record(shared).subAreas = {top};
    OpenE(e);

    std::vector<std::uint32_t> closure;
    ASSERT_TRUE(eTree_.SubAreaClosure(e.Offset(top), closure));
    std::vector<std::uint32_t> expected = {e.Offset(top), e.Offset(a), e.Offset(b),
                                           e.Offset(shared)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closure, expected);

    EXPECT_TRUE(eTree_.SubAreaClosure(e.Offset(b), closure));
    EXPECT_FALSE(eTree_.SubAreaClosure(0, closure));
    EXPECT_TRUE(closure.empty());
}

TEST_F(AreaTreeTest, EAncestorWalksUpToTheLevel) {
    AreaTreeWriter e(AreaTreeLayout::E);
    int country = e.Add(RecordDef(10, "49"));
    int state = e.Add(RecordDef(8, "9", country));
    int city = e.Add(RecordDef(3, "Lindau", state));
    int group = e.Add(RecordDef(21, "Lake", city));
    int loopA = e.Add(RecordDef(4, "LoopA"));
    int loopB = e.Add(RecordDef(4, "LoopB", loopA));
    e.Record(loopA).parent = loopB;
    OpenE(e);

    struct Case {
        int from;
        std::int32_t level;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {city, 8, ERef(e.Offset(state))},
        {city, 10, ERef(e.Offset(country))},
        {city, 3, ERef(e.Offset(city))},
        // Kind 8 lies above level 5: the walk passed it.
        {city, 5, kNoArea},
        // Group kinds do not stop the walk.
        {group, 8, ERef(e.Offset(state))},
        // Past the top without meeting the level.
        {country, 12, kNoAreaToo},
        // A parent cycle ends the walk.
        {loopA, 12, kNoAreaToo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eTree_.FindAncestor(e.Offset(c.from), c.level), c.expected)
            << "from " << c.from << " level " << c.level;
    EXPECT_EQ(eTree_.FindAncestor(12345, 3), kNoAreaToo);
}

TEST_F(AreaTreeTest, NAncestorUsesELinksAndEndsOnCycles) {
    AreaTreeWriter e(AreaTreeLayout::E);
    int country = e.Add(RecordDef(10, "49"));
    int state = e.Add(RecordDef(8, "9", country));
    int city = e.Add(RecordDef(3, "Lindau", state));
    OpenE(e);

    AreaTreeWriter n(AreaTreeLayout::N);
    int region = n.Add(RecordDef(2, "881").ELink(e.Offset(state)));
    int postal = n.Add(RecordDef(1, "88131", region).ELink(e.Offset(city)));
    int street = n.Add(RecordDef(0, "Block", postal));
    int bundle = n.Add(RecordDef(5, "Bundle", street));
    int loopA = n.Add(RecordDef(6, "LoopA"));
    int loopB = n.Add(RecordDef(6, "LoopB", loopA));
    n.Record(loopA).parent = loopB;
    OpenN(n);

    struct Case {
        int from;
        std::int32_t level;
        bool exact;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // Kinds 1 and 2 answer their E link.
        {street, 1, false, ERef(e.Offset(city))},
        {street, 2, false, ERef(e.Offset(state))},
        // Other kinds answer the N record itself.
        {bundle, 0, false, NRef(n.Offset(street))},
        // Levels 8, 10 and 3 come from the E tree, from the first E link up the parents.
        {street, 8, false, ERef(e.Offset(state))},
        {street, 10, false, ERef(e.Offset(country))},
        {street, 3, false, ERef(e.Offset(city))},
        // Not in the N tree: exact ends there, otherwise the E tree answers.
        {street, 7, true, kNoArea},
        {street, 7, false, kNoArea},
        {street, 20, false, kNoArea},
        // Cycles end both walks.
        {loopA, 4, false, kNoArea},
        {loopA, 8, false, kNoArea},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nTree_.FindAncestor(n.Offset(c.from), c.level, c.exact), c.expected)
            << "from " << c.from << " level " << c.level;
}

TEST_F(AreaTreeTest, ScanVisitsEveryRecordAcrossPages) {
    AreaTreeWriter n(AreaTreeLayout::N, 100);
    for (int i = 0; i < 5; ++i)
        n.Add(RecordDef(i, "Area" + std::to_string(i)));
    OpenN(n);

    std::vector<std::int32_t> kinds;
    AreaRecord r;
    for (bool more = nTree_.FirstRecord(r); more; more = nTree_.NextRecord(r))
        kinds.push_back(r.kind);
    ASSERT_GE(n.Offset(4) / 100, 2u);
    // The filler first, then every record in file order.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{-1, 0, 1, 2, 3, 4}));
}

} // namespace
