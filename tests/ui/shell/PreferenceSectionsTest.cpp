/*
 * Loads settings sections from a file of edge values and checks what their fields hold afterwards,
 * then checks the text they write back. LoadFrom names, binds and loads a section, and the table
 * turns each outcome into one string, so that very different sections share one loop. The sections
 * read through the common profile manager, and one extra section keeps the file open while those
 * of the cases come and go. The last test goes the other way, from fields set in code to the text
 * in the file.
 */
#include "framework/config/CProfileManager.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/CStandardT9ValuesSection.h"
#include "ui/shell/GpsSection.h"
#include "ui/shell/HardwareKeysSection.h"
#include "ui/shell/MapviewSection.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/shell/StrVanSection.h"
#include "ui/shell/TimeZoneSection.h"
#include "ui/shell/TmcSection.h"
#include "ui/shell/VolumeSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const std::wstring kPrefs = L"\\Config\\prefs.ini";

// Edge values of the settings file. Values that need a second reading of one key lie in a
// second section ("...-2") that the case reads by renaming its section object.
constexpr char kGolden[] = "; edge values\r\n"
                           "[gps]\r\n"
                           "receiver=258\r\n"
                           "comport=65539\r\n"
                           "[gps-2]\r\n"
                           "receiver=5\r\n"
                           "[tmc]\r\n"
                           "FreqSearchMode=0\r\n"
                           "[tmc-2]\r\n"
                           "FreqSearchMode=3\r\n"
                           "[TimeZone]\r\n"
                           "daylightdate=0|10|0|5|3|0|0|0\r\n"
                           "standarddate=0|10|0|5|\r\n"
                           "[TimeZone-2]\r\n"
                           "daylightdate=7\r\n"
                           "[Mapview]\r\n"
                           "ShowRawGPS=7\r\n"
                           "ShowPOIs=0\r\n"
                           "[HardwareKeys]\r\n"
                           "Up=-1\r\n"
                           "[HardwareKeys-2]\r\n"
                           "Up=0\r\n"
                           "[StrVan]\r\n"
                           "skinpath=\r\n"
                           "[volume]\r\n"
                           "volume=\r\n"
                           "[RoutingOptions]\r\n"
                           "HighwayPref=1.5\r\n"
                           "TollroadPref=1.500000\r\n"
                           "[GermanT9Values]\r\n"
                           "ONE=*0\r\n";

// The name has to be set before Load, which reads the keys under it. A null name keeps the
// section's built-in one.
template <typename Section> void LoadFrom(Section& section, const wchar_t* name) {
    if (name != nullptr)
        section.SetSectionName(name);
    section.SetFile(kPrefs);
    section.Load();
}

std::wstring Date(const SYSTEMTIME& d) {
    return TimeZoneSection::DateToText(d);
}

// Gives three parts: the type, the prefix flag and the number written back. 258 gives "2 1 258",
// so the flag survives the round trip, while 5 becomes type 1 and is written as 1.
std::wstring Receiver(const wchar_t* name) {
    GpsSection gps;
    LoadFrom(gps, name);
    // Renamed after loading, so Save writes to a section of its own and leaves the edge values for
    // the other cases.
    gps.SetSectionName(L"gps-written");
    gps.Save();
    // The question mark would appear in the result if Save had not written the key.
    const std::wstring written =
        CProfileManager::GetInstance()->ReadString(kPrefs, L"gps-written", L"receiver", L"?");
    return std::to_wstring(gps.portSettings.receiverType) + L" " +
           std::to_wstring(gps.portSettings.usePrefix) + L" " + written;
}

TEST(PreferenceSectionsTest, TheGoldenSettingsFileReadsItsEdgeValues) {
    TempDeviceRoot root;
    root.WriteHostFile(kPrefs, std::string(kGolden));
    // Without this reference the last section of a case would close the file, and the next case
    // would have to open it again.
    StrVanSection keepOpen; // holds the file open across the cases
    keepOpen.SetFile(kPrefs);

    struct Case {
        const char* what;
        std::function<std::wstring()> read;
        std::wstring expected;
    };
    // Building the table only stores the functions. The sections are created when the loop calls
    // read, after keepOpen has bound the file.
    const Case cases[] = {
        {"receiver=258: type 2, flag, written back 258", [] { return Receiver(nullptr); },
         L"2 1 258"},
        {"receiver=5: type 1, no flag, written 1", [] { return Receiver(L"gps-2"); }, L"1 0 1"},
        {"comport keeps its low 16 bits",
         [] {
             GpsSection gps;
             LoadFrom(gps, nullptr);
             // 65539 is 65536 + 3, so 3 is left in the low 16 bits.
             return std::to_wstring(gps.portSettings.portNumber);
         },
         L"3"},
        {"FreqSearchMode=0 reads 1",
         [] {
             TmcSection tmc;
             LoadFrom(tmc, nullptr);
             return std::to_wstring(tmc.freqSearchMode);
         },
         L"1"},
        {"FreqSearchMode=3 stays",
         [] {
             TmcSection tmc;
             LoadFrom(tmc, L"tmc-2");
             return std::to_wstring(tmc.freqSearchMode);
         },
         L"3"},
        {"daylightdate 0|10|0|5|3|0|0|0",
         [] {
             TimeZoneSection zone;
             LoadFrom(zone, nullptr);
             return Date(zone.daylightDate);
         },
         L"0|10|0|5|3|0|0|0"},
        {"standarddate 0|10|0|5| runs out: all zeros",
         [] {
             TimeZoneSection zone;
             LoadFrom(zone, nullptr);
             // The text has values for four of the eight fields. Those already read are dropped
             // too: the 10 and the 5 must not show up in the result.
             return Date(zone.standardDate);
         },
         L"0|0|0|0|0|0|0|0"},
        {"daylightdate 7 has one field: all zeros",
         [] {
             TimeZoneSection zone;
             LoadFrom(zone, L"TimeZone-2");
             return Date(zone.daylightDate);
         },
         L"0|0|0|0|0|0|0|0"},
        {"no colour keys: 255, 255, 65280",
         [] {
             MapviewSection map;
             LoadFrom(map, nullptr);
             // The file has no colour keys, so these are the defaults: 255 is 0x0000FF and 65280
             // is 0x00FF00.
             return std::to_wstring(map.arrowMovingMap) + L" " +
                    std::to_wstring(map.arrowNavigation) + L" " + std::to_wstring(map.rawGpsColor);
         },
         L"255 255 65280"},
        {"bool 7 is true, 0 false",
         [] {
             MapviewSection map;
             LoadFrom(map, nullptr);
             return std::to_wstring(map.showRawGps) + L" " + std::to_wstring(map.showPois);
         },
         L"1 0"},
        {"Up=-1 keeps 38",
         [] {
             HardwareKeysSection keys;
             LoadFrom(keys, nullptr);
             // A value of -1 counts as not set and leaves the built-in code 38.
             return std::to_wstring(keys.codes.at(L"Up"));
         },
         L"38"},
        {"Up=0 gives 0",
         [] {
             HardwareKeysSection keys;
             LoadFrom(keys, L"HardwareKeys-2");
             // Zero is a valid code, unlike -1, and replaces the built-in one. Back has no key in
             // this section and keeps its 195.
             return std::to_wstring(keys.codes.at(L"Up")) + L" " +
                    std::to_wstring(keys.codes.at(L"Back"));
         },
         L"0 195"},
        {"key= as text is empty",
         [] {
             StrVanSection general;
             LoadFrom(general, nullptr);
             // The brackets make an empty text visible. A key with nothing after the equals sign
             // counts as present, so the default skin path is not used.
             return L"[" + general.skinPath + L"]";
         },
         L"[]"},
        {"key= as a number takes the default",
         [] {
             VolumeSection volume;
             LoadFrom(volume, nullptr);
             // The same empty form read as a number is no value at all, so the default of 50
             // applies.
             return std::to_wstring(volume.volume);
         },
         L"50"},
        {"1.5 and 1.500000 both read 1.5",
         [] {
             RoutingOptionsSection routing;
             LoadFrom(routing, nullptr);
             // Exact comparison works because 1.5 has an exact binary form; a value such as 0.1
             // would need a tolerance.
             return std::to_wstring(routing.highwayPref == 1.5f) +
                    std::to_wstring(routing.tollroadPref == 1.5f);
         },
         L"11"},
        {"a T9 value *0 reads \" 0\"",
         [] {
             CStandardT9ValuesSection t9;
             LoadFrom(t9, L"GermanT9Values");
             // The star stands for a blank in the file. Only ONE is given there, so the next entry
             // keeps its built-in ABC2.
             return L"[" + t9.values[0] + L"][" + t9.values[1] + L"]";
         },
         L"[ 0][ABC2]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;

    // Writing [Mapview] never adds the colour keys or the raw GPS switch.
    MapviewSection map;
    // Binds the same file while keepOpen still holds it, so Save works on the contents the cases
    // have used.
    LoadFrom(map, nullptr);
    map.Save();
    map.Flush();
    const std::string text = root.ReadHostFile(kPrefs);
    EXPECT_NE(text.find("ShowPOIs = 0\r\n"), std::string::npos);
    // The field is a bool and loaded as true, yet the file must keep 7 and not turn it into 1.
    EXPECT_NE(text.find("ShowRawGPS = 7\r\n"), std::string::npos) << "kept with its value";
    // The search is case-sensitive, so "rawGPS" does not match the ShowRawGPS key that is rightly
    // there.
    for (const char* key : {"arrowMovingMap", "arrowNavigation", "rawGPS"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
}

TEST(PreferenceSectionsTest, FloatsAndBoolsAreWrittenInTheirTextForms) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Config");
    {
        RoutingOptionsSection routing;
        routing.SetFile(kPrefs);
        // Nothing is loaded first: the section starts from its built-in values, and these two are
        // set by hand.
        routing.ferryPref = 1.0f;
        routing.highwayPref = 0.5f;
        routing.Save();
        MapviewSection map;
        map.SetFile(kPrefs);
        // No Flush follows. The end of the block destroys both sections, and the last release of
        // the file writes it out before it is read below.
        map.Save();
    }
    const std::string text = root.ReadHostFile(kPrefs);
    EXPECT_NE(text.find("FerryPref = 1.000000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HighwayPref = 0.500000\r\n"), std::string::npos);
    EXPECT_NE(text.find("ShowCompassCard = 1\r\n"), std::string::npos);
}

} // namespace
