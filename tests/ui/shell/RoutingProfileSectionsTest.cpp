/*
 * Checks how routing profiles, factor tables and per-profile options are read from text, and which
 * of them a routing section then picks. Some cases call fromText on a bare record; the others go
 * through Loaded, which builds a section from a small ini text and unbinds it again. Groups,
 * Factors and local formatting turn the results into strings for one comparison loop. Profile
 * names come from a text loader that all speed profile sections share, so the fixture installs a
 * replacement before each test and removes it afterwards. The last test covers writing changes
 * back to the file.
 */
#include "ui/shell/RoutingOptionsSection.h"

#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>

namespace {

const std::wstring kPrefs = L"\\Config\\prefs.ini";

// Puts the requested id into the name, so a case can tell which text was asked for without a
// language library.
std::wstring ProfileName(HINSTANCE, UINT id) {
    return L"text " + std::to_wstring(id);
}

// Works on a copy whose name is cleared, because toText appends a name as an 18th field. The
// result is the valid flag followed by the 17 numbers.
std::wstring Groups(const RoutingOptions& options) {
    RoutingOptions unnamed = options;
    unnamed.name.clear();
    return std::to_wstring(options.valid) + L" " + unnamed.toText();
}

// Starts with the valid flag and adds the factors at the given indexes. The %g format keeps them
// short, so 0.1f reads "0.1" and 2 reads "2".
std::wstring Factors(const RoutingFactors& factors, std::initializer_list<int> indexes) {
    std::wstring text = std::to_wstring(factors.valid);
    for (int i : indexes) {
        wchar_t number[32];
        std::swprintf(number, 32, L" %g", factors.factors[i]);
        text += number;
    }
    return text;
}

// The section loaded from the file, then unbound, so that the file can go.
std::unique_ptr<RoutingOptionsSection> Loaded(const std::string& file) {
    TempDeviceRoot root;
    root.WriteHostFile(kPrefs, file);
    auto section = std::make_unique<RoutingOptionsSection>();
    section->SetFile(kPrefs);
    section->Load();
    // Has to come before the return, which destroys root and the file with it. The section keeps
    // its loaded values without a path.
    section->SetFile(L"");
    return section;
}

class RoutingProfileSectionsTest : public ::testing::Test {
protected:
    // Set before a test builds its sections, since they ask for the profile names while loading.
    void SetUp() override { SpeedprofileSection::SetTextLoader(ProfileName); }
    void TearDown() override { SpeedprofileSection::SetTextLoader(nullptr); }
};

TEST_F(RoutingProfileSectionsTest, TextFormsAndTables) {
    struct Case {
        const char* what;
        std::function<std::wstring()> read;
        std::wstring expected;
    };
    // Each case builds its own records or section, so none depends on another or on their order.
    const Case cases[] = {
        {"toText without a name",
         [] {
             RoutingOptions options;
             options.fromText(L"12|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|6");
             return options.toText();
         },
         L"12|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|6"},
        {"toText with a name",
         [] {
             RoutingOptions options;
             options.fromText(L"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|Lorry");
             return options.toText();
         },
         L"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|Lorry"},
        {"9 numbers over a valid record: flag cleared, first group taken, second kept",
         [] {
             RoutingOptions options;
             options.fromText(L"1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20");
             // The nine numbers replace the leading one and the first group of eight. The second
             // group, 120 to 20, stays from the first call, and the false result goes along with
             // the cleared flag.
             const bool read = options.fromText(L"1|100|40|30|25|20|15|10|8");
             return std::to_wstring(read) + L" " + Groups(options);
         },
         L"0 0 1|100|40|30|25|20|15|10|8|120|100|92|81|71|55|30|20"},
        {"a short factor text clears the flag and keeps the factors read",
         [] {
             RoutingFactors factors;
             factors.fromText(L"2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2");
             // The first two factors are replaced before the text runs out; index 2 still holds
             // the 2 from the full text of 19 values.
             factors.fromText(L"0.5|0.25");
             return Factors(factors, {0, 1, 2});
         },
         L"0 0.5 0.25 2"},
        {"[speedprofile] standard with 9 numbers: invalid, the second group as built (0)",
         [] {
             // The same short text as above, but here the second group is 0: a failed read does
             // not bring in the standard numbers 120 to 20. The US table has a section of its own
             // and is not touched.
             auto section = Loaded("[speedprofile]\r\nstandard=1|100|40|30|25|20|15|10|8\r\n");
             return Groups(section->speedProfiles.metric[1]) + L" / " +
                    Groups(section->speedProfiles.us[1]);
         },
         L"0 1|100|40|30|25|20|15|10|8|0|0|0|0|0|0|0|0 / "
         L"1 1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20"},
        {"an 18th field names the metric profile; others take the language's name",
         [] {
             auto section =
                 Loaded("[speedprofile]\r\nfast=1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|Rapid\r\n");
             const SpeedprofileSection& s = section->speedProfiles;
             // The name Rapid belongs to the metric table alone: us[2] has an empty name.
             // metric[0] and us[6] show the loader's ids 325 and 329.
             return s.metric[2].name + L", " + s.us[2].name + L", " + s.metric[0].name + L", " +
                    s.us[6].name;
         },
         L"Rapid, , text 325, text 329"},
        {"Speedprofile=17 gives the standard table",
         [] {
             auto section = Loaded("[RoutingOptions]\r\nSpeedprofile=17\r\n");
             // The index stays 17 as read; only the lookup falls back to the standard table.
             return std::to_wstring(section->speedProfiles.selectedIndex) + L" " +
                    Groups(section->speedProfiles.GetProfileTable());
         },
         L"17 1 1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20"},
        {"the US flag picks the US table",
         [] {
             auto section =
                 Loaded("[speedprofile_us]\r\nwalk=12|3|3|3|3|3|3|3|3|3|3|3|3|3|3|3|3\r\n");
             // Set after loading: both tables are already in memory, and the flag only decides
             // which of them a lookup uses.
             section->speedProfiles.usFlag = true;
             return Groups(section->speedProfiles.GetProfileTableAt(6));
         },
         L"1 12|3|3|3|3|3|3|3|3|3|3|3|3|3|3|3|3"},
        {"Preference=18 gives the standard factor table",
         [] {
             // The standard factors are replaced by twos, so a 2 in the result proves that index
             // 18 fell back to this table and not to another.
             auto section =
                 Loaded("[RoutingOptions]\r\nPreference=18\r\n"
                        "[preference]\r\nstandard=2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2|2\r\n");
             return Factors(section->factors.GetFactorTable(), {0, 18});
         },
         L"1 2 2"},
        {"the bicycle road factors",
         [] {
             auto section = Loaded("[RoutingOptions]\r\nPreference=6\r\n");
             return Factors(section->factors.GetFactorTable(), {0, 1, 8, 9, 18});
         },
         L"1 0 0.1 0 0.1 10"},
        {"HighwayPref 0.5 overrides parameters 0 and 8",
         [] {
             auto section = Loaded("[RoutingOptions]\r\nHighwayPref=0.5\r\n");
             // Only parameters 0 and 8 take the 0.5. Number 1 and the ferry and toll road
             // parameters 16 and 17 keep the 1 of the default table.
             return Factors(section->GetRoutingParameters(), {0, 1, 8, 16, 17});
         },
         L"1 0.5 1 0.5 1 1"},
        {"HighwayPref 1.0 overrides nothing",
         [] {
             // Preference 5 is chosen because its table has 0 at parameters 0 and 8. If a
             // preference of 1.0 were applied as well, both would read 1.
             auto section = Loaded("[RoutingOptions]\r\nHighwayPref=1.0\r\nPreference=5\r\n");
             return Factors(section->GetRoutingParameters(), {0, 1, 8, 16, 17});
         },
         L"1 0 0.1 0 1 1"},
        {"ferry and toll road below 1.0 override 16 and 17",
         [] {
             // Zero is a real setting and not a missing one: it is below 1.0 and sets parameter 16
             // to 0.
             auto section = Loaded("[RoutingOptions]\r\nFerryPref=0\r\nTollroadPref=0.25\r\n");
             return Factors(section->GetRoutingParameters(), {0, 16, 17});
         },
         L"1 1 0 0.25"},
        {"bicycle=5|2|0.000000|1.000000|0.500000",
         [] {
             auto section =
                 Loaded("[RoutingOptionsPrefs]\r\nbicycle=5|2|0.000000|1.000000|0.500000\r\n");
             // The entry named bicycle is at index 5, and its first field is the preference index,
             // which happens to be 5 too.
             const RoutingProfileOptions& o = section->profileOptions[5];
             wchar_t text[64];
             std::swprintf(text, 64, L"%d %d %g %g %g", o.preferenceIndex, o.routeType,
                           o.highwayPref, o.ferryPref, o.tollroadPref);
             return std::wstring(text);
         },
         L"5 2 0 1 0.5"},
        {"a short profile options text keeps the built-in values after it",
         [] {
             RoutingProfileOptions o;
             // The result is false, but the three fields present are taken: 3, 1 and 0.5. The
             // ferry and toll road values keep their built-in 1.
             const bool read = o.fromText(L"3|1|0.5");
             wchar_t text[64];
             std::swprintf(text, 64, L"%d %d %d %g %g %g", read, o.preferenceIndex, o.routeType,
                           o.highwayPref, o.ferryPref, o.tollroadPref);
             return std::wstring(text);
         },
         L"0 3 1 0.5 1 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
}

TEST_F(RoutingProfileSectionsTest, TheRoutingOptionsApplyOnlyTheirOwnKeys) {
    TempDeviceRoot root;
    // The file holds only RouteType, so the other values load as defaults and a changed one has to
    // be added as a new key.
    root.WriteHostFile(kPrefs, std::string("[RoutingOptions]\r\nRouteType=1\r\n"));
    RoutingOptionsSection document;
    document.SetFile(kPrefs);
    document.Load();
    RoutingOptionsSection copy;
    copy.Assign(document);
    EXPECT_FALSE(document.ApplyChanged(copy));
    // Takes route type 2, preference 5 and highway preference 0 from the built-in bicycle options,
    // as the file has no profile options of its own. The speed profile is selected separately.
    copy.ApplyProfileDefaults(document.profileOptions[5]); // bicycle
    copy.speedProfiles.selectedIndex = 5;
    ASSERT_TRUE(document.ApplyChanged(copy));
    document.Flush();
    // RouteType is changed in place and the three new keys follow. Ferry and toll road preferences
    // equal the document's and are left out, and no profile or factor table is written.
    EXPECT_EQ(root.ReadHostFile(kPrefs), "[RoutingOptions]\r\nRouteType = 2\r\n"
                                         "Speedprofile = 5\r\nPreference = 5\r\n"
                                         "HighwayPref = 0.000000\r\n");
}

} // namespace
