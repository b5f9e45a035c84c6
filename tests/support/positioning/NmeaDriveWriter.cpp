#include "tests/support/positioning/NmeaDriveWriter.h"

#include "tests/support/positioning/NmeaSentenceWriter.h"

#include <cmath>
#include <cstdio>

namespace NmeaDriveWriter {

namespace {

// ddmm.mmmmmm (or dddmm.mmmmmm) with the hemisphere letter.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
    const char hemisphere = degrees < 0.0 ? negative : positive;
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60.0;
    if (minutes >= 59.9999995) {
        minutes = 0.0;
        ++whole;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%0*d%09.6f,%c", degreeDigits, whole, minutes, hemisphere);
    return text;
}

} // namespace

std::string Sentences(const DriveFix& fix) {
    const std::uint32_t s = fix.seconds % 86400u;
    char time[16];
    std::snprintf(time, sizeof(time), "%02u%02u%02u", s / 3600u, (s / 60u) % 60u, s % 60u);
    char hdop[16];
    std::snprintf(hdop, sizeof(hdop), "%.1f", fix.hdop);
    char altitude[24];
    std::snprintf(altitude, sizeof(altitude), "%.1f", fix.altitude);
    const std::string gga = "GPGGA," + std::string(time) + "," + Angle(fix.lat, 2, 'N', 'S') + "," +
                            Angle(fix.lon, 3, 'E', 'W') + ",1,08," + hdop + "," + altitude +
                            ",M,40.0,M,,";
    char vtg[96];
    std::snprintf(vtg, sizeof(vtg), "GPVTG,%05.1f,T,,M,%05.1f,N,%05.1f,K", fix.course,
                  fix.speedKmh / 1.852, fix.speedKmh);
    return NmeaSentenceWriter::Frame(gga) + NmeaSentenceWriter::Frame(vtg);
}

std::string Drive(const std::vector<DriveFix>& fixes) {
    std::string out;
    for (const DriveFix& fix : fixes) {
        out += Sentences(fix);
    }
    return out;
}

} // namespace NmeaDriveWriter
