#include "tests/support/traffic/TrafficFixture.h"

#include <stdexcept>

const char* const kTrafficTownDescription = R"(# Kingsbridge, a made-up town on the B7.
map "Kingsbridge" mapid "TST-KGB-1" produced "Fixture map of Kingsbridge"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.700 52.600
city "Kingsbridge" in "Testland" box 13.380 52.480 13.520 52.540
postal "22001" in "Kingsbridge" box 13.380 52.480 13.520 52.540
typename 1002 "Main road"
road "West Road" type 1002 : 13.4000 52.5000, 13.4200 52.5000
road "Bridge Street" type 1002 : 13.4200 52.5000, 13.4400 52.5000, 13.4600 52.5020
road "East Road" type 1002 : 13.4600 52.5020, 13.4800 52.5100
road "Quay Lane" type 1002 : 13.5000 52.5100, 13.4800 52.5100
road "Market Street" type 1004 : 13.4300 52.5100, 13.4400 52.5150
)";

TrafficFixture::TrafficFixture(const char* description) {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(description, town, error)) {
        throw std::runtime_error("traffic town: " + error);
    }
    map = std::make_unique<FixtureMapWriter>(town);

    const auto id = [this](const char* road) { return map->IdOf(road); };
    tables.AddLocation({5001, L"Westgate", L"B7", 17, 0, 0, 5002, {{id("West Road"), 1}}})
        .AddLocation(
            {5002, L"Kingsbridge Centre", L"B7", 17, 0, 5001, 5003, {{id("Bridge Street"), 1}}})
        .AddLocation({5003, L"Eastgate", L"B7", 17, 0, 5002, 5004, {{id("East Road"), 1}}})
        .AddLocation({5004, L"Quayside", L"B7", 17, 0, 5003, 5005, {{id("Quay Lane"), 3}}})
        .AddLocation({5005, L"Harbour", L"B7", 17, 0, 5004, 0, {}})
        .AddLocation({6001, L"Market Square", L"", 17, 2, 0, 0, {{id("Market Street"), 2}}});
    tables.AddEvent({101, 1, false, false, {L"jam.bmp"}})
        .AddEvent({102, 1, false, false, {L"slow.bmp"}})
        .AddEvent({103, 1, false, true, {}})
        .AddEvent({401, 5, true, false, {L"closed.bmp", L"detour.bmp"}})
        .AddEvent({402, 5, true, true, {}})
        .AddEvent({701, 11, false, false, {L"works.bmp"}});
    tables.AddEventText(L"en", 101, L"queuing traffic[ for %Q km]")
        .AddEventText(L"en", 102, L"slow traffic[ for %Q km]")
        .AddEventText(L"en", 103, L"traffic has returned to normal")
        .AddEventText(L"en", 401, L"road closed")
        .AddEventText(L"en", 402, L"road reopened")
        .AddEventText(L"en", 701, L"roadworks")
        .AddPhrase(L"en", L"diversion", L"Follow the diversion")
        .AddPhrase(L"en", L"unknown", L"traffic problem %E");
    tables.AddEventText(L"de", 101, L"Stau[ auf %Q km]")
        .AddEventText(L"de", 102, L"stockender Verkehr")
        .AddEventText(L"de", 401, L"Straße gesperrt")
        .AddEventText(L"de", 701, L"Baustelle")
        .AddPhrase(L"de", L"diversion", L"Umleitung folgen")
        .AddPhrase(L"de", L"unknown", L"Verkehrsstörung %E");
}

void TrafficFixture::Write(const DeviceFiles& root) const {
    map->WriteFolder(root, kMapFolder);
    tables.WriteFolder(root, kTmcFolder);
}
