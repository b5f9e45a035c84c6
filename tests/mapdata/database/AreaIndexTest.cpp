#include "mapdata/database/AreaIndex.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "tests/mapdata/database/AreaWorld.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace AreaIndexFormat;

const std::wstring kFolder = L"\\Maps\\Town";

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::uint32_t> List(const AreaIndex& index, std::uint32_t ref, std::int32_t level) {
    std::list<std::uint32_t> out;
    index.ListAreas(out, ref, level);
    return {out.begin(), out.end()};
}

class AreaIndexTest : public ::testing::Test {
protected:
    static BlockCachePtr NewCache() {
        BlockCachePtr cache;
        CreateBlockCache(cache, 512);
        return cache;
    }

    bool Open(bool optional = false) {
        world_.w.WriteTo(root_, kFolder);
        return index_.Open(kFolder, false, optional);
    }

    std::uint32_t E(int area) const { return world_.w.ERef(area); }
    std::uint32_t N(int area) const { return world_.w.NRef(area); }

    TempDeviceRoot root_;
    BlockCachePtr cache_ = NewCache();
    AreaWorld world_;
    AreaIndex index_{cache_};
};

TEST_F(AreaIndexTest, CountAndReferencesByCookie) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(index_.GetAreaCount(), 299);

    struct Case {
        std::uint32_t cookie, field, expected;
    };
    const Case cases[] = {
        {1, 0, E(world_.lindau)},   {50, 4, N(world_.p88131)}, {100, 0, E(world_.wasserburg)},
        {150, 4, kNoArea},                           // a stored 0 is no area
        {250, 3, E(world_.reutin)},                  // the low two bits of the field are ignored
        {250, 8, kNoArea},                           // the slot lies past the end of the record
        {250, 252, kNoArea},        {0, 0, kNoArea}, // below the first interval
        {300, 0, kNoArea},                           // the closing record is never an interval
        {100000, 0, kNoArea},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index_.GetAreaReference(c.cookie, c.field), c.expected)
            << "cookie " << c.cookie << " field " << c.field;
}

TEST_F(AreaIndexTest, KindsAndBoundsByReference) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(index_.GetAreaKind(E(world_.lindau)), 3);
    EXPECT_EQ(index_.GetAreaKind(E(world_.country)), 10);
    EXPECT_EQ(index_.GetAreaKind(N(world_.region)), 2);
    EXPECT_EQ(index_.GetAreaKind(N(world_.coast)), 21);
    EXPECT_EQ(index_.GetAreaKind(kNoArea), -1);
    EXPECT_EQ(index_.GetAreaKind(kNoAreaToo), -1);
    EXPECT_EQ(index_.GetAreaKind(0), -1);
    EXPECT_EQ(index_.GetAreaKind(E(world_.lindau) + 4), -1); // inside a record

    GeoRectF r;
    index_.GetAreaBounds(r, E(world_.lindau));
    EXPECT_EQ(r.x0, 9.6f);
    EXPECT_EQ(r.y0, 47.5f);
    EXPECT_EQ(r.x1, 9.8f);
    EXPECT_EQ(r.y1, 47.6f);
    index_.GetAreaBounds(r, N(world_.p88142));
    EXPECT_EQ(r.x0, 9.6f);
    EXPECT_EQ(r.y1, 47.6f);
    index_.GetAreaBounds(r, kNoAreaToo);
    EXPECT_EQ(r.x0, 0.0f);
    EXPECT_EQ(r.y1, 0.0f);

    index_.Close();
    EXPECT_EQ(index_.GetAreaKind(E(world_.lindau)), -1);
    EXPECT_EQ(index_.GetAreaCount(), 0);
    EXPECT_EQ(index_.GetAreaReference(1, 0), kNoArea);
}

TEST_F(AreaIndexTest, ListAreasOfALevel) {
    ASSERT_TRUE(Open());
    using V = std::vector<std::uint32_t>;
    struct Case {
        const char* what;
        std::uint32_t ref;
        std::int32_t level;
        V expected;
    };
    const Case cases[] = {
        {"town in its state", E(world_.lindau), 8, {E(world_.state)}},
        {"suburb in its country", E(world_.reutin), 10, {E(world_.country)}},
        {"town is its own level", E(world_.lindau), 3, {E(world_.lindau)}},
        {"the district lies above level 5", E(world_.lindau), 5, {kNoArea}},
        {"ordinary E area at level 20", E(world_.lindau), 20, {kNoArea}},
        {"level 21", E(world_.lindau), 21, {kNoArea}},
        {"past the top", E(world_.country), 12, {kNoAreaToo}},
        {"postal area answers its E link", N(world_.p88131), 1, {E(world_.lindau)}},
        {"postal region answers its E link", N(world_.p88142), 2, {E(world_.state)}},
        {"postal area in its state", N(world_.p88131), 8, {E(world_.state)}},
        {"postal area in its country", N(world_.p88142), 10, {E(world_.country)}},
        {"E group at level 8", E(world_.lake), 8, {E(world_.state)}},
        {"E group reaches level 2 through its N relations", E(world_.lake), 2, {E(world_.state)}},
        {"N group at level 2", N(world_.coast), 2, {E(world_.state)}},
        {"no area", kNoAreaToo, 8, {kNoArea}},
        {"no record there", E(world_.lindau) + 4, 8, {kNoArea}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(index_, c.ref, c.level), c.expected) << c.what;
}

TEST_F(AreaIndexTest, AreaChainsInBothTrees) {
    ASSERT_TRUE(Open());
    const AreaWorld& w = world_;
    std::vector<std::uint32_t> chain;

    ASSERT_TRUE(index_.GetAreaChain(E(w.district), chain));
    EXPECT_EQ(chain, Sorted({E(w.lindau), E(w.reutin), E(w.wasserburg), E(w.lake), N(w.region),
                             N(w.p88131), N(w.p88142), N(w.holiday), N(w.coast)}));

    ASSERT_TRUE(index_.GetAreaChain(N(w.region), chain));
    EXPECT_EQ(chain, Sorted({N(w.p88131), N(w.p88142), N(w.holiday), N(w.coast), E(w.lindau),
                             E(w.reutin), E(w.wasserburg), E(w.lake)}));

    // A town reaches its postal area and back.
    ASSERT_TRUE(index_.GetAreaChain(E(w.lindau), chain));
    EXPECT_EQ(chain, Sorted({E(w.reutin), N(w.p88131), E(w.lindau)}));

    // A leaf without relations has an empty chain.
    ASSERT_TRUE(index_.GetAreaChain(E(w.reutin), chain));
    EXPECT_TRUE(chain.empty());

    EXPECT_FALSE(index_.GetAreaChain(kNoArea, chain));
    EXPECT_FALSE(index_.GetAreaChain(kNoAreaToo, chain));
}

TEST_F(AreaIndexTest, CyclesInTheAreaDataEndTheWalks) {
    // Parents that point at each other, and sub-area lists that loop, in both trees.
    AreaIndexWriter& w = world_.w;
    int loopA = w.AddE(4, "LoopA");
    int loopB = w.AddE(4, "LoopB", {}, loopA);
    w.ETree().Record(loopA).parent = loopB;
    w.ETree().Record(loopB).subAreas.push_back(loopA);
    int groupA = w.AddE(23, "GroupA");
    int groupB = w.AddE(23, "GroupB", {}, groupA);
    w.ETree().Record(groupA).parent = groupB;
    int nLoopA = w.AddN(24, "NLoopA");
    int nLoopB = w.AddN(24, "NLoopB", {}, nLoopA, loopA);
    w.NTree().Record(nLoopA).parent = nLoopB;
    w.NTree().Record(nLoopB).subAreas.push_back(nLoopA);
    w.Relate(groupA, nLoopA);
    w.Relate(loopA, nLoopB);
    ASSERT_TRUE(Open());

    EXPECT_EQ(List(index_, E(loopA), 8), std::vector<std::uint32_t>{kNoAreaToo});
    // The groups' own walk up the E tree meets the cycle and ends without the level.
    EXPECT_EQ(List(index_, E(groupA), 1), std::vector<std::uint32_t>{kNoAreaToo});
    EXPECT_EQ(List(index_, N(nLoopA), 2), std::vector<std::uint32_t>{kNoArea});
    EXPECT_EQ(List(index_, N(nLoopA), 8), std::vector<std::uint32_t>{kNoAreaToo});

    std::vector<std::uint32_t> chain;
    ASSERT_TRUE(index_.GetAreaChain(E(loopA), chain));
    EXPECT_EQ(chain, Sorted({E(loopA), E(loopB), N(nLoopA), N(nLoopB), E(groupA), E(groupB)}));
    ASSERT_TRUE(index_.GetAreaChain(N(nLoopB), chain));
    EXPECT_EQ(chain, Sorted({N(nLoopA), N(nLoopB), E(loopA), E(loopB), E(groupA), E(groupB)}));
}

TEST_F(AreaIndexTest, CountryBoundsByCode) {
    ASSERT_TRUE(Open());
    GeoRectF r;
    index_.FindCodeAreaBounds(r, 49);
    EXPECT_EQ(r.x0, 5.0f);
    EXPECT_EQ(r.y1, 55.0f);
    // Only the low 16 bits of the code count.
    index_.FindCodeAreaBounds(r, 0x10000 + 49);
    EXPECT_EQ(r.x1, 15.0f);
    // The state's name is "9", but only countries are searched.
    index_.FindCodeAreaBounds(r, 9);
    EXPECT_EQ(r.x0, 0.0f);
    EXPECT_EQ(r.y1, 0.0f);
}

TEST_F(AreaIndexTest, OpenFailuresByMissingFile) {
    struct Case {
        const wchar_t* missing;
        bool result;
        std::uint32_t code;
        std::uint32_t severity;
    };
    const Case cases[] = {
        {kCookieIndexName, false, 14, 2},
        {kETreeName, false, 15, 2},
        {kNTreeName, true, 16, 1},
        {kRelationsName, false, 17, 2},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        AreaWorld world;
        world.w.Omit(c.missing);
        world.w.WriteTo(root, kFolder);
        ReportModuleError(0, 0, 0, nullptr, nullptr, 0);
        AreaIndex index(cache_);
        EXPECT_EQ(index.Open(kFolder, false, false), c.result) << c.code;
        IErrorInfo* error = GetThreadErrorInfo();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetModuleId(), ModuleIds::MapDataset);
        EXPECT_EQ(error->GetErrorCode(), c.code);
        EXPECT_EQ(error->GetSeverity(), c.severity);

        // Optional: no failure and no report; what is there still opens.
        ReportModuleError(0, 0, 0, nullptr, nullptr, 0);
        AreaIndex optional(cache_);
        EXPECT_TRUE(optional.Open(kFolder, false, true)) << c.code;
        EXPECT_NE(GetThreadErrorInfo()->GetModuleId(), ModuleIds::MapDataset);
        if (c.code != 15) {
            EXPECT_EQ(optional.GetAreaKind(world.w.ERef(world.lindau)), 3);
        }
    }
}

TEST_F(AreaIndexTest, WithoutNTreeTheEQueriesStillAnswer) {
    world_.w.Omit(kNTreeName);
    ASSERT_TRUE(Open());
    EXPECT_EQ(index_.GetAreaKind(N(world_.p88131)), -1);
    EXPECT_EQ(List(index_, E(world_.lindau), 8), std::vector<std::uint32_t>{E(world_.state)});
    EXPECT_EQ(List(index_, N(world_.p88131), 8), std::vector<std::uint32_t>{kNoArea});
    std::vector<std::uint32_t> chain;
    EXPECT_FALSE(index_.GetAreaChain(N(world_.region), chain));
    // Without the N tree, "map.aid" is not read.
    ASSERT_TRUE(index_.GetAreaChain(E(world_.lindau), chain));
    EXPECT_EQ(chain, std::vector<std::uint32_t>{E(world_.reutin)});
}

TEST_F(AreaIndexTest, OptionalIndexWithoutNTreeStillReadsItsRelations) {
    world_.w.Omit(kNTreeName);
    ASSERT_TRUE(Open(true));
    EXPECT_FALSE(index_.NTree().IsOpen());
    // "map.aid" was read: the E area's sub-areas include those linked from N areas.
    const std::uint32_t district = world_.w.EOffset(world_.district);
    const std::uint32_t region = world_.w.NOffset(world_.region);
    EXPECT_EQ(index_.Relations().NOfE(district), std::vector<std::uint32_t>{region});
    EXPECT_EQ(index_.Relations().EToN().size(), 4u);
    EXPECT_EQ(index_.Relations().NToE().size(), 3u);
}

TEST_F(AreaIndexTest, OpeningReadsItsSettingsWithoutCreatingThem) {
    // No "Info.rte" in the folder: the default page size, and the folder stays as it was.
    ASSERT_FALSE(root_.HostFileExists(kFolder + L"\\" + kSettingsName));
    ASSERT_TRUE(Open());
    EXPECT_EQ(index_.NTree().File()->GetPageSize(), kDefaultNPageSize);
    EXPECT_FALSE(root_.HostFileExists(kFolder + L"\\" + kSettingsName));
}

TEST_F(AreaIndexTest, SecondaryRelationsLinkOneWayOnly) {
    ASSERT_TRUE(Open());
    const AreaRelations& relations = index_.Relations();
    const std::uint32_t district = world_.w.EOffset(world_.district);
    const std::uint32_t region = world_.w.NOffset(world_.region);
    EXPECT_EQ(relations.NOfE(district), std::vector<std::uint32_t>{region});
    EXPECT_TRUE(relations.EOfN(region).empty());
    EXPECT_EQ(relations.EToN().size(), 4u);
    EXPECT_EQ(relations.NToE().size(), 3u);

    // A reopened index starts without the relations it had.
    ASSERT_TRUE(index_.Open(kFolder, false, false));
    EXPECT_EQ(relations.EToN().size(), 4u);
}

TEST_F(AreaIndexTest, NPageSizeComesFromInfoRte) {
    world_.w.SetNPageSize(128);
    ASSERT_TRUE(Open());
    EXPECT_EQ(index_.NTree().File()->GetPageSize(), 128u);
    EXPECT_EQ(index_.GetAreaKind(N(world_.coast)), 21);
    EXPECT_EQ(List(index_, N(world_.p88131), 10), std::vector<std::uint32_t>{E(world_.country)});

    // A page size no record fits into leaves the N tree closed.
    TempDeviceRoot root;
    IniTextWriter settings;
    settings.Set(kSettingsSection, kNPageSizeKey, 0);
    world_.w.WriteTo(root, kFolder);
    settings.WriteTo(root, kFolder + L"\\" + kSettingsName);
    AreaIndex index(cache_);
    EXPECT_TRUE(index.Open(kFolder, false, false));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), MapDatasetError::kNTree);
    EXPECT_FALSE(index.NTree().IsOpen());
}

} // namespace
