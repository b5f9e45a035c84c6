// Seeds of the map overlays' files: the three parking files from the parking writer (each
// whole and cut short, behind the byte that picks the file) and sign bitmap files of 24, 8
// and 4 bits from the image writer.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/maprender/SignFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/maprender/MplFileWriter.h"
#include "tools/writers/maprender/ParkingFilesWriter.h"

#include <string>

namespace fuzzseeds {

void AddOverlaySeeds(Corpus& corpus) {
    ParkingFilesWriter parking;
    parking.AddLot(1);
    parking.AddStreet(1, 10, 0, 100);
    parking.AddStreet(1, 0x80000015u, 25, 75);
    parking.AddParking(1, 1);
    const Bytes files[] = {parking.LotsFile(), parking.StreetsFile(), parking.TableFile()};
    for (std::uint8_t pick = 0; pick < 3; ++pick) {
        Bytes seed{pick};
        seed.insert(seed.end(), files[pick].begin(), files[pick].end());
        corpus.Add("FuzzParkingFiles", "file" + std::to_string(pick), seed);
        corpus.Add("FuzzParkingFiles", "file" + std::to_string(pick) + ".cut", Cut(seed));
    }

    for (std::uint16_t bits : {24, 8, 4}) {
        test_support::BmpImage image;
        image.width = 5;
        image.height = 3;
        image.bitCount = bits;
        if (bits == 24) {
            image.pixels.assign(15, 0x00FF8800u);
        } else {
            image.palette = {0x000000u, 0xFF0000u, 0x00FF00u};
            for (int i = 0; i < 15; ++i)
                image.pixels.push_back(static_cast<std::uint32_t>(i % 3));
        }
        const Bytes bytes = test_support::WriteSignFile(image);
        corpus.Add("FuzzSignBitmap", "bits" + std::to_string(bits), bytes);
        corpus.Add("FuzzSignBitmap", "bits" + std::to_string(bits) + ".cut", Cut(bytes));
    }
}

// FuzzOverlayMap: two overlay maps of points over the town, each with its styles packed
// into an ".ovm" container by the map writer, whole and cut short.
void AddOverlayMapSeeds(Corpus& corpus) {
    const char* const overlays[] = {
        "map \"Cameras\" mapid \"TST-OVL-1\"\n"
        "level 0 resolution 1 day \"Day.mpl\" night \"Night.mpl\"\n"
        "country \"Testland\" code 49 box 13.300 52.400 13.600 52.600\n"
        "poi \"Mainz Camera\" type 7010 : 13.4006 52.5002\n"
        "poi \"Strase Kiosk\" type 7020 : 13.4052 52.5012\n",
        "map \"Shops\" mapid \"TST-OVL-2\"\n"
        "level 0 resolution 1 day \"Day.mpl\" night \"Night.mpl\"\n"
        "country \"Testland\" code 49 box 13.300 52.400 13.600 52.600\n"
        "road \"Shop Lane\" type 1004 : 13.4203 52.5051, 13.4402 52.5052\n"
        "poi \"Main Bakery\" type 7001 : 13.4203 52.5051\n"};
    TempDeviceRoot root;
    int n = 0;
    for (const char* description : overlays) {
        FixtureTown town;
        std::string error;
        if (!ParseFixtureTown(description, town, error)) {
            throw std::runtime_error("overlay: " + error);
        }
        FixtureMapWriter::Files files = FixtureMapWriter(town).MapFiles();
        for (const char* style : {"Day.mpl", "Night.mpl"}) {
            files.emplace_back(std::wstring(style, style + std::char_traits<char>::length(style)),
                               mpl_writer::WriteFile(mpl_writer::FixtureStyle(style)));
        }
        FixtureMapWriter::WritePacked(root, L"\\o.ovm", files);
        const std::string bytes = root.ReadHostFile(L"\\o.ovm");
        corpus.Add("FuzzOverlayMap", "overlay" + std::to_string(n), bytes);
        corpus.Add("FuzzOverlayMap", "overlay" + std::to_string(n++) + ".cut", Cut(bytes));
    }
}

} // namespace fuzzseeds
