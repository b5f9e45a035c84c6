/*
 * Tests how the page files of a route section are expanded, opened, walked and searched, together
 * with their ".sep" entries, caches and index tree. Good files come from networks drawn as text or
 * built in code, which LayOutRouteSection turns into pages and WriteRouteSection puts on the
 * device. Odd or damaged pages are put together byte by byte. Many tests open the same data as a
 * Loaded and as a Paged file, because both kinds must give the same answers. WalkAll and StepAll
 * read the records in two different ways, so their results can be compared.
 */
#include "routing/RoutePageFile.h"
#include "routing/CrossingCursor.h"
#include "routing/LoadedRoutePageFile.h"
#include "routing/detail/PageExpansion.h"
#include "routing/detail/RouteRecordFormat.h"

#include "framework/storage/LittleEndian.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/RouteTestFiles.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RouteRecordFormat;

namespace {

const wchar_t* const kFolder = L"\\Maps\\Town";

// Four crossings in a row: two pages of 64 bytes once the cells are split.
const char* const kRow = "a---b---c---d";

// Copies the bytes out, because the page behind a record may be recycled by the cache once the
// walk moves on.
std::vector<std::uint8_t> RecordBytes(const RecordRef& record) {
    const std::uint32_t size = RoutePageFile::RecordSize(record);
    return std::vector<std::uint8_t>(record.Data(), record.Data() + size);
}

// The two lists run side by side: records[i] was read at positions[i].
struct Walked {
    std::vector<RecordPos> positions;
    std::vector<std::vector<std::uint8_t>> records;
};

Walked WalkAll(RoutePageFile& file) {
    Walked walked;
    CrossingCursor cursor(file, RecordPos{0, 0});
    // Next moves the cursor itself, so the position and bytes of a record are taken before it is
    // called. An empty record ends the loop.
    for (const RecordRef* r = &cursor.Record(); *r; r = &cursor.Next()) {
        walked.positions.push_back(cursor.Position());
        walked.records.push_back(RecordBytes(*r));
    }
    return walked;
}

// The same walk with one reference stepped on in place.
Walked StepAll(RoutePageFile& file) {
    Walked walked;
    RecordPos position{0, 0};
    RecordRef record = file.GetRecord(position);
    // Without this, the loop below would store a first entry even when there is no record at the
    // start, since it tests only after storing.
    if (RoutePageFile::RecordSize(record) == 0) {
        return walked;
    }
    do {
        walked.positions.push_back(position);
        walked.records.push_back(RecordBytes(record));
    } while (file.StepRecord(record, position));
    // StepRecord changes both the reference and the position. When it returns false the record is
    // empty and the position is the end of the file, also when the walk stopped at a damaged
    // record.
    EXPECT_FALSE(record) << "the end leaves no record";
    EXPECT_EQ(position, file.EndPosition());
    return walked;
}

// 400 crossings in a row, crossing i with the ".sep" word 1000 + i: with pages of 4096 bytes
// (341 entries) their ".sep" spans two pages.
RouteNetwork ChainOf400Crossings() {
    RouteNetwork network;
    for (int i = 0; i < 400; ++i) {
        network.AddCrossing(13.0f + 0.0001f * static_cast<float>(i), 52.0f,
                            static_cast<std::uint32_t>(1000 + i));
    }
    for (int i = 0; i + 1 < 400; ++i) {
        // The link ids are 2, 4, 6 and so on, which leaves the odd number after each one free for
        // the same road in the other direction.
        network.AddRoad(RouteRoad{i, i + 1, static_cast<std::uint32_t>(2 * i + 2), 10});
    }
    return network;
}

// An expanded record of one link: header, link, link id (16 bytes).
std::vector<std::uint8_t> OneLinkRecord(std::uint32_t number, RecordPos target,
                                        std::uint32_t linkId) {
    std::vector<std::uint8_t> bytes(16, 0);
    // The number and the link count share one word, so the number must stay below 1 <<
    // kLinkCountShift. The link takes bytes 4 to 11: target page, target offset and four bytes
    // left at zero.
    WriteLe32(bytes.data(), number | (1u << kLinkCountShift));
    WriteLe16(bytes.data() + 4, target.page);
    WriteLe16(bytes.data() + 6, target.offset);
    WriteLe32(bytes.data() + 12, linkId);
    return bytes;
}

// The compact flag chooses which of the two page forms of the files is written to the device.
RouteDataWriter::Section Section(const RouteSectionFiles& files, bool compact) {
    RouteDataWriter::Section section;
    section.files = files;
    section.compact = compact;
    return section;
}

} // namespace

// Uses the expanded file held in memory as the reference, and requires the compact file to give
// the same positions and bytes through both kinds.
TEST(RoutePageFileTest, TwoPageCompactFileReadsAsTheExpandedOneThroughBothKinds) {
    TempDeviceRoot root;
    const TextNetwork net = ParseTextNetwork(kRow);
    const RouteSectionFiles files = LayOutRouteSection(net.network, {64});
    ASSERT_EQ(files.expandedPages.size(), 2u * 64) << "the row needs two pages";
    // If both forms were equal, the comparison below would say nothing about expansion.
    ASSERT_NE(files.compactPages, files.expandedPages) << "the stored form is compact";

    const RoutePageFileParameters compact =
        WriteRouteSection(root, L"\\Maps\\Compact", Section(files, true));
    const RoutePageFileParameters expanded =
        WriteRouteSection(root, L"\\Maps\\Expanded", Section(files, false));
    auto loadedCompact = OpenRoutePageFile(PageFileKind::Loaded, compact);
    auto pagedCompact = OpenRoutePageFile(PageFileKind::Paged, compact);
    auto loadedExpanded = OpenRoutePageFile(PageFileKind::Loaded, expanded);
    ASSERT_TRUE(loadedCompact && pagedCompact && loadedExpanded);
    // One page at a time: every step of the walk below recycles the only page.
    pagedCompact->RecordCache()->SetCapacityEvicting(1);

    const Walked reference = WalkAll(*loadedExpanded);
    ASSERT_EQ(reference.records.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Record numbers run in file order; the positions are those the writer laid out.
        const RecordRef record = loadedExpanded->GetRecord(reference.positions[i]);
        EXPECT_EQ(RoutePageFile::RecordNumber(record), i);
    }
    for (const char letter : {'a', 'b', 'c', 'd'}) {
        // The numbers and positions from the writer are indexed by crossing and not by record
        // number, so each letter is turned into its crossing index first.
        const int index = net.crossings.at(letter);
        EXPECT_EQ(RoutePageFile::RecordNumber(loadedExpanded->GetRecord(files.positions[index])),
                  files.numbers[index]);
    }
    for (RoutePageFile* file : {loadedCompact.get(), pagedCompact.get()}) {
        const Walked walked = WalkAll(*file);
        EXPECT_EQ(walked.positions, reference.positions);
        EXPECT_EQ(walked.records, reference.records);
    }
    // While the walk stood on a record of one page and looked up the next page, both were
    // pinned; with nothing held any more the cache gives the surplus back.
    EXPECT_LE(pagedCompact->RecordCache()->PageCount(), 2u);
    pagedCompact->RecordCache()->SetCapacityEvicting(1);
    EXPECT_EQ(pagedCompact->RecordCache()->PageCount(), 1u);

    // Link targets point at the neighbours, and each link knows its number over there.
    const int b = net.crossings.at('b');
    // b lies in the middle of the row, so its record has a link in each direction.
    const RecordRef record = pagedCompact->GetRecord(files.positions[b]);
    ASSERT_EQ(RoutePageFile::LinkCount(record), 2u);
    EXPECT_EQ(RoutePageFile::LinkTarget(record, 0), files.positions[net.crossings.at('a')]);
    EXPECT_EQ(RoutePageFile::LinkTarget(record, 1), files.positions[net.crossings.at('c')]);
    // The link from b back to a carries the id of the road plus 1, the link from b on to c the id
    // itself.
    EXPECT_EQ(RoutePageFile::LinkWord(record, 0), net.RoadBetween('a', 'b').linkId + 1);
    EXPECT_EQ(RoutePageFile::LinkWord(record, 1), net.RoadBetween('b', 'c').linkId);
    // b has links 0 and 1 only. An index past them gives this value and not the bytes that follow
    // the ids.
    EXPECT_EQ(RoutePageFile::LinkWord(record, 2), 0xFFFFFFFFu);
    // Bits 3 to 6 of the flags hold the number that this link has in the record of its target.
    EXPECT_EQ((RoutePageFile::LinkFlags(record, 1) >> 3) & 0xF, 0u) << "c's link 0 leads back";
}

// Compact links store the distance to their target, so the same bytes expand differently depending
// on where the page lies in the file.
TEST(RoutePageFileTest, ExpansionOfStoredPages) {
    constexpr std::uint32_t kPage = 64;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stored;
        // Offset of the page in the file, from which link distances are worked out.
        std::uint32_t fileOffset;
        bool ok;
        std::vector<std::uint8_t> expanded; // prefix; the rest of the page is zero
    };
    // Record 7, one link stored in 6 bytes (distance -16 from its own header), id 0x22.
    const std::vector<std::uint8_t> compactRecord = {7, 0,    0, 0x11, 0xF0, 0xFF, 0x0A,
                                                     0, 0x02, 0, 0x22, 0,    0,    0};
    std::vector<std::uint8_t> terminated = compactRecord;
    terminated.push_back(0x20); // top byte of link count 0: the page ends
    // The header lies at file offset 64 and the stored distance is -16, so the target is 64 - 16 =
    // 48: page 0, offset 48. The four bytes after the distance are taken over as they are, and the
    // record grows from 14 to 16 bytes.
    std::vector<std::uint8_t> expandedRecord = {7,    0, 0,    0x11, 0,    0, 48, 0,
                                                0x0A, 0, 0x02, 0,    0x22, 0, 0,  0};
    std::vector<std::uint8_t> withTerminator = expandedRecord;
    // The single stored byte becomes a whole header word: three filler bytes 0xCD and then the top
    // byte.
    withTerminator.insert(withTerminator.end(), {0xCD, 0xCD, 0xCD, 0x20});
    // Two records: the second stores only its top byte and takes the next number.
    std::vector<std::uint8_t> two = {7, 0,    0, 0x01, 1, 0, 2, 0, 0, 0, 0,    0, 0x31, 0, 0,
                                     0, 0x01, 3, 0,    4, 0, 0, 0, 0, 0, 0x32, 0, 0,    0};
    // The second header is written out in full with number 8, one more than the 7 before it. The
    // 29 stored bytes are followed by a zero byte, which also has link count 0 and so becomes the
    // terminator at the end.
    std::vector<std::uint8_t> twoExpanded = {
        7, 0,    0, 0x01, 1, 0, 2, 0, 0, 0, 0,    0, 0x31, 0, 0,    0,    8,    0,
        0, 0x01, 3, 0,    4, 0, 0, 0, 0, 0, 0x32, 0, 0,    0, 0xCD, 0xCD, 0xCD, 0};
    // A turn table with count 4 takes 8 bytes; its link count of 15 runs past the page.
    std::vector<std::uint8_t> overrun = {1, 0, 0, 0x0F};
    // Six compact links fill the stored page; stored in 8 bytes they no longer fit it.
    std::vector<std::uint8_t> growing = {1, 0, 0, 0x16};
    // Stored, this is 4 + 36 + 24 = 64 bytes, exactly a page. Expanded, the links take 48 bytes,
    // and 4 + 48 + 24 = 76 is too much.
    growing.resize(4 + 6 * 6 + 6 * 4, 0);
    // The first and the last case have the same bytes. At offset 64 the target is 48, but at
    // offset 0 it would be -16, so the page is refused.
    const Case cases[] = {
        {"compact link, then a terminator", terminated, 1 * kPage, true, withTerminator},
        {"two records", two, 0, true, twoExpanded},
        {"links past the stored page", overrun, 0, false, {}},
        {"expansion does not fit", growing, 0, false, {}},
        {"a target before the file start", terminated, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> page(kPage, 0);
        std::copy(c.stored.begin(), c.stored.end(), page.begin());
        // The page is expanded in place, so a copy is needed to see that a refused page was not
        // changed in part.
        const std::vector<std::uint8_t> before = page;
        EXPECT_EQ(ExpandPage(page.data(), c.fileOffset, kPage), c.ok);
        if (!c.ok) {
            EXPECT_EQ(page, before) << "a damaged page is left as it was";
            continue;
        }
        std::vector<std::uint8_t> expected(kPage, 0);
        std::copy(c.expanded.begin(), c.expanded.end(), expected.begin());
        EXPECT_EQ(page, expected);
    }
}

TEST(RoutePageFileTest, TerminatorNeedsFourBytesOfRoom) {
    // A record ending 4 bytes before the page end still gets a terminator; 3 bytes get none.
    for (std::uint32_t pageSize : {20u, 19u}) {
        // The record takes 16 bytes, so a page of 20 has 4 left and a page of 19 has 3.
        std::vector<std::uint8_t> page(pageSize, 0);
        const std::vector<std::uint8_t> record = OneLinkRecord(0, RecordPos{0, 0}, 2);
        std::copy(record.begin(), record.end(), page.begin());
        ASSERT_TRUE(ExpandPage(page.data(), 0, pageSize));
        // The record is already in its expanded form, so its bytes must come through unchanged.
        EXPECT_EQ(std::vector<std::uint8_t>(page.begin(), page.begin() + 16), record);
        const std::vector<std::uint8_t> tail(page.begin() + 16, page.end());
        if (pageSize == 20) {
            EXPECT_EQ(tail, (std::vector<std::uint8_t>{0xCD, 0xCD, 0xCD, 0}));
        } else {
            EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 0, 0}));
        }
    }
}

TEST(RoutePageFileTest, NextRecordFollowsThePageFraming) {
    // Pages of 37 bytes: two 16-byte records end 5 bytes before the page end, so the
    // header after them is looked at; with 36 bytes they end 4 before and the next page
    // follows. The last page holds one record.
    for (std::uint32_t pageSize : {37u, 36u}) {
        SCOPED_TRACE(pageSize);
        TempDeviceRoot root;
        std::vector<std::uint8_t> bytes(3 * pageSize, 0);
        auto put = [&](std::uint32_t at, const std::vector<std::uint8_t>& record) {
            std::copy(record.begin(), record.end(), bytes.begin() + at);
        };
        put(0, OneLinkRecord(0, RecordPos{0, 16}, 2));
        put(16, OneLinkRecord(1, RecordPos{0, 0}, 3));
        if (pageSize == 37) {
            // The 16 bytes reach from 32 to 48 and so run over the page end at 37 into page 1,
            // whose header is set to zero further down.
            put(32, OneLinkRecord(2, RecordPos{0, 0}, 4)); // only its header fits: read as one
            bytes[32 + 3] = 0;                             // link count 0 ends the page
        }
        // A link count of 0 in the first header makes page 1 empty, and the walk must go on to
        // page 2.
        put(pageSize, std::vector<std::uint8_t>(4, 0)); // an empty page
        put(2 * pageSize, OneLinkRecord(2, RecordPos{0, 0}, 6));
        root.WriteHostFile(L"\\net.dat", bytes);
        RoutePageFileParameters p;
        p.pageFilePath = L"\\net.dat";
        p.pageSize = pageSize;
        p.crossings = 3;
        // Just behind the last record, which takes the first 16 bytes of page 2.
        p.endPosition = RecordPos{2, 16};
        for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
            auto file = OpenRoutePageFile(kind, p);
            ASSERT_TRUE(file);
            const Walked walked = WalkAll(*file);
            // Both page sizes give the same walk, whether page 0 ends through a header with link
            // count 0 or through lack of room.
            EXPECT_EQ(walked.positions, (std::vector<RecordPos>{{0, 0}, {0, 16}, {2, 0}}));
            const Walked stepped = StepAll(*file);
            EXPECT_EQ(stepped.positions, walked.positions);
            EXPECT_EQ(stepped.records, walked.records);
        }
    }
}

TEST(RoutePageFileTest, RecordSizesOfTheOptionalParts) {
    struct Case {
        std::uint8_t count;
        std::uint32_t size;
    };
    // The counts lie on both sides of each step: 3 entries still fit in 4 bytes and 4 need 8, 6
    // still fit in 8 and 7 need 12. A table without entries takes 4 bytes as well.
    for (const Case& c :
         {Case{0, 4}, Case{1, 4}, Case{3, 4}, Case{4, 8}, Case{6, 8}, Case{7, 12}}) {
        EXPECT_EQ(TurnTableSize(c.count), c.size) << int(c.count);
    }
    // A crossing with a turn table of 4 entries, an extra block of 2 words and a twin.
    RouteNetwork network;
    const int a = network.AddCrossing(13.4f, 52.5f);
    const int b = network.AddCrossing(13.41f, 52.5f);
    network.AddRoad(RouteRoad{a, b, 2, 50});
    network.AddRoad(RouteRoad{a, b, 4, 60});
    RouteCrossingPlan& plan = network.Crossing(a);
    plan.hasTurnTable = true;
    plan.turnTable = {0x10, 0x01, 0x00, 0x11};
    plan.hasExtraBlock = true;
    plan.extraWords = {0x1234, 0x5678};
    plan.borderTwin = RecordPos{3, 8};
    const RouteSectionFiles files = LayOutRouteSection(network, {256});
    TempDeviceRoot root;
    auto file = OpenRoutePageFile(PageFileKind::Loaded,
                                  WriteRouteSection(root, kFolder, Section(files, true)));
    ASSERT_TRUE(file);
    const RecordRef record = file->GetRecord(files.positions[a]);
    // The header takes 4 bytes, the two links 8 each and their ids 4 each. The optional parts add
    // 12 + 4 + 8, which makes 52 in all.
    EXPECT_EQ(RoutePageFile::RecordSize(record), 4u + 16 + 8 + 12 + 4 + 8);
    EXPECT_EQ(RoutePageFile::LinkWord(record, 1), 4u);
    const std::uint32_t header = ReadLe32(record.Data());
    EXPECT_TRUE(header & kTurnTable);
    EXPECT_TRUE(header & kExtraBlock);
    EXPECT_TRUE(header & kBorderTwin);
    // A record whose size runs past its page does not count as a record.
    std::vector<std::uint8_t> bad = {0, 0, 0, 0xAF, 0, 0, 0, 0};
    // The low half of the top byte 0xAF asks for 15 links, which alone need 120 bytes where 8 are
    // given. The size 0 is the sign for no record.
    EXPECT_EQ(ExpandedRecordSize(bad.data(), static_cast<std::uint32_t>(bad.size())), 0u);
}

TEST(RoutePageFileTest, SepEntriesAreFoundByRecordNumber) {
    // Pages of 4096 bytes hold 341 entries: record 341 is the first entry of page 1.
    const RouteNetwork network = ChainOf400Crossings();
    // An entry takes 12 bytes, so 341 of them fill 4092 of the 4096. The last 4 bytes stay unused,
    // and page 1 starts at 4096. The other 400 - 341 = 59 entries are on it.
    const RouteSectionFiles files = LayOutRouteSection(network, {4096});
    EXPECT_EQ(files.sep.size(), 4096u + 59 * 12) << "the last page only as long as its entries";
    // The layout numbers the records in its own order, so the crossing that became record 341 has
    // to be searched for.
    int at341 = -1;
    for (int i = 0; i < 400; ++i) {
        if (files.numbers[static_cast<size_t>(i)] == 341) {
            at341 = i;
        }
    }
    ASSERT_GE(at341, 0);
    // The word follows the two 4-byte coordinates of the entry, hence the 8.
    EXPECT_EQ(ReadLe32(files.sep.data() + 4096 + 8), static_cast<std::uint32_t>(1000 + at341));

    TempDeviceRoot root;
    const RoutePageFileParameters p = WriteRouteSection(root, kFolder, Section(files, false));
    for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
        auto file = OpenRoutePageFile(kind, p);
        ASSERT_TRUE(file);
        for (int i = 0; i < 400; ++i) {
            SepEntry entry;
            ASSERT_TRUE(file->GetSepEntry(files.numbers[static_cast<size_t>(i)], entry)) << i;
            EXPECT_EQ(entry.x, network.Crossings()[static_cast<size_t>(i)].lon);
            EXPECT_EQ(entry.y, 52.0f);
            EXPECT_EQ(entry.word, static_cast<std::uint32_t>(1000 + i));
            // The same word must be found by way of the record, whose header supplies the number.
            EXPECT_EQ(file->SepEntryWord(file->GetRecord(files.positions[static_cast<size_t>(i)])),
                      static_cast<std::uint32_t>(1000 + i));
        }
        SepEntry entry;
        EXPECT_FALSE(file->GetSepEntry(400, entry)) << "beyond the crossings of the file";
        EXPECT_FALSE(file->GetSepEntry(0xFFFFFF, entry));
    }
}

TEST(RoutePageFileTest, AHeldSepPageServesTheFollowingLookupsOnIt) {
    // 400 crossings over two ".sep" pages of 341 entries each.
    const RouteNetwork network = ChainOf400Crossings();
    const RouteSectionFiles files = LayOutRouteSection(network, {4096});
    TempDeviceRoot root;
    const RoutePageFileParameters p = WriteRouteSection(root, kFolder, Section(files, false));
    for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
        auto file = OpenRoutePageFile(kind, p);
        ASSERT_TRUE(file);
        PageCache* sep = file->SepCache();
        RoutePageFile::SepHold hold;
        // 0, 5 and 340 lie on page 0, 341 and 399 on page 1, and 7 on page 0 again. The hold thus
        // changes its page twice and ends on page 0.
        for (std::uint32_t number : {0u, 5u, 340u, 341u, 399u, 7u}) {
            SepEntry held;
            SepEntry plain;
            ASSERT_TRUE(file->GetSepEntry(number, held, hold)) << number;
            ASSERT_TRUE(file->GetSepEntry(number, plain)) << number;
            EXPECT_EQ(held.x, plain.x) << number;
            EXPECT_EQ(held.y, plain.y) << number;
            EXPECT_EQ(held.word, plain.word) << number;
        }
        SepEntry entry;
        EXPECT_FALSE(file->GetSepEntry(400, entry, hold)) << "beyond the crossings of the file";
        // A loaded file has no ".sep" cache, so the hold stays empty and the checks on reads do
        // not apply.
        if (sep == nullptr) {
            EXPECT_EQ(kind, PageFileKind::Loaded);
            EXPECT_EQ(hold.Page(), nullptr) << "nothing to hold in memory";
            continue;
        }
        // The hold stands on page 0 now: lookups there read no page, even when the cache
        // drops every page it may.
        ASSERT_NE(hold.Page(), nullptr);
        EXPECT_EQ(hold.Page()->Number(), 0u);
        EXPECT_TRUE(hold.Page()->IsPinned());
        // Drops the pages that nothing pins. Page 1 goes as well, which is why looking up 341
        // further down costs exactly one read.
        sep->Clear();
        const std::uint32_t reads = sep->ReadCount();
        ASSERT_TRUE(file->GetSepEntry(300, entry, hold));
        EXPECT_EQ(sep->ReadCount(), reads);
        SepEntry plain;
        ASSERT_TRUE(file->GetSepEntry(300, plain));
        EXPECT_EQ(entry.word, plain.word);
        EXPECT_EQ(entry.x, plain.x);
        EXPECT_EQ(sep->ReadCount(), reads) << "the pinned page stayed in the cache";
        ASSERT_TRUE(file->GetSepEntry(341, entry, hold));
        EXPECT_EQ(sep->ReadCount(), reads + 1) << "another page goes through the cache";
        EXPECT_EQ(hold.Page()->Number(), 1u);
        sep->Clear();
        EXPECT_EQ(sep->PageCount(), 1u) << "page 0 is no longer pinned, page 1 is";
        // A hold of another file's page is not read for this one.
        auto other = OpenRoutePageFile(kind, p);
        ASSERT_TRUE(other);
        SepEntry fromOther;
        // The hold has the right page number, 1, but for the first file. The other file must
        // notice that and read its own page, which its read count of 1 confirms.
        ASSERT_TRUE(other->GetSepEntry(341, fromOther, hold));
        EXPECT_EQ(fromOther.word, entry.word);
        EXPECT_EQ(other->SepCache()->ReadCount(), 1u);
    }
}

TEST(RoutePageFileTest, CacheBudgetSplitsBetweenTheCaches) {
    struct Case {
        std::uint32_t pageSize;
        bool separated;
        std::uint32_t kilobytes;
        std::uint16_t records;
        std::uint16_t seps;
    };
    // Records get two thirds of the budget, rounded down to whole kilobytes, and the ".sep" cache
    // gets the rest: 30 KB give 20 and 10. Of 10000 KB the rest is 3334 KB, or 53344 pages of 64
    // bytes. A budget of 1 KB is less than a page but still gives each cache one page, while 0
    // gives none. Without a separate ".sep" all of it goes to the records.
    const Case cases[] = {
        {4096, true, 0, 0, 0},
        {4096, true, 1, 1, 1},
        {1024, true, 30, 20, 10},
        {1024, false, 30, 30, 0},
        {512, true, 3000, 4000, 2000},
        {64, true, 10000, 65535, 53344}, // capacities are 16-bit: the record share saturates
    };
    TempDeviceRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kilobytes);
        const TextNetwork net = ParseTextNetwork(kRow);
        RouteDataWriter::Section section =
            Section(LayOutRouteSection(net.network, {c.pageSize}), false);
        section.separated = c.separated;
        auto file =
            OpenRoutePageFile(PageFileKind::Paged, WriteRouteSection(root, kFolder, section));
        ASSERT_TRUE(file);
        file->SetCacheBudget(c.kilobytes);
        EXPECT_EQ(file->RecordCache()->Capacity(), c.records);
        ASSERT_EQ(file->SepCache() != nullptr, c.separated);
        if (c.separated) {
            EXPECT_EQ(file->SepCache()->Capacity(), c.seps);
        }
    }
}

TEST(RoutePageFileTest, OpenFailures) {
    TempDeviceRoot root;
    const TextNetwork net = ParseTextNetwork(kRow);
    RouteDataWriter::Section section = Section(LayOutRouteSection(net.network, {64}), false);
    const RoutePageFileParameters good = WriteRouteSection(root, kFolder, section);
    for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
        SCOPED_TRACE(kind == PageFileKind::Loaded ? "loaded" : "paged");
        RoutePageFileParameters missing = good;
        missing.pageFilePath = L"\\Maps\\Town\\None.dat";
        EXPECT_FALSE(OpenRoutePageFile(kind, missing));
        // Record offsets are stored in 16 bits, so they could not reach all of a page of 70000
        // bytes.
        for (std::uint32_t pageSize : {0u, 8u, 70000u}) {
            RoutePageFileParameters bad = good;
            bad.pageSize = pageSize;
            EXPECT_FALSE(OpenRoutePageFile(kind, bad)) << pageSize;
        }
        // Without its ".sep" the file opens only when the map data can stand in.
        RoutePageFileParameters noSep = good;
        noSep.pageFilePath = L"\\Maps\\Town\\Copy.dat";
        // Only the page file is copied to the new name. The ".sep" is looked for under the name of
        // the page file, so the copy has none.
        root.WriteHostFile(noSep.pageFilePath, section.files.expandedPages);
        EXPECT_FALSE(OpenRoutePageFile(kind, noSep));
        MapLinkAdapterPtr adapter(new FakeLinkAdapter);
        auto file = OpenRoutePageFile(kind, noSep, adapter);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->IsSepMissing());
        SepEntry entry;
        // The adapter lets the file open but does not supply entries through this call, so callers
        // have to ask IsSepMissing and get the data elsewhere.
        EXPECT_FALSE(file->GetSepEntry(0, entry));
        // Having an adapter is not enough, as it must also be available when the file is opened.
        static_cast<FakeLinkAdapter*>(adapter.get())->SetAvailable(false);
        EXPECT_FALSE(OpenRoutePageFile(kind, noSep, adapter));
    }
    // A loaded file shorter than its settings say fails its read.
    RoutePageFileParameters longer = good;
    // Five pages of 64 bytes are 320 bytes, but the row fills only two pages, 128 bytes.
    longer.endPosition = RecordPos{5, 0};
    EXPECT_FALSE(OpenRoutePageFile(PageFileKind::Loaded, longer));
}

// The file lists the tree from the root down as 16-bit values. 0xFFFF opens an inner node, whose
// two children follow, and any other value is a leaf with a page number.
TEST(RoutePageFileTest, IndexTreeLoadsAndRejectsDamagedFiles) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> values;
        bool loads;
    };
    std::vector<std::uint16_t> deep(100000, 0xFFFF); // nested ever deeper, never closed
    // 21 inner nodes and no leaf. A tree with that many inner nodes needs 22 leaves, so the list
    // cannot be complete.
    std::vector<std::uint16_t> wide = {0xFFFF};
    for (int i = 0; i < 20; ++i) {
        wide.push_back(0xFFFF);
    }
    const Case cases[] = {
        {"two leaves", {0xFFFF, 0, 1}, true},
        {"inner first child", {0xFFFF, 0xFFFF, 0, 1, 2}, true},
        {"two bytes", {0xFFFF}, false},
        {"root is a leaf", {3, 4, 5}, false},
        {"ends inside the tree", {0xFFFF, 0xFFFF, 0, 1}, false},
        {"deep nesting", deep, false},
        {"more inner nodes than the file holds", wide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes(c.values.size() * 2);
        for (size_t i = 0; i < c.values.size(); ++i) {
            WriteLe16(bytes.data() + 2 * i, c.values[i]);
        }
        PageIndexTree tree;
        EXPECT_EQ(tree.Load(bytes.data(), static_cast<std::uint32_t>(bytes.size())), c.loads);
        // A load that fails must leave the tree empty and keep none of the nodes read so far.
        EXPECT_EQ(tree.IsEmpty(), !c.loads);
    }
    PageIndexTree tree;
    // The root opens with an inner node that holds pages 0 and 1, and its second child is the leaf
    // for page 2.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0, 2, 0};
    ASSERT_TRUE(tree.Load(bytes.data(), 10));
    ASSERT_FALSE(PageIndexTree::IsLeaf(tree.Root().first));
    const PageIndexTree::Node* inner = tree.NodeAt(PageIndexTree::InnerIndex(tree.Root().first));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(PageIndexTree::LeafPage(inner->first), 0);
    EXPECT_EQ(PageIndexTree::LeafPage(inner->second), 1);
    EXPECT_TRUE(PageIndexTree::IsLeaf(tree.Root().second));
    EXPECT_EQ(PageIndexTree::LeafPage(tree.Root().second), 2);
    // The tree has two inner nodes, so index 3 is out of range and gives null.
    EXPECT_EQ(tree.NodeAt(3), nullptr);
}

TEST(RoutePageFileTest, DamagedIndexFileLeavesTheSectionWithoutTree) {
    TempDeviceRoot root;
    const TextNetwork net = ParseTextNetwork(kRow);
    RouteDataWriter::Section section = Section(LayOutRouteSection(net.network, {64}), false);
    const RoutePageFileParameters p = WriteRouteSection(root, kFolder, section);
    auto good = OpenRoutePageFile(PageFileKind::Paged, p);
    ASSERT_TRUE(good);
    EXPECT_NE(good->IndexTree(), nullptr);
    // These two bytes open an inner node whose children are missing. The length is given so that
    // exactly two bytes are written.
    root.WriteHostFile(p.indexFilePath, std::string("\xFF\xFF", 2));
    auto damaged = OpenRoutePageFile(PageFileKind::Paged, p);
    ASSERT_TRUE(damaged) << "a section opens without its tree";
    EXPECT_EQ(damaged->IndexTree(), nullptr);
}

TEST(RoutePageFileTest, ARecordThatDoesNotFitItsPageEndsTheWalk) {
    TempDeviceRoot root;
    constexpr std::uint32_t kPage = 64;
    std::vector<std::uint8_t> bytes(2 * kPage, 0);
    // Ends at byte 16, right where the damaged header is placed.
    const std::vector<std::uint8_t> first = OneLinkRecord(0, RecordPos{1, 0}, 2);
    std::copy(first.begin(), first.end(), bytes.begin());
    WriteLe32(bytes.data() + 16, 1u | (15u << kLinkCountShift)); // 15 links: past the page end
    const std::vector<std::uint8_t> last = OneLinkRecord(2, RecordPos{0, 0}, 3);
    // A good record on the next page, which the walk must not reach. A header with link count 0
    // would lead on to this page, but a damaged one ends the walk.
    std::copy(last.begin(), last.end(), bytes.begin() + kPage);
    root.WriteHostFile(L"\\net.dat", bytes);
    RoutePageFileParameters p;
    p.pageFilePath = L"\\net.dat";
    p.pageSize = kPage;
    p.crossings = 3;
    // Lies behind the good record on page 1, so the walk does not stop early because of the end
    // position.
    p.endPosition = RecordPos{1, 16};
    for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
        auto file = OpenRoutePageFile(kind, p);
        ASSERT_TRUE(file);
        EXPECT_EQ(WalkAll(*file).positions, (std::vector<RecordPos>{{0, 0}}));
        EXPECT_EQ(StepAll(*file).positions, (std::vector<RecordPos>{{0, 0}}));
        // Opened directly, the damaged record is no crossing either.
        CrossingCursor damaged(*file, RecordPos{0, 16});
        EXPECT_FALSE(damaged.Record());
        // An empty record answers like a link index out of range, so a caller gets no stray bytes
        // from the page.
        EXPECT_EQ(RoutePageFile::LinkWord(file->GetRecord(RecordPos{0, 16}), 0), 0xFFFFFFFFu);
    }
}
