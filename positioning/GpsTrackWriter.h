#pragma once
// Turns calculated routes into an NMEA track file for the replay source: the route
// geometry is resampled into steps of roughly one second of travel, and every point
// becomes one "$GPGGA," and one "$GPVTG," sentence. The route simulation writes
// "SimTemp.gps" with it and then replays that file.
//
// The time field counts whole seconds from 000001 for every writer. A latitude or
// longitude within 1e-5 degrees of 0 is written as the previous point's value; that
// memory is shared by all writers of the process.

#include "platform/crt/WideFile.h"
#include "positioning/TrackRoute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GpsTrackWriter {
public:
    using Routes = std::vector<std::shared_ptr<const TrackRoute>>;

    GpsTrackWriter(std::wstring path, Routes routes);
    // Closes the file when a failed Write left it open.
    ~GpsTrackWriter();
    GpsTrackWriter(const GpsTrackWriter&) = delete;
    GpsTrackWriter& operator=(const GpsTrackWriter&) = delete;

    // 0 when the file was written; 1 for no routes, a route without geometry, no points,
    // an empty path or a file that cannot be opened.
    int Write();

    std::int32_t GetMinDistance() const { return minDistance; }

    // One second on from the time hhmmss: 000059 is followed by 000100, 005959 by 010000
    // and 235959 by 000000. The limits are the next roll-overs of seconds and minutes.
    static void AdvanceClock(std::int32_t& clock, std::int32_t& secondLimit,
                             std::int32_t& minuteLimit);
    // The text between "$" and "*" XORed, in upper-case hex without leading zeros.
    static std::string Checksum(const std::string& sentence);

private:
    bool Collect(const TrackRoute& route);
    bool BuildGga(std::size_t i);
    bool BuildVtg(std::size_t i);

    Routes routes;
    std::wstring path;
    std::string ggaLine;
    std::string vtgLine;
    std::vector<float> longitudes;
    std::vector<float> latitudes;
    std::vector<std::int32_t> distances;
    std::vector<std::int32_t> times;
    std::vector<double> courses;
    std::int32_t minDistance = 1;
    std::int32_t clock = 0;
    std::int32_t secondLimit = 59;
    std::int32_t minuteLimit = 5959;
    WFILE* file = nullptr;
};
