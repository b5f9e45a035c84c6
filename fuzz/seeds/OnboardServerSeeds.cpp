// Seeds of the server configuration: the settings writer's "Quorin.ini" naming each map the
// target's device holds (with and without route data), a map that is not there and the
// folder the maps are listed from.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <string>

namespace fuzzseeds {

void AddServerConfigurationSeeds(Corpus& corpus) {
    const std::wstring level = FixtureMapWriter(fuzzinputs::Town()).LevelFileName();
    const std::wstring maps[] = {L"\\Maps\\Bramwick\\" + level, L"\\Maps\\Aldham\\" + level,
                                 L"\\Maps\\Nowhere\\Nowhere.lvl"};
    int n = 0;
    for (const std::wstring& map : maps) {
        IniTextWriter config;
        config.Set(L"Map", L"Path", map)
            .Set(L"Map", L"DatabaseFolder", L"\\Maps")
            .Set(L"GPS", L"Settings", L"\\GPS\\DUZED.ini");
        corpus.Add("FuzzServerConfiguration", "config" + std::to_string(n++), config.Text());
    }
    IniTextWriter folder;
    folder.Set(L"Map", L"DatabaseFolder", L"\\Maps\\Notes");
    corpus.Add("FuzzServerConfiguration", "folder", folder.Text());
}

} // namespace fuzzseeds
