// Seeds of the settings file: every section with values of each kind (numbers, words,
// dates, speed and factor tables, profile options), and cut short.

#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/ui/shell/TimeZoneKeyWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

namespace fuzzseeds {

void AddPreferenceSeeds(Corpus& corpus) {
    const std::string target = "FuzzPreferences";
    IniTextWriter ini;
    ini.Set(L"gps", L"receiver", 258).Set(L"gps", L"comport", 3).Set(L"gps", L"baudrate", 9600);
    ini.Set(L"tmc", L"FreqSearchMode", 2).Set(L"tmc", L"KeptStationName", L"Radio");
    ini.Set(L"TimeZone", L"bias", -60)
        .Set(L"TimeZone", L"display", L"(GMT+01:00) Berlin")
        .Set(L"TimeZone", L"daylightdate", L"0|3|0|5|2|0|0|0")
        .Set(L"TimeZone", L"standarddate", L"0|10|0|5|3|0|0|0")
        .Set(L"TimeZone", L"usedaylight", 1);
    ini.Set(L"Mapview", L"arrowMovingMap", L"FF00FF").Set(L"HardwareKeys", L"Up", 0);
    ini.Set(L"speedprofile", L"standard", L"1|100|40|30|25|20|15|10|8|1|2|3|4|5|6|7|8|Car");
    ini.Set(L"preference", L"walk", L"0.0|0.1|1|1|1|1|1|1|0|0.1|1|1|1|1|1|1|1|1|1");
    ini.Set(L"RoutingOptionsPrefs", L"bicycle", L"5|2|0.000000|1.000000|0.500000");
    ini.Set(L"RoutingOptions", L"Speedprofile", 17).Set(L"RoutingOptions", L"HighwayPref", L"0.5");
    ini.Set(L"StrVan", L"LastFederal", L"BY").Set(L"GermanT9Values", L"ONE", L"*1");
    corpus.Add(target, "prefs", ini.Text());
    corpus.Add(target, "prefs.cut", Cut(ini.Text()));
}

void AddTimeZoneSeeds(Corpus& corpus) {
    RegistryFileWriter registry;
    TimeZoneKey zone;
    zone.daylightName = L"Daylight Time";
    zone.daylightBias = -60;
    zone.standardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
    zone.daylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
    const struct {
        const wchar_t* subkey;
        const wchar_t* display;
        LONG bias;
    } zones[] = {{L"W. Europe", L"(GMT+01:00) Amsterdam, Berlin", -60},
                 {L"Newfoundland", L"(GMT-03:30) Newfoundland", 210},
                 {L"GMT", L"(GMT) Greenwich Mean Time", 0}};
    for (const auto& z : zones) {
        zone.subkey = z.subkey;
        zone.display = z.display;
        zone.bias = z.bias;
        WriteTimeZoneKey(registry, zone);
    }
    registry.Key(L"HKEY_LOCAL_MACHINE\\Time Zones\\Broken").String(L"Display", L"(GMT+04:00)");
    corpus.Add("FuzzTimeZones", "zones", registry.Text());
    corpus.Add("FuzzTimeZones", "zones.cut", Cut(registry.Text()));
}

} // namespace fuzzseeds
