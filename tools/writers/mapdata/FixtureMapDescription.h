#pragma once
// The short text description of a made-up town from which the fixture map is written
// (FixtureMapWriter): one statement per line, "#" starts a comment, names in double
// quotes (UTF-8; stored in the map's code page), coordinates in degrees (longitude
// -180 to 180, latitude -90 to 90). Style names are plain file names (no folder, no "..").
//
//   map "Bramwick"  mapid "TST-BRW"  produced "Fixture map"   the map's MapInfo.txt
//   version "5.2.11"                 import version (default 5.2.11)
//   signmode 0                       coordinate sign mode of the RIDL files
//   signpostsegments 1               the map's "SignpostNumSegm" setting (default: left
//                                    out); not 0, signpost records carry their flags
//   routing pagesize 512             the roads form a routing network (written by the
//                                    route-data writer, tests/support/routing)
//   level 0 resolution 1 day "Day.mpl" night "Night.mpl" [ridcache 50] [datcache 10]
//                                    levels of the level file; level 0 carries the
//                                    database, the others are geometry and names only
//   country "Testland" code 49 box W S E N
//   state "Northshire" code 3 in "Testland" box W S E N
//   city "Bramwick" in "Northshire" box W S E N
//   district "Old Town" in "Bramwick" box W S E N
//   postal "12345" in "Bramwick" box W S E N
//                                    areas: countries and states are stored under
//                                    their codes, postal areas in the N tree
//   ... name 1 "Testland"            (countries, states) a name in language 1
//   ... part W S E N                 (postal areas) one more rectangle of the code
//   sign 274 enum 12 [flag 1]        a traffic-sign number and its enumeration
//   typename 1004 "Local road"       the type-name table (default "Type <code>")
//   road "Main Street" type 1004 [options] : lon lat, lon lat, ...
//   area "Town Park" type 3001 [options] : lon lat, ...   (closed outline)
//   poi "Town Hall" type 7001 [options] : lon lat
//   line "Railway" type 2001 [options] : lon lat, ...
//
// Object options: levels 0,1 (default 0) | in "Area" (default: the smallest E area whose
// box holds the first point) | postal "12345" (default: the postal area holding the first
// point) | houses 1-19 2-20 (first side, second side; odd, even or mixed ranges) |
// numbers 10,2,2a (the first side's numbers listed one by one, a letter after a number) |
// description "text" | alias 2 "text" (one more name, in language 2; repeatable) |
// namevalue 5 (the value byte of the name's own part, default 0) |
// adas A B C D [E] (packed values; E as stored minus 100) |
// signs 274,1052 | letter z (type letter) | attr 0x4000 (extra attribute bits) |
// signpost 140 0 "A9" "Exit 12" "Kingsbridge" (a signpost record: id, flags, texts A, B
// and C; repeatable) | entry 13.41 52.50 (an entry point; repeatable) | name parts keep
// their markers ("/" alternative, "\" components, "~" marked).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FixtureLevel {
    int number = 0;
    int resolution = 1;
    std::string dayStyle = "Day.mpl";
    std::string nightStyle = "Night.mpl";
    int ridCache = -1; // -1: the key is left out (the reader's default)
    int datCache = -1;
};

struct FixtureArea {
    enum class Kind { Country, State, City, District, Postal };
    Kind kind = Kind::City;
    std::string name; // in the map's code page
    int code = 0;     // countries and states
    std::string parent;
    double box[4] = {0, 0, 0, 0}; // west, south, east, north in degrees
    // Countries and states: names in other languages ("name 1 \"Text\""), stored beside
    // the native record (language 100) of the country or state table.
    std::vector<std::pair<int, std::string>> names;
    // Postal areas: further rectangles of the same code ("part W S E N").
    std::vector<std::vector<double>> parts;
    int line = 0;

    // Kind number of the area record (larger areas have larger kinds: country 10, state 8,
    // city 3, district 2; postal areas 1, in the N tree).
    std::int32_t KindNumber() const;
    bool InNTree() const { return kind == Kind::Postal; }
    bool Contains(double lon, double lat) const;
};

struct FixtureSign {
    std::uint32_t number = 0;
    std::uint16_t enumeration = 0;
    std::uint16_t flag = 0;
};

struct FixtureSignpost {
    std::uint32_t id = 0;
    std::uint32_t flags = 0; // stored only when the map sets "signpostsegments"
    std::string textA;       // texts A and B: at most 10 characters are stored
    std::string textB;
    std::string textC;
};

struct FixtureObject {
    enum class Kind { Road, Area, Poi, Line };
    Kind kind = Kind::Road;
    std::string name; // in the map's code page; empty: no name
    std::uint16_t type = 0;
    std::vector<int> levels{0};
    std::string area;   // explicit area name, or empty
    std::string postal; // explicit postal code, or empty
    bool hasHouses = false;
    std::uint32_t houses[2][2] = {{0, 0}, {0, 0}}; // first and second side: from, to
    // The first side's numbers listed one by one ("numbers 10,2,2a"), with their letters
    // (0: none), in the order given.
    std::vector<std::pair<std::uint32_t, char>> listedHouses;
    std::string description;
    // Further names of the object ("alias 2 \"Text\""): parts of its name record after the
    // name itself, each with its language as the part's value byte.
    std::vector<std::pair<int, std::string>> aliases;
    int nameValue = 0;     // the value byte of the name's own part ("namevalue N")
    std::vector<int> adas; // A, B, C, D and optionally E
    std::vector<std::uint32_t> signs;
    std::vector<FixtureSignpost> signposts;
    std::vector<std::pair<double, double>> entryPoints; // lon, lat in degrees
    char letter = 0;          // 0: by kind ('l' road and line, 'y' area, 't' poi)
    std::uint8_t subType = 0; // the byte after the type code in the object's entry
    std::uint32_t attributes = 0;
    std::vector<std::pair<double, double>> points; // lon, lat in degrees
    int line = 0;

    char TypeLetter() const;
};

struct FixtureTown {
    std::string name = "Fixture Town";
    std::string mapId = "TST-0001";
    std::string produced = "Fixture map";
    std::string version = "5.2.11";
    std::uint32_t signMode = 0;
    int signpostSegments = -1; // -1: the setting is left out
    int formatVersion = -1;    // -1: left out (the map is of the current format)
    int routingPageSize = 0;   // 0: no routing network
    std::vector<FixtureLevel> levels;
    std::vector<FixtureArea> areas;
    std::vector<FixtureSign> signs;
    std::vector<std::pair<std::uint16_t, std::string>> typeNames;
    std::vector<FixtureObject> objects;

    const FixtureArea* FindArea(const std::string& name) const;
    const FixtureObject* FindObject(const std::string& name) const;
};

// Parses a description; on failure answers false with "line N: what" in error.
bool ParseFixtureTown(const std::string& text, FixtureTown& town, std::string& error);
