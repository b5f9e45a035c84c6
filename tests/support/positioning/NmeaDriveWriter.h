#pragma once
// A drive as a receiver reports it: one GGA and one VTG sentence per fix, positions in
// degrees and minutes, speed in knots and km/h, course over ground, HDOP, altitude and the
// UTC time of day. The replay tests and the matching tests write their drives with it.

#include <cstdint>
#include <string>
#include <vector>

struct DriveFix {
    double lon = 0.0; // degrees, east positive
    double lat = 0.0;
    double speedKmh = 0.0;
    double course = 0.0;       // degrees from north
    std::uint32_t seconds = 0; // of the day, UTC
    double hdop = 1.0;
    double altitude = 34.0; // metres above sea level
};

namespace NmeaDriveWriter {

// The GGA and VTG sentences of one fix, framed.
std::string Sentences(const DriveFix& fix);
// Every fix's sentences, in order.
std::string Drive(const std::vector<DriveFix>& fixes);

} // namespace NmeaDriveWriter
