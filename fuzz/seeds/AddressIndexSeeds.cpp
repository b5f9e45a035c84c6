// Seeds of the street files: ExStreet record chains and LStreet tables (streets keyed by
// name with first groups, and keyed by street id) from the street-file writers, with a
// repeated key, an empty record, a block whose count disagrees with its words, and cut
// short.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/addressindex/StreetFilesWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <string>

namespace fuzzseeds {

void AddStreetFileSeeds(Corpus& corpus) {
    const std::string target = "FuzzStreetFiles";
    ExStreetWriter ex;
    ex.AddRecord(0, {{0x0002, 1004, 17, "MAIN STREET"}, {0x0039, 1005, 9, "MILL LANE"}});
    ex.AddRecord(1, {{0, 1003, 40, "STATION ROAD"}});
    ex.AddRecord(2, {});
    ex.AddRecord(0, {{0, 1002, 99, "SECOND RECORD"}}); // a repeated key
    ex.AddRecord(3, {{0x0100, -5, 0xFFFFFFFFu, std::string(255, 'Z')}});
    const Bytes exBytes = ex.Bytes();
    corpus.Add(target, "exstreet", exBytes);
    corpus.Add(target, "exstreet.cut", Cut(exBytes));

    LStreetWriter names(true);
    names.AddNameItem(0, "A", {}, {11});
    names.AddNameItem(0, "B", {21, 22}, {21, 22, 23});
    names.AddNameItem(0, "C", {}, {});
    names.AddNameItem(1, "MAIN STREET", {90}, {90, 91});
    names.AddRawItem(2, "BROKEN", 5, {1, 2});
    const Bytes nameBytes = names.Bytes();
    corpus.Add(target, "lstreet.names", nameBytes);
    corpus.Add(target, "lstreet.names.cut", Cut(nameBytes));

    LStreetWriter ids(false);
    ids.AddIdItem(0, 5001, {1, 2, 3});
    ids.AddIdItem(0, 5002, {4});
    ids.AddIdItem(3, 17, {});
    const Bytes idBytes = ids.Bytes();
    corpus.Add(target, "lstreet.ids", idBytes);
    corpus.Add(target, "lstreet.ids.cut", Cut(idBytes));
}

// FuzzMapTables: each table of the fixture map with its address data behind the byte that
// picks it, whole and cut short.
void AddMapTableSeeds(Corpus& corpus) {
    const FixtureMapWriter map(fuzzinputs::Town());
    for (const auto& [path, bytes] : FixtureAddressWriter(map).MapFiles()) {
        const std::size_t slash = path.find_last_of(L"\\/");
        const std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
        for (std::size_t t = 0; t < std::size(fuzzinputs::kMapTables); ++t) {
            if (base != fuzzinputs::kMapTables[t]) {
                continue;
            }
            const Bytes head{static_cast<std::uint8_t>(t)};
            const Bytes cut = Cut(bytes);
            corpus.Add("FuzzMapTables", "table" + std::to_string(t), Join({&head, &bytes}));
            corpus.Add("FuzzMapTables", "table" + std::to_string(t) + ".cut", Join({&head, &cut}));
        }
    }
    // The town has no signposts: the signpost table of the town with two signposted roads.
    FixtureTown signposted;
    std::string error;
    if (!ParseFixtureTown(std::string(kFixtureTownDescription) +
                              "\nsignpostsegments 1\n"
                              "road \"Sign Road\" type 1004 signpost 140 1 \"A9\" \"Exit 12\" "
                              "\"Kingsbridge\" : 13.41 52.50, 13.42 52.50\n"
                              "road \"Post Road\" type 1004 signpost 141 0 \"B7\" \"\" \"Harbour\" "
                              "signpost 142 2 \"\" \"Exit 3\" \"\" : 13.42 52.50, 13.43 52.51\n",
                          signposted, error)) {
        throw std::runtime_error("signposted town: " + error);
    }
    for (const auto& [path, bytes] : FixtureMapWriter(signposted).MapFiles()) {
        if (path.size() >= 16 && path.compare(path.size() - 16, 16, L"SignpostInfo.fsx") == 0) {
            const Bytes head{8};
            corpus.Add("FuzzMapTables", "signposts", Join({&head, &bytes}));
        }
    }
}

} // namespace fuzzseeds
