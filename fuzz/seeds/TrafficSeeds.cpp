// Seeds of the traffic readers: RDS groups of single- and multi-group messages from the
// group writer, both as the radio's 8-byte groups and as replay text lines; and the TMC
// location, event and event-text tables from the tables writer, whole, with a malformed
// line and cut short.

#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/traffic/RdsGroupWriter.h"
#include "tools/writers/traffic/TmcTablesWriter.h"

#include <string>
#include <vector>

namespace fuzzseeds {

namespace {

AlertCMessage Message(std::uint16_t event, std::uint16_t location, std::uint8_t extent,
                      bool negative) {
    AlertCMessage message;
    message.event = event;
    message.location = location;
    message.extent = extent;
    message.negativeDirection = negative;
    message.duration = 2;
    return message;
}

// The groups as the radio hands them to the decoder: four big-endian blocks each.
Bytes GroupBytes(const std::vector<RdsGroup>& groups) {
    Bytes out;
    for (const RdsGroup& group : groups) {
        for (std::uint16_t block : group.blocks) {
            out.push_back(static_cast<std::uint8_t>(block >> 8));
            out.push_back(static_cast<std::uint8_t>(block));
        }
    }
    return out;
}

std::vector<RdsGroup> operator+(std::vector<RdsGroup> a, const std::vector<RdsGroup>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void AddRdsSeeds(Corpus& corpus) {
    const std::string target = "FuzzRdsGroupDecoder";
    const RdsGroupWriter service(0xD301, 3);
    const std::vector<RdsGroup> single = {
        service.Single(Message(101, 5001, 2, false)), service.Single(Message(401, 5003, 1, true)),
        service.TuningInfo(0x1234, 0x5678), service.OtherGroup(0, 0x4142, 0x4344)};
    const std::vector<RdsGroup> multi =
        service.Multi(Message(102, 5002, 3, false), 1, {{AlertC::kQuantifier5, 7}}) +
        service.Multi(Message(701, 5004, 5, true), 2,
                      {{AlertC::kControlCode, AlertC::kExtentPlus8},
                       {AlertC::kSpeedLimit, 12},
                       {AlertC::kStartTime, 40},
                       {AlertC::kAdditionalEvent, 103},
                       {AlertC::kDiversionRoute, 6001},
                       {AlertC::kDestination, 5005}});
    // A multi-group message whose later groups are missing, then a whole one.
    const std::vector<RdsGroup> broken =
        std::vector<RdsGroup>{service
                                  .Multi(Message(402, 5005, 1, false), 3,
                                         {{AlertC::kQuantifier8, 200},
                                          {AlertC::kSupplementary, 20},
                                          {AlertC::kStopTime, 60},
                                          {AlertC::kLengthAffected, 9}})
                                  .front()} +
        multi;
    struct Seed {
        const char* name;
        const std::vector<RdsGroup>& groups;
    };
    for (const Seed& seed :
         {Seed{"single", single}, Seed{"multi", multi}, Seed{"broken", broken}}) {
        const std::string name = seed.name;
        const Bytes bytes = GroupBytes(seed.groups);
        corpus.Add(target, name + ".groups", bytes);
        corpus.Add(target, name + ".groups.cut", Cut(bytes));
        corpus.Add(target, name + ".lines", RdsGroupWriter::Lines(seed.groups, false));
        const std::string twice = RdsGroupWriter::Lines(seed.groups, true);
        corpus.Add(target, name + ".twice", twice);
        corpus.Add(target, name + ".lines.cut", Cut(twice));
    }

    // FuzzRdsReplay: received logs of group lines with a line that is no group, in CR LF
    // too, and one longer than the replay's 4096-byte reads, so that lines cross them.
    const std::string lines = RdsGroupWriter::Lines(single + multi, true);
    std::string crlf;
    for (char c : lines + "not a group\n") {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string longLog;
    while (longLog.size() < 9000) {
        longLog += RdsGroupWriter::Lines(multi + broken, false);
    }
    corpus.Add("FuzzRdsReplay", "lines", lines);
    corpus.Add("FuzzRdsReplay", "crlf", crlf);
    corpus.Add("FuzzRdsReplay", "long", longLog);
    corpus.Add("FuzzRdsReplay", "long.cut", Cut(longLog));

    // FuzzGpsTmcLogs: the length of an RDS log, it, an NMEA log of GGA, VTG, RMC and GSV
    // epochs and a sentence the library drops; and the NMEA log alone.
    const std::string nmea =
        NmeaSentenceWriter::Log(
            {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
             "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
             "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
             "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"}) +
        NmeaSentenceWriter::Log(
            {"GPGGA,123520,4807.040,N,01131.002,E,1,08,0.9,545.4,M,46.9,M,,", "GPXXX,dropped"});
    const std::string rds = crlf.substr(0, 200);
    for (const std::string& head : {rds, std::string()}) {
        std::string seed(2, '\0');
        seed[0] = static_cast<char>(head.size());
        seed += head + nmea;
        const std::string name = head.empty() ? "nmea" : "both";
        corpus.Add("FuzzGpsTmcLogs", name, seed);
        corpus.Add("FuzzGpsTmcLogs", name + ".cut", Cut(seed));
    }
}

void AddTmcSeeds(Corpus& corpus) {
    const std::string target = "FuzzTmcTables";
    TmcTablesWriter tables;
    tables.AddLocation({5001, L"Westgate", L"B7", 17, 0, 0, 5002, {{1004, 1}}})
        .AddLocation({5002, L"Kingsbridge Centre", L"B7", 17, 0, 5001, 5003, {{1006, 1}}})
        .AddLocation({5003, L"Eastgate", L"B7", 17, 0, 5002, 5004, {{1008, 2}, {1010, 3}}})
        .AddLocation({5004, L"Quayside", L"B7", 4, 1, 5003, 5005, {{1012, 3}}})
        .AddLocation({5005, L"Harbour", L"B7", 17, 0, 5004, 0, {}})
        .AddLocation({6001, L"Market Square", L"", 17, 2, 0, 0, {{1014, 2}}});
    tables.AddEvent({101, 1, false, false, {L"jam.bmp"}})
        .AddEvent({102, 1, false, false, {L"slow.bmp"}})
        .AddEvent({103, 1, false, true, {}})
        .AddEvent({401, 5, true, false, {L"closed.bmp", L"detour.bmp"}})
        .AddEvent({701, 11, false, false, {L"works.bmp"}});
    tables.AddEventText(L"en", 101, L"queuing traffic[ for %Q km]")
        .AddEventText(L"en", 401, L"road closed")
        .AddEventText(L"en", 701, L"roadworks")
        .AddPhrase(L"en", L"diversion", L"Follow the diversion")
        .AddPhrase(L"en", L"unknown", L"traffic problem %E")
        .AddEventText(L"de", 101, L"Stau[ auf %Q km]")
        .AddEventText(L"de", 401, L"Stra\u00DFe gesperrt");
    const std::string locations = tables.LocationsText();
    const std::string events = tables.EventsText();
    const std::string texts[] = {tables.EventTextsText(L"en"), tables.EventTextsText(L"de")};
    corpus.Add(target, "locations", locations);
    corpus.Add(target, "locations.cut", Cut(locations));
    corpus.Add(target, "events", events);
    corpus.Add(target, "events.cut", Cut(events));
    corpus.Add(target, "texts.en", texts[0]);
    corpus.Add(target, "texts.de", texts[1]);
    corpus.Add(target, "texts.cut", Cut(texts[0]));

    // A table with one malformed line among good ones loads nothing.
    TmcTablesWriter bad = tables;
    bad.AddRawLocationLine("5006;Nowhere").AddRawEventLine("999;x;y");
    corpus.Add(target, "locations.bad", bad.LocationsText());
    corpus.Add(target, "events.bad", bad.EventsText());
}

} // namespace

void AddTrafficSeeds(Corpus& corpus) {
    AddRdsSeeds(corpus);
    AddTmcSeeds(corpus);
}

} // namespace fuzzseeds
