#pragma once
// Two small overlay maps over the fixture town, each written by the map writers as a map
// of its own with one level and its day and night styles, packed into an ".ovm" container:
// "Cameras" with two speed cameras and a kiosk, "Shops" with two shops.

#include "tools/writers/DeviceFiles.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace fixture_overlays {

inline const char* const kCameras = R"(map "Cameras" mapid "TST-OVL-1" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Mainz Camera" type 7010 : 13.4006 52.5002
poi "Mill Camera" type 7010 : 13.4101 52.5052
poi "Strase Kiosk" type 7020 : 13.4052 52.5012
)";

inline const char* const kShops = R"(map "Shops" mapid "TST-OVL-2" produced "Overlay"
level 0 resolution 1 day "Day.mpl" night "Night.mpl"
country "Testland" code 49 box 13.300 52.400 13.600 52.600
poi "Main Bakery" type 7001 : 13.4203 52.5051
poi "Station Florist" type 7020 : 13.4402 52.5052
)";

inline FixtureTown Parse(const char* description) {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(description, town, error)) << error;
    return town;
}

// Writes the overlay map with its styles into one ".ovm" container at path. A container
// shows its files in its own folder, so every overlay of these names gets a folder of its
// own ("\poi\Cameras\Cameras.ovm").
inline void WriteOverlay(const DeviceFiles& root, const std::wstring& path,
                         const FixtureMapWriter& map) {
    FixtureMapWriter::Files files = map.MapFiles();
    for (const char* style : {"Day.mpl", "Night.mpl"})
        files.emplace_back(std::wstring(style, style + std::char_traits<char>::length(style)),
                           mpl_writer::WriteFile(mpl_writer::FixtureStyle(style)));
    FixtureMapWriter::WritePacked(root, path, files);
}

} // namespace fixture_overlays
