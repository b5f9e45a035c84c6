#pragma once
// What "MapInfo.txt" says about a map.

#include <string>

struct MapInfo {
    std::wstring mapName;
    std::wstring mapId;
    std::wstring produced;
    // "E" 0, "NA" 1, "EA" 2, anything else -1.
    int coordinateSystem = -1;
    // "LittleEndian" 0, "BigEndian" 1, anything else -1.
    int byteOrder = -1;
    // The map's format version ("FormatVersion" of section "DB"); maps before 15 carry no
    // gathered street candidates, so the street index reads their objects one by one.
    // Maps that do not state it are of the current format.
    int formatVersion = kCurrentFormatVersion;

    static constexpr int kCurrentFormatVersion = 15;
};
