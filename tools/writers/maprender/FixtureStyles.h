#pragma once
// The style files of the fixture map's levels: one small style per file name, coloured as
// a car navigation map is (light land, white and yellow roads with darker casings, green
// parks, blue water by day; dark land and light roads at night, for names with "Night"),
// with lines, a symbol-free symbol list, label fonts and an area colour for the town's
// types, and a background of its own per name so that a reader can tell which file was
// loaded.

#include "tools/writers/DeviceFiles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mpl_writer {

// The background that FixtureStyle gives the file name: each of "Day.mpl", "Night.mpl",
// "DayOverview.mpl" and "NightOverview.mpl" has its own.
std::uint32_t FixtureBackground(const std::string& name);
// A version 7 style: the navigated route 1001 (the map control's route line while it
// guides) in blue, roads 1002 to 1010 with a casing and a fill, the railway 2001,
// symbols without pictures for the points 7001, 7010 and 7020 with their label fonts, a
// font for 1004 and areas 3001 to 3010, with the background of the name.
File FixtureStyle(const std::string& name);
// Writes FixtureStyle(name) as folder\name for every name.
void WriteFixtureStyles(const DeviceFiles& files, const std::wstring& folder,
                        const std::vector<std::string>& names);

} // namespace mpl_writer
