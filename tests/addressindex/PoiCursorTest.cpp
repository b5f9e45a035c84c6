#include "addressindex/PoiCursor.h"

#include "addressindex/AddressKeys.h"
#include "addressindex/AddressTables.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tools/writers/addressindex/AddressTablesWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A point of interest whose name fills the whole 64-byte field of its record.
const std::string kLongName(64, 'T');

class PoiCursorTest : public ::testing::Test {
protected:
    PoiCursorTest() : map_({}, 0, "poi \"" + kLongName + "\" type 7001 : 13.4050 52.5030\n") {
        EXPECT_TRUE(map_.Module().Open(map_.LevelPath().c_str()));
        AddressTablesWriter tables;
        tables.AddGlobalPoi({49, 7001, "Town Hall", map_.Map().IdOf("Town Hall"), 101});
        tables.AddGlobalPoi({49, 7001, "Town Hall", map_.Map().IdOf("Town Hall"), 5});
        tables.AddGlobalPoi({49, 7001, kLongName, map_.Map().IdOf(kLongName), 101});
        tables.AddGlobalPoi({49, 7010, "Town Station", map_.Map().IdOf("Bramwick Station"), 101});
        for (const auto& [name, bytes] : tables.TableFiles()) {
            if (name == AddressTableFiles::kGlobalPois) {
                map_.Root().WriteHostFile(L"\\t\\GlobalPois.fsr", bytes);
            }
        }
        EXPECT_TRUE(pois_.Open(L"\\t\\GlobalPois.fsr"));
    }

    std::vector<std::wstring> Names(const std::wstring& prefix, std::uint16_t category) {
        PoiCursor cursor(&map_.Module(), FindGlobalPois(pois_, 49, category, prefix, true));
        std::vector<std::wstring> names;
        for (int guard = 0; cursor.HasCurrent() && guard < 50; ++guard) {
            SearchResultPtr street;
            cursor.GetCurrent(street);
            EXPECT_TRUE(street);
            names.push_back(street ? street->GetName() : L"");
            cursor.Next();
        }
        return names;
    }

    StreetIndexMap map_;
    TypedIndexFile pois_;
};

TEST_F(PoiCursorTest, GivesTheRecordsOfThePrefixAsStreetResults) {
    const std::wstring longName(kLongName.begin(), kLongName.end());
    // Collated order: "TOWN" before "TTTT".
    EXPECT_EQ(Names(L"T", 7001), (std::vector<std::wstring>{L"Town Hall", L"Town Hall", longName}));
    // A record whose name is none of its object's names gives that object alone.
    EXPECT_EQ(Names(L"Town", 7010), (std::vector<std::wstring>{L""}));
    EXPECT_TRUE(Names(L"X", 7001).empty());
}

TEST_F(PoiCursorTest, NamesFillingTheirFieldStopAtItsEnd) {
    // The record's object id and language follow the name directly; they must not become
    // part of it, or the name would not be the object's.
    PoiCursor cursor(&map_.Module(), FindGlobalPois(pois_, 49, 7001, L"TTT", true));
    ASSERT_TRUE(cursor.HasCurrent());
    SearchResultPtr street;
    cursor.GetCurrent(street);
    ASSERT_TRUE(street);
    EXPECT_EQ(street->GetKey() & StreetKey::kIdMask, map_.Map().IdOf(kLongName));
    EXPECT_EQ(street->GetName().size(), 64u);
    EXPECT_EQ(street->GetKey() >> StreetKey::kNameShift, 0u) << "not a plain key";
}

TEST_F(PoiCursorTest, SmallPlaceSwitchPassesOverLanguagesBelow100) {
    SearchScope scope = map_.Module().GetSearchScope();
    scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    map_.Module().SetSearchScope(scope);
    const std::wstring longName(kLongName.begin(), kLongName.end());
    EXPECT_EQ(Names(L"T", 7001), (std::vector<std::wstring>{L"Town Hall", longName}));
}

} // namespace
