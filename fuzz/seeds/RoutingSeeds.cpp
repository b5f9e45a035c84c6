// Seeds of the route-data readers: sections laid out by the route-data writer over small
// drawn networks and over the fixture town, in pages of several sizes, stored expanded and
// compact, behind the byte headers the two targets read (page size, flags, end position and
// the lengths of the files that precede the page file), and cut short.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/RouteDataWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <string>
#include <utility>
#include <vector>

namespace fuzzseeds {

namespace {

const char* const kGrid = R"(a---b---c
|   |   |
|   |   v
|   |   |
d---e---f
|   |   |
^   x   |
|   |   |
g---h---i)";

const char* const kJunction = R"(a---b>--c
    |
    |
    d---e)";

struct Network {
    std::string name;
    TextNetwork net;
};

// The byte header's page size: 16 x (1 + byte).
std::uint8_t PageSizeByte(std::uint32_t pageSize) {
    return static_cast<std::uint8_t>(pageSize / 16 - 1);
}

void PutEnd(Bytes& head, RecordPos end) {
    PutLe16(head, end.page);
    PutLe16(head, end.offset);
}

std::vector<Network> DrawnNetworks(const TextNetworkOptions& options) {
    std::vector<Network> networks;
    networks.push_back({"grid", ParseTextNetwork(kGrid, options)});
    TextNetwork junction = ParseTextNetwork(kJunction, options);
    junction.BanTurn('a', 'b', 'd');
    junction.BanTurn('d', 'b', 'a');
    networks.push_back({"junction", std::move(junction)});
    return networks;
}

// FuzzRoutePageFile: page size, flags (bit 0 compact, bit 1 separated), end page and offset,
// the lengths of ".sep" and "Index", then ".sep", "Index" and the page file.
void AddPageFileSeed(Corpus& corpus, const std::string& name, const RouteSectionFiles& files) {
    const std::string target = "FuzzRoutePageFile";
    for (const bool compact : {false, true}) {
        for (const bool separated : {true, false}) {
            const Bytes& pages = compact ? files.compactPages : files.expandedPages;
            const Bytes none;
            const Bytes& sep = separated ? files.sep : none;
            if (sep.size() > 0xFFFF || files.index.size() > 0xFFFF) {
                throw std::runtime_error("route seeds: files too long for the header");
            }
            Bytes head{PageSizeByte(files.pageSize),
                       static_cast<std::uint8_t>((compact ? 1 : 0) | (separated ? 2 : 0))};
            PutEnd(head, files.end);
            PutLe16(head, sep.size());
            PutLe16(head, files.index.size());
            const std::string seed =
                name + (compact ? ".compact" : ".expanded") + (separated ? ".sep" : "");
            corpus.Add(target, seed, Join({&head, &sep, &files.index, &pages}));
            if (separated) {
                const Bytes cut = Cut(pages);
                corpus.Add(target, seed + ".cut", Join({&head, &sep, &files.index, &cut}));
            }
        }
    }
}

// FuzzRouteGraph: page size, flags (bit 0 compact, bit 1 street attributes, bit 2 C2VOV),
// last page and offset, the length of C2VOV, C2VOV and the page file.
void AddGraphSeed(Corpus& corpus, const std::string& name, const RouteSectionFiles& files) {
    const std::string target = "FuzzRouteGraph";
    // Streets of the first and last crossings, of one crossing each, and of none.
    std::vector<std::pair<RecordPos, RecordPos>> streets;
    if (!files.positions.empty()) {
        streets.push_back({files.positions.front(), files.positions.back()});
        streets.push_back({RecordPos::None(), files.positions[files.positions.size() / 2]});
        streets.push_back({files.positions.back(), RecordPos::None()});
    }
    streets.push_back({RecordPos::None(), RecordPos::None()});
    const Bytes c2vov = C2vovBytes(streets);
    const Bytes none;
    for (const bool compact : {false, true}) {
        for (const std::uint8_t extra : {std::uint8_t{0}, std::uint8_t{4}, std::uint8_t{6}}) {
            const Bytes& pages = compact ? files.compactPages : files.expandedPages;
            const Bytes& streetFile = (extra & 4) != 0 ? c2vov : none;
            Bytes head{PageSizeByte(files.pageSize),
                       static_cast<std::uint8_t>((compact ? 1 : 0) | extra)};
            PutEnd(head, files.end);
            PutLe16(head, streetFile.size());
            const std::string seed = name + (compact ? ".compact" : ".expanded") +
                                     ((extra & 4) != 0 ? ".c2vov" : "") +
                                     ((extra & 2) != 0 ? ".attributes" : "");
            corpus.Add(target, seed, Join({&head, &streetFile, &pages}));
            if (extra == 4) {
                const Bytes cut = Cut(pages);
                corpus.Add(target, seed + ".cut", Join({&head, &streetFile, &cut}));
            }
        }
    }
}

} // namespace

void AddRoutingSeeds(Corpus& corpus) {
    // The page-file target reads its section in the rectangle 13-14 E, 52-53 N; the graph
    // target in 0-1, 0-1.
    const GeoRectF pageFileBounds{13.0f, 52.0f, 14.0f, 53.0f};
    const GeoRectF graphBounds{0.0f, 0.0f, 1.0f, 1.0f};
    TextNetworkOptions graphOptions;
    graphOptions.originLon = 0.40f;
    graphOptions.originLat = 0.60f;
    graphOptions.step = 0.01f;
    graphOptions.roadClass = 3;
    for (const Network& n : DrawnNetworks(TextNetworkOptions{})) {
        for (const std::uint32_t pageSize : {64u, 128u, 512u}) {
            AddPageFileSeed(corpus, n.name + "." + std::to_string(pageSize),
                            LayOutRouteSection(n.net.network, {pageSize, pageFileBounds}));
        }
    }
    for (const Network& n : DrawnNetworks(graphOptions)) {
        for (const std::uint32_t pageSize : {64u, 512u}) {
            AddGraphSeed(corpus, n.name + "." + std::to_string(pageSize),
                         LayOutRouteSection(n.net.network, {pageSize, graphBounds}));
        }
    }

    // The fixture town's section as the route-data writer lays it out for the map.
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error)) {
        throw std::runtime_error("fixture town: " + error);
    }
    const RouteDataWriter townData = TownRouteDataWriter(town);
    for (const RouteDataWriter::Section& section : townData.Sections()) {
        AddPageFileSeed(corpus, "town", section.files);
        AddGraphSeed(corpus, "town", section.files);
    }

    // FuzzRouteSettings: the settings files of the route data the target writes beside
    // them, with two sections and every table, and with the town's section alone.
    const std::string settings[] = {fuzzinputs::RouteData().Settings().Text(),
                                    townData.Settings().Text()};
    for (int i = 0; i < 2; ++i) {
        corpus.Add("FuzzRouteSettings", "settings" + std::to_string(i), settings[i]);
        corpus.Add("FuzzRouteSettings", "settings" + std::to_string(i) + ".cut", Cut(settings[i]));
    }
}

} // namespace fuzzseeds
