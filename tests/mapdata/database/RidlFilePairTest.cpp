#include "mapdata/database/RidlFilePair.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/database/RidlFormat.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/RidlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::wstring kBase = L"\\Maps\\Town\\Level0";

std::uint32_t LastError() {
    IErrorInfo* e = GetThreadErrorInfo();
    return e != nullptr ? e->GetErrorCode() : 0;
}

std::vector<GeoPoint> Square(std::int32_t x, std::int32_t y, std::int32_t size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// The ids an object cursor hands out, in cursor order.
std::vector<std::uint32_t> Ids(RidlObjectCursor& cursor) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < cursor.GetCount(); ++i) {
        const RidlObject* o = cursor.GetObject(i);
        ids.push_back(o != nullptr ? o->id : 0xFFFFFFFF);
    }
    return ids;
}

class RidlFilePairTest : public ::testing::Test {
protected:
    void Write(const RidlWriter& w) { w.WriteTo(root_, kBase); }
    void WriteBytes(const std::vector<std::uint8_t>& rid, const std::vector<std::uint8_t>& dat) {
        root_.WriteHostFile(kBase + L".rid", rid);
        root_.WriteHostFile(kBase + L".dat", dat);
    }
    bool Open(std::uint32_t pages = 4, std::uint32_t blocks = 2) {
        return pair_.Open(kBase.c_str(), pages, blocks);
    }

    TempDeviceRoot root_;
    RidlFilePair pair_;
};

TEST_F(RidlFilePairTest, OpensAndReadsTheHeaderAndMapBounds) {
    RidlWriter w;
    w.SetSignMode(2);
    w.SetContentKind(3);
    w.AddObject(RidlWriter::Line(10, Square(1000000, 2000000, 500)));
    w.AddObject(RidlWriter::Point(20, {900000, 2100000}));
    Write(w);

    ASSERT_TRUE(Open());
    EXPECT_TRUE(pair_.IsOpen());
    EXPECT_EQ(pair_.GetSignMode(), 2u);
    EXPECT_EQ(pair_.GetContentKind(), 3u);
    EXPECT_EQ(pair_.GetLastEntryPage(), 1u);
    EXPECT_EQ(pair_.GetRootPage(), 2u);
    EXPECT_EQ(pair_.GetMapBounds(), (GeoRect{900000, 2000000, 1000500, 2100000}));

    pair_.Close();
    EXPECT_FALSE(pair_.IsOpen());
    EXPECT_TRUE(pair_.CreateObjectCursor(GeoRect{0, 0, 1, 1}).IsEmpty());
    EXPECT_EQ(pair_.ReadObject(128).id, RidlObject::kNoId);
}

TEST_F(RidlFilePairTest, OpenFailuresReportTheirCodes) {
    RidlWriter w;
    w.AddObject(RidlWriter::Point(1, {10, 10}));
    const std::vector<std::uint8_t> good = w.RidBytes();
    const std::vector<std::uint8_t> dat = w.DatBytes();

    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"wrong magic", Ridl::kOffsetMagic, 0x4C444952 + 1, 6},
        {"version 4", Ridl::kOffsetVersion, 4, 5},
        {"pages too small for the root number", Ridl::kOffsetPageSize, 100, 7},
        {"absurd page size", Ridl::kOffsetPageSize, 0x7FFFFFFF, 7},
        {"last entry page at the root", Ridl::kOffsetLastEntryPage, 2, 7},
        {"root page 0", Ridl::kOffsetRootLow, 0, 7},
        {"root beyond the file", Ridl::kOffsetRootLow, 40, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> rid = good;
        RidlWriter::PatchLe32(rid, c.offset, c.value);
        WriteBytes(rid, dat);
        EXPECT_FALSE(Open());
        EXPECT_FALSE(pair_.IsOpen());
        EXPECT_EQ(LastError(), c.code);
        EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::MapDataset);
    }

    // A header read shorter than the 36-byte header.
    WriteBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + 20), dat);
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastError(), 7u);

    // Missing files name their path.
    root_.WriteHostFile(kBase + L".rid", good);
    std::remove(root_.HostPath(kBase + L".dat").c_str());
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastError(), 8u);
    EXPECT_EQ(std::wstring(GetThreadErrorInfo()->GetText()), kBase + L".dat");
    std::remove(root_.HostPath(kBase + L".rid").c_str());
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastError(), 4u);
    EXPECT_EQ(std::wstring(GetThreadErrorInfo()->GetText()), kBase + L".rid");
}

// Two entry pages under their own node pages: page 1 holds 127 squares in the west,
// page 2 (E) three squares in the east.
RidlWriter TwoPageWriter() {
    RidlWriter w;
    w.SetNodeFanout(1); // each entry page gets a node page of its own
    for (int i = 0; i < 127; ++i) {
        w.AddObject(RidlWriter::Line(static_cast<std::uint16_t>(100 + i % 3),
                                     Square(1000000 + i * 100, 1000000, 50)));
    }
    w.EndEntryPage();
    for (int i = 0; i < 3; ++i) {
        w.AddObject(RidlWriter::Line(200, Square(2000000 + i * 1000, 1000000, 500)));
    }
    return w;
}

// A cursor made before its pair closed holds nothing afterwards, also once the pair has
// reopened on a level of larger pages than the cursor's page buffer holds.
TEST_F(RidlFilePairTest, CursorsOfAClosedOrReopenedPairHoldNoObjects) {
    RidlWriter small = TwoPageWriter();
    small.SetPageSize(4096);
    Write(small);
    ASSERT_TRUE(Open());
    const GeoRect all{0, 0, 3000000, 3000000};
    RidlObjectCursorPtr before = pair_.CreateObjectCursor(all);
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(before->GetCount(), 130u);
    ASSERT_NE(before->GetObject(0), nullptr);
    EXPECT_TRUE(before->IsCurrent());

    pair_.Close();
    EXPECT_FALSE(before->IsCurrent());
    EXPECT_EQ(before->GetCount(), 0u);
    EXPECT_EQ(before->GetObject(1), nullptr);

    RidlWriter large = TwoPageWriter();
    large.SetPageSize(65536);
    Write(large);
    ASSERT_TRUE(Open());
    EXPECT_EQ(before->GetCount(), 0u);
    // The west page (an entry page not yet loaded into the cursor) lies in the new level
    // too: reading it into the 4 KB buffer is what the stale cursor must not do.
    EXPECT_EQ(before->GetObject(128), nullptr);
    EXPECT_EQ(before->GetObject(0), nullptr);
    RidlObjectCursorPtr after = pair_.CreateObjectCursor(all);
    ASSERT_FALSE(after.IsEmpty());
    EXPECT_EQ(Ids(*after).size(), 130u);
}

// A cursor may outlive its pair: it then holds nothing.
TEST(RidlFilePairLifetimeTest, CursorOutlivingItsPairHoldsNoObjects) {
    TempDeviceRoot root;
    TwoPageWriter().WriteTo(root, kBase);
    RidlObjectCursorPtr cursor;
    {
        RidlFilePair pair;
        ASSERT_TRUE(pair.Open(kBase.c_str(), 4, 2));
        cursor = pair.CreateObjectCursor(GeoRect{0, 0, 3000000, 3000000});
        ASSERT_FALSE(cursor.IsEmpty());
        ASSERT_EQ(cursor->GetCount(), 130u);
    }
    EXPECT_EQ(cursor->GetCount(), 0u);
    EXPECT_EQ(cursor->GetObject(5), nullptr);
}

TEST_F(RidlFilePairTest, CursorSelectsPagesWhoseNodesMeetTheRectangle) {
    Write(TwoPageWriter());
    ASSERT_TRUE(Open());
    // West page: x 1000000..1012650, y 1000000..1000050; east page: x 2000000..2002500,
    // y 1000000..1000500.
    struct Case {
        const char* what;
        GeoRect rect;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"both pages", {0, 0, 3000000, 3000000}, 127 + 3},
        {"touches the east page's west edge", {1500000, 1000000, 2000000, 1000000}, 3},
        {"touches the west page's north-east corner", {1012650, 1000050, 1500000, 1600000}, 127},
        {"between the pages", {1500000, 0, 1600000, 3000000}, 0},
        {"south of both", {0, 0, 3000000, 999990}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RidlObjectCursorPtr cursor = pair_.CreateObjectCursor(c.rect);
        ASSERT_FALSE(cursor.IsEmpty());
        EXPECT_EQ(cursor->GetCount(), c.count);
    }

    RidlObjectCursorPtr all = pair_.CreateObjectCursor(GeoRect{0, 0, 3000000, 3000000});
    const std::vector<std::uint32_t> ids = Ids(*all);
    ASSERT_EQ(ids.size(), 130u);
    EXPECT_EQ(ids[0], 128u);
    EXPECT_EQ(ids[126], 128u + 126);
    EXPECT_EQ(ids[127], 256u);
    EXPECT_EQ(ids[129], 258u);
    const RidlObject* east = all->GetObject(128);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->entry->typeCode, 200);
    EXPECT_EQ(east->bounds, (GeoRect{2001000, 1000000, 2001500, 1000500}));

    EXPECT_EQ(all->GetObject(130), nullptr);
    EXPECT_EQ(LastError(), 27u);
    EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 1u);
}

TEST_F(RidlFilePairTest, DecodesPointsDeltasAndSignModes) {
    struct Case {
        const char* what;
        std::uint32_t signMode;
        std::uint32_t storedX; // the stored 24-bit first x
        std::int32_t expectedX;
    };
    const Case cases[] = {
        {"mode 0, negative x", 0, 0xFFFFF0, -160},
        {"mode 1, x always negative", 1, 16, -16777200 * 10},
        {"mode 2, x unsigned", 2, 0xFFFFF0, 0xFFFFF0 * 10},
        {"mode 7, both unsigned", 7, 0x800000, 0x800000 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RidlWriter w;
        w.SetSignMode(c.signMode);
        // Written with a representable x, then the stored bytes are replaced.
        const std::int32_t writable = c.signMode == 1 ? -10 : 10;
        const std::uint32_t id = w.AddObject(RidlWriter::Point(5, {writable, 1230}));
        std::vector<std::uint8_t> dat = w.DatBytes();
        dat[0] = static_cast<std::uint8_t>(c.storedX);
        dat[1] = static_cast<std::uint8_t>(c.storedX >> 8);
        dat[2] = static_cast<std::uint8_t>(c.storedX >> 16);
        WriteBytes(w.RidBytes(), dat);
        ASSERT_TRUE(Open());
        const RidlObject o = pair_.ReadObject(id);
        ASSERT_EQ(o.pointCount, 1);
        EXPECT_EQ(o.points[0].x, c.expectedX);
        EXPECT_EQ(o.points[0].y, 1230);
        EXPECT_EQ(o.bounds, (GeoRect{c.expectedX, 1230, c.expectedX, 1230}));
        EXPECT_EQ(o.owns, 1u);
    }

    // Delta bytes: 4 moves a coordinate by +20, 5 by -20 micro-degrees.
    RidlWriter w;
    RidlWriter::Object line = RidlWriter::Line(7, {{1000, 1000}, {1020, 980}, {1000, 1000}});
    line.deltaWidth = 1;
    const std::uint32_t id = w.AddObject(line);
    const std::vector<std::uint8_t> dat = w.DatBytes();
    EXPECT_EQ(dat[0], 3 * 4 + 1);
    EXPECT_EQ(dat[8], 4);
    EXPECT_EQ(dat[9], 5);
    Write(w);
    ASSERT_TRUE(Open());
    const RidlObject o = pair_.ReadObject(id);
    ASSERT_EQ(o.pointCount, 3);
    EXPECT_EQ(o.points[1].x, 1020);
    EXPECT_EQ(o.points[1].y, 980);
    EXPECT_EQ(o.points[2].x, 1000);
    EXPECT_EQ(o.bounds, (GeoRect{1000, 980, 1020, 1000}));
}

TEST_F(RidlFilePairTest, LongObjectsDecodeTheirFirst500Points) {
    RidlWriter w;
    std::vector<GeoPoint> points;
    for (int i = 0; i < 700; ++i) {
        points.push_back({100000 + i * 10, 200000 + (i % 2) * 300});
    }
    const std::uint32_t id = w.AddObject(RidlWriter::Line(9, points));
    Write(w);
    ASSERT_TRUE(Open());
    const RidlObject o = pair_.ReadObject(id);
    ASSERT_EQ(o.pointCount, 500);
    EXPECT_EQ(o.points[499].x, 100000 + 499 * 10);
    EXPECT_EQ(o.points[499].y, 200300);
    EXPECT_EQ(o.bounds, (GeoRect{100000, 200000, 100000 + 4990, 200300}));
}

TEST_F(RidlFilePairTest, FindsTheLastEntryPageByScanningDown) {
    RidlWriter w = TwoPageWriter();
    w.SetStoreLastEntryPage(false);
    Write(w);
    ASSERT_TRUE(Open());
    EXPECT_EQ(pair_.GetLastEntryPage(), 2u);
    EXPECT_EQ(pair_.CreateObjectCursor(GeoRect{0, 0, 3000000, 3000000})->GetCount(), 130u);
}

TEST_F(RidlFilePairTest, ScanForTheLastEntryPageStopsAtPageOne) {
    RidlWriter w = TwoPageWriter();
    w.SetStoreLastEntryPage(false);
    std::vector<std::uint8_t> rid = w.RidBytes();
    const std::size_t p = 4096;
    for (std::size_t page = 1; page * p < rid.size(); ++page) {
        rid[page * p] = 'X'; // no page is marked as an entry page
    }
    WriteBytes(rid, w.DatBytes());
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastError(), 7u);
}

TEST_F(RidlFilePairTest, ObjectsById) {
    Write(TwoPageWriter());
    ASSERT_TRUE(Open());
    const RidlObject o = pair_.ReadObject(256 + 2);
    ASSERT_FALSE(o.IsEmpty());
    EXPECT_EQ(o.id, 258u);
    EXPECT_EQ(o.entry->typeCode, 200);
    EXPECT_EQ(o.pointCount, 5);

    struct Case {
        const char* what;
        std::uint32_t id;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"page part 0", 5, 25},
        {"slot 127 addresses no entry", 128 + 127, 22},
        {"slot beyond page E's count", 256 + 3, 22},
        {"a node page", 3 * 128, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RidlObject none = pair_.ReadObject(c.id);
        EXPECT_TRUE(none.IsEmpty());
        EXPECT_EQ(none.id, RidlObject::kNoId);
        EXPECT_EQ(LastError(), c.code);
    }
}

TEST_F(RidlFilePairTest, SmallAndEmptyCachesServeTheSameObjects) {
    Write(TwoPageWriter());
    const GeoRect all{0, 0, 3000000, 3000000};
    std::vector<std::uint32_t> reference;
    for (auto [pages, blocks] : {std::pair{50u, 10u}, std::pair{1u, 1u}, std::pair{0u, 0u}}) {
        ASSERT_TRUE(Open(pages, blocks));
        RidlObjectCursorPtr cursor = pair_.CreateObjectCursor(all);
        std::vector<std::uint32_t> ids = Ids(*cursor);
        // Reading a far object in between evicts the cursor's page from a one-page cache.
        EXPECT_EQ(pair_.ReadObject(130).id, 130u);
        if (reference.empty()) {
            reference = ids;
        }
        EXPECT_EQ(ids, reference);
        EXPECT_EQ(ids.size(), 130u);
    }
}

// Corrupt trees and objects: every read stays inside its page or block.
TEST_F(RidlFilePairTest, MalformedPagesAndObjectsAreBounded) {
    const std::size_t p = 4096;
    const GeoRect all{0, 0, 3000000, 3000000};
    {
        SCOPED_TRACE("entry count beyond the page");
        RidlWriter w = TwoPageWriter();
        std::vector<std::uint8_t> rid = w.RidBytes();
        RidlWriter::PatchLe32(rid, 2 * p + Ridl::kOffsetPageCount, 100000);
        WriteBytes(rid, w.DatBytes());
        ASSERT_TRUE(Open());
        EXPECT_EQ(pair_.CreateObjectCursor(all)->GetCount(), 127u + 127u);
    }
    {
        SCOPED_TRACE("negative entry count");
        RidlWriter w = TwoPageWriter();
        std::vector<std::uint8_t> rid = w.RidBytes();
        RidlWriter::PatchLe32(rid, 2 * p + Ridl::kOffsetPageCount, 0xFFFFFFFF);
        WriteBytes(rid, w.DatBytes());
        ASSERT_TRUE(Open());
        EXPECT_EQ(pair_.CreateObjectCursor(all)->GetCount(), 127u);
    }
    {
        SCOPED_TRACE("node count beyond the page, and a child cycle to the root");
        RidlWriter w = TwoPageWriter(); // pages: 1, 2 entries; 3, 4 nodes; 5 root
        std::vector<std::uint8_t> rid = w.RidBytes();
        RidlWriter::PatchLe32(rid, 3 * p + Ridl::kOffsetPageCount, 0x7FFFFFFF);
        // Node page 4 points back at the root.
        RidlWriter::PatchLe32(rid, 4 * p + Ridl::kPageHeadSize + 16, 5);
        WriteBytes(rid, w.DatBytes());
        ASSERT_TRUE(Open());
        RidlObjectCursorPtr cursor = pair_.CreateObjectCursor(all);
        ASSERT_FALSE(cursor.IsEmpty());
        EXPECT_EQ(cursor->GetCount(), 127u);
    }
    {
        SCOPED_TRACE("an object running past the end of its block");
        RidlWriter w;
        const std::uint32_t id = w.AddObject(RidlWriter::Line(1, Square(1000, 1000, 100)));
        std::vector<std::uint8_t> rid = w.RidBytes();
        // Move the object's data to 10 bytes before the end of the first block.
        RidlWriter::PatchLe32(rid, p + Ridl::kPageHeadSize + MapObjectEntry::kOffsetData,
                              Ridl::kBlockSize - 10);
        std::vector<std::uint8_t> dat(Ridl::kBlockSize + 100, 0);
        const std::vector<std::uint8_t> data = w.DatBytes();
        std::copy(data.begin(), data.end(), dat.begin() + (Ridl::kBlockSize - 10));
        WriteBytes(rid, dat);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(pair_.ReadObject(id).IsEmpty());
        EXPECT_EQ(LastError(), 9u);
    }
    {
        SCOPED_TRACE("a short .dat file");
        RidlWriter w;
        const std::uint32_t id = w.AddObject(RidlWriter::Line(1, Square(1000, 1000, 100)));
        std::vector<std::uint8_t> dat = w.DatBytes();
        dat.resize(dat.size() - 1);
        WriteBytes(w.RidBytes(), dat);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(pair_.ReadObject(id).IsEmpty());
        RidlObjectCursorPtr cursor = pair_.CreateObjectCursor(all);
        ASSERT_EQ(cursor->GetCount(), 1u);
        EXPECT_EQ(cursor->GetObject(0), nullptr);
    }
}

} // namespace
