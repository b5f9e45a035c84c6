#pragma once
// Writer of a map's zone files: "zonedef.zdf" (zone rectangles and switch lines, text) and
// "2.ars" (page rows and zone-pair values, little-endian). Damage for tests is set through
// the public fields: another switch header word, a different zone count in "2.ars", a file
// cut short.

#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class ZoneTableWriter {
public:
    struct Zone {
        GeoRectF inner;
        GeoRectF outer;
        std::vector<std::uint16_t> pages; // pages of the last section the zone owns
    };
    struct SwitchLine {
        std::int32_t from;
        std::int32_t to;
        std::string zones; // comma-separated zone numbers, as written
    };

    // Adds a zone; answers its number.
    std::int32_t AddZone(const GeoRectF& inner, const GeoRectF& outer,
                         std::vector<std::uint16_t> pages);
    std::int32_t AddZone(const GeoRectF& inner, std::vector<std::uint16_t> pages) {
        return AddZone(inner, inner, std::move(pages));
    }
    void AddSwitch(std::int32_t from, std::int32_t to, std::string zones);
    // The value of the pair (from, to); unset pairs are 0.
    void SetPairValue(std::int32_t from, std::int32_t to, std::uint32_t value);

    std::string ZoneDefinitionText() const;
    std::vector<std::uint8_t> ZoneRowsBytes() const;
    // Both files into the folder ("\Maps\Town" gives "\Maps\Town\zonedef.zdf").
    void Write(const DeviceFiles& files, const std::wstring& folder) const;

    // Bytes per page row; 0: just enough for the highest page named.
    std::uint32_t rowBytes = 0;
    std::string switchHeader = "S:";
    // Zone count written into "2.ars"; -1: the real count.
    std::int32_t rowsZoneCount = -1;

private:
    std::vector<Zone> zones_;
    std::vector<SwitchLine> switches_;
    std::vector<std::uint32_t> pairValues_; // grown to the zone count when written
    std::vector<std::uint32_t> pairKeys_;   // from << 16 | to, beside pairValues_
};
