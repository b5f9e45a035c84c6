#include "mapdata/index/NameIndexFile.h"

#include "mapdata/index/FieldTypes.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const kPath = L"\\Map\\Places.fsr";

// Latin-1 names (\xC4 is A umlaut, \xDC U umlaut).
const std::string kBaechle = "B\xC4"
                             "CHLE";
const std::string kMuenchen = "M\xDCNCHEN";

// Each hit as its name and the phase it was found in: "/E" exact, "/S" scan (spelling
// variants), nothing for the substring phase.
std::vector<std::string> Hits(NameSearchCursor cursor, std::uint32_t nameOffset) {
    std::vector<std::string> hits;
    for (int guard = 0; cursor.IsValid() && guard < 100; cursor.Next(), ++guard) {
        std::string name(reinterpret_cast<const char*>(cursor.Record()) + nameOffset);
        if (cursor.exactPhase != 0) {
            name += "/E";
        } else if (cursor.scanPhase != 0) {
            name += "/S";
        }
        hits.push_back(name);
    }
    EXPECT_EQ(cursor.file, nullptr); // an ended cursor forgets the file
    return hits;
}

// Place names (Latin-1) with no group prefix, four records to a page.
IndexFileWriter PlacesWriter() {
    IndexFileWriter w({kFieldString16, kFieldUInt32}, 1);
    w.SetPageSize(80);
    const std::string names[] = {"AMBACH",   "BACH",    "BACHSTEIN",         kBaechle,
                                 "BERG",     kMuenchen, kMuenchen + "STEIN", "ALTM\xDCNCHEN",
                                 "OBERBACH", "ZELL"};
    unsigned id = 0;
    for (const std::string& name : names) {
        w.AddRecord({name, id++});
    }
    w.SortByKey();
    return w;
}

} // namespace

TEST(NameIndexFile, SearchReturnsPrefixThenVariantThenSubstringMatchesEachOnce) {
    TempDeviceRoot root;
    IndexFileWriter w = PlacesWriter();
    w.WriteTo(root, kPath);
    NameIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    ASSERT_GT(file.GetPageCount(), 1u);

    struct Case {
        std::string key;
        std::uint32_t mode;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        // Prefix matches only, in file order.
        {"M\xDCNCHEN", 0, {"M\xDCNCHEN", "M\xDCNCHENSTEIN"}},
        {"BACH", 0, {"BACH", "BACHSTEIN"}},
        {"M\xDCNCH", 0, {"M\xDCNCHEN", "M\xDCNCHENSTEIN"}},
        {"MUENCHEN", 0, {}},
        // The digraph UE read as the umlaut finds the names with \xDC.
        {"MUENCHEN", 1, {"M\xDCNCHEN/S", "M\xDCNCHENSTEIN/S"}},
        // Accents folded away: MUNCHEN has no prefix match, the scan from the first M
        // finds the accented names.
        {"MUNCHEN", 1, {"M\xDCNCHEN/S", "M\xDCNCHENSTEIN/S"}},
        // Exact prefix matches, then the accent-blind scan beyond them.
        {"BACH", 1, {"BACH/E", "BACHSTEIN/E", kBaechle + "/S"}},
        // No prefix match: the scan starts at the first B and stops at the first name
        // whose first letter sorts after B.
        {"BACHL", 1, {kBaechle + "/S"}},
        {"BX", 1, {}},
        // Substrings last: BACH inside AMBACH and OBERBACH.
        {"BACH", 2, {"BACH/E", "BACHSTEIN/E", kBaechle + "/S", "AMBACH", "OBERBACH"}},
        {"MUENCHEN", 2, {"M\xDCNCHEN/S", "M\xDCNCHENSTEIN/S", "ALTM\xDCNCHEN"}},
        {"ERG", 2, {"BERG"}},
        {"ELL", 1, {}},
        {"XYZ", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " mode " + std::to_string(c.mode));
        std::vector<std::uint8_t> key = w.Key({c.key});
        NameSearchCursor cursor =
            file.Search(key.data(), static_cast<std::uint32_t>(key.size()), c.mode, false);
        EXPECT_EQ(Hits(cursor, 0), c.hits);
    }
}

TEST(NameIndexFile, SpellingVariantRewritesTheCallersKeyAndSavesTheOriginal) {
    TempDeviceRoot root;
    IndexFileWriter w = PlacesWriter();
    w.WriteTo(root, kPath);
    NameIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    std::vector<std::uint8_t> key = w.Key({"muenchen"});
    const std::vector<std::uint8_t> original = key;
    NameSearchCursor cursor = file.Search(key.data(), 16, 1, false);
    ASSERT_TRUE(cursor.IsValid());
    EXPECT_STREQ(reinterpret_cast<const char*>(key.data()), "M\xDCNCHEN");
    EXPECT_EQ(file.SavedKey(), original);

    // With keepDigraphs the UE stays as it is: no variant, no hit.
    std::vector<std::uint8_t> kept = w.Key({"MUENCHEN"});
    EXPECT_FALSE(file.Search(kept.data(), 16, 1, true).IsValid());
    EXPECT_STREQ(reinterpret_cast<const char*>(kept.data()), "MUENCHEN");
}

TEST(NameIndexFile, GroupPrefixLimitsTheSearchToOneGroup) {
    TempDeviceRoot root;
    // Streets keyed by a 16-bit city id and their name.
    IndexFileWriter w({kFieldUInt16, kFieldString16, kFieldUInt32}, 2);
    w.SetPageSize(88);
    struct Street {
        unsigned city;
        const char* name;
    };
    const Street streets[] = {{1, "BACHWEG"},     {1, "HAUPTSTRASSE"}, {2, "AMBACH"},
                              {2, "BACHSTRASSE"}, {2, "M\xDCHLWEG"},   {2, "ZEILE"},
                              {5, "BACH"},        {5, "OBERBACH"}};
    unsigned id = 0;
    for (const Street& s : streets) {
        w.AddRecord({s.city, s.name, id++});
    }
    w.SortByKey();
    w.WriteTo(root, kPath);
    NameIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_EQ(file.GroupPrefixSize(), 2u);

    struct Case {
        unsigned city;
        const char* key;
        std::uint32_t mode;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        // City 2 ends where city 5 starts (city 3 has no record): city 1's BACHWEG and
        // city 5's BACH stay out.
        {2, "BACH", 2, {"BACHSTRASSE/E", "AMBACH"}},
        {2, "MUEHLWEG", 1, {"M\xDCHLWEG/S"}},
        // The last city reaches up to the last record.
        {5, "BACH", 2, {"BACH/E", "OBERBACH"}},
        {1, "WEG", 2, {"BACHWEG"}},
        // A city without records: nothing, even in substring mode.
        {3, "BACH", 2, {}},
        {9, "BACH", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.city) + " " + c.key);
        std::vector<std::uint8_t> key = w.Key({c.city, c.key});
        NameSearchCursor cursor =
            file.Search(key.data(), static_cast<std::uint32_t>(key.size()), c.mode, false);
        EXPECT_EQ(Hits(cursor, 2), c.hits);
    }
}

TEST(NameIndexFile, ClosedFileGivesAnEmptyCursor) {
    NameIndexFile file;
    std::uint8_t key[16] = {'B', 'A', 'C', 'H'};
    NameSearchCursor cursor = file.Search(key, 16, 2, false);
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_EQ(cursor.mode, 0u);
    EXPECT_EQ(cursor.FlagWord(), 0u);
    EXPECT_EQ(cursor.file, nullptr);
}
