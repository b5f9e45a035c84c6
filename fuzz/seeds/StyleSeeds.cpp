// Seeds of the map set's own files: style files from the style writer (the fixture map's
// version 7 style, the same list in every other version, one with both optional blocks)
// and iso level files from the iso writer (plain, nested polygons, several cells), each
// also cut short.

#include "fuzz/seeds/SeedCorpus.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <string>

namespace fuzzseeds {

void AddStyleSeeds(Corpus& corpus) {
    const std::string styles = "FuzzMpl";
    mpl_writer::File style = mpl_writer::FixtureStyle("Day.mpl");
    for (std::uint32_t version = 1; version <= 9; ++version) {
        style.version = version;
        const Bytes bytes = mpl_writer::WriteFile(style);
        corpus.Add(styles, "v" + std::to_string(version), bytes);
        corpus.Add(styles, "v" + std::to_string(version) + ".cut", Cut(bytes));
    }
    style.version = 7;
    style.block1 = {1, 2, 3, 4};
    style.block2 = {5, 6};
    corpus.Add(styles, "v7.blocks", mpl_writer::WriteFile(style));

    const std::string iso = "FuzzIsoLevel";
    iso_writer::File plain;
    plain.cells.push_back({1, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}, {}});
    plain.palette = {0x00FF00, 0x0000FF};
    iso_writer::File nested = plain;
    nested.cells.front().nested.push_back({0, {{0.4f, 0.3f}, {0.6f, 0.3f}, {0.5f, 0.5f}}, {}});
    iso_writer::File grid;
    grid.x1 = 2;
    grid.y1 = 2;
    for (int cell = 0; cell < 4; ++cell) {
        const float x = static_cast<float>(cell % 2), y = static_cast<float>(cell / 2);
        grid.cells.push_back(
            {static_cast<std::int16_t>(cell % 2), {{x, y}, {x + 1, y}, {x + 1, y + 1}}, {}});
    }
    grid.palette = {0x112233, 0x445566};
    const std::pair<const char*, const iso_writer::File*> files[] = {
        {"plain", &plain}, {"nested", &nested}, {"grid", &grid}};
    for (const auto& [name, file] : files) {
        const Bytes bytes = iso_writer::WriteFile(*file);
        corpus.Add(iso, name, bytes);
        corpus.Add(iso, std::string(name) + ".cut", Cut(bytes));
    }
}

} // namespace fuzzseeds
