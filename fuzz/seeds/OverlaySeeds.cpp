// Seeds of the map overlays' files: the three parking files from the parking writer (each
// whole and cut short, behind the byte that picks the file) and sign bitmap files of 24, 8
// and 4 bits from the image writer.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/maprender/SignFileWriter.h"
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

} // namespace fuzzseeds
