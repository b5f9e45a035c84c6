#pragma once
// The style files of the fixture map's levels: one small style per file name, with lines,
// a symbol-free symbol list, a label font and an area colour for the town's types, and a
// background of its own so that a reader can tell which file was loaded.

#include "tools/writers/DeviceFiles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mpl_writer {

// The background that FixtureStyle gives the file name.
std::uint32_t FixtureBackground(const std::string& name);
// A version 7 style: roads 1001 to 1010 with two lines, the railway 2001, symbols
// without pictures for the points 7001, 7010 and 7020, a font for 1004 and areas 3001 to
// 3010, with the background of the name.
File FixtureStyle(const std::string& name);
// Writes FixtureStyle(name) as folder\name for every name.
void WriteFixtureStyles(const DeviceFiles& files, const std::wstring& folder,
                        const std::vector<std::string>& names);

} // namespace mpl_writer
