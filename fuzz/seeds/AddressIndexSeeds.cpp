// Seeds of the street files: ExStreet record chains and LStreet tables (streets keyed by
// name with first groups, and keyed by street id) from the street-file writers, with a
// repeated key, an empty record, a block whose count disagrees with its words, and cut
// short.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/addressindex/StreetFilesWriter.h"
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
        for (std::size_t t = 0; t < std::size(fuzzinputs::kMapTables); ++t) {
            const std::wstring name = fuzzinputs::kMapTables[t];
            if (path.size() < name.size() ||
                path.compare(path.size() - name.size(), name.size(), name) != 0) {
                continue;
            }
            const Bytes head{static_cast<std::uint8_t>(t)};
            const Bytes cut = Cut(bytes);
            corpus.Add("FuzzMapTables", "table" + std::to_string(t), Join({&head, &bytes}));
            corpus.Add("FuzzMapTables", "table" + std::to_string(t) + ".cut", Join({&head, &cut}));
        }
    }
}

} // namespace fuzzseeds
