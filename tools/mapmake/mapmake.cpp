// mapmake: writes the map of a town description (see tools/towns/Bramwick.town) with its
// address data (city tables, postal codes, street files) as a map database folder (with the
// routing network of the town beside it, "Route.rd"), or packed into a ".map" container
// when the output ends in ".map" (with "Route.rd" beside it; an overlay map when it ends in
// ".ovm"); with a style file for
// every day and night style its levels name (in the folder, or beside the container, where the map
// set's style loading finds plain files first).
//
//   mapmake <description> <output folder | output.map | output.ovm>

#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

void WriteStyles(const FixtureTown& town, const std::string& folder) {
    std::set<std::string> names;
    for (const FixtureLevel& level : town.levels) {
        names.insert(level.dayStyle);
        names.insert(level.nightStyle);
    }
    for (const std::string& name : names) {
        const std::vector<std::uint8_t> bytes =
            mpl_writer::WriteFile(mpl_writer::FixtureStyle(name));
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write the style " + folder + "/" + name);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: mapmake <description> <output folder | output.map | output.ovm>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mapmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(text.str(), town, error)) {
        std::fprintf(stderr, "mapmake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string output = argv[2];
    try {
        const FixtureMapWriter map(town);
        const FixtureMapWriter::Files files = FixtureAddressWriter(map).MapFiles();
        const std::string tail = output.size() > 4 ? output.substr(output.size() - 4) : "";
        const bool packed = tail == ".map" || tail == ".ovm";
        if (packed) {
            FixtureMapWriter::WriteHostPacked(output, files);
            const std::size_t slash = output.find_last_of('/');
            const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash);
            // A map's routing network lies beside its container, where the server opens it.
            if (tail == ".map")
                TownRouteDataWriter(town).WriteHostFolder(folder);
            WriteStyles(town, folder);
        } else {
            FixtureMapWriter::WriteHostFolder(output, files);
            // The routing network beside the map database.
            TownRouteDataWriter(town).WriteHostFolder(output);
            WriteStyles(town, output);
        }
        std::printf("%s: %zu objects on %zu levels, %zu areas\n", output.c_str(),
                    town.objects.size(), town.levels.size(), town.areas.size());
    } catch (const std::exception& e) {
        // A town the map formats cannot hold, or an output that cannot be written.
        std::fprintf(stderr, "mapmake: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
