#include "positioning/GpsTrackWriter.h"

#include "framework/geo/GeoMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kNearZero = 1e-5f;                        // degrees
constexpr double kKilometresToKnots = 0.5403652869339673; // per km/h, as the receivers use
constexpr char kGgaTailEast[] = ",E,1,08,1.1,203.9,M,48.0,M,,*";
constexpr char kGgaTailWest[] = ",W,1,08,1.1,203.9,M,48.0,M,,*";

// The previous point's coordinates x 100, for points on the equator or the prime
// meridian; kept across writers.
std::atomic<float> previousLatitude = 0.0f;
std::atomic<float> previousLongitude = 0.0f;

// Degrees x 100 as degrees and minutes run together (ddmm.mmmm).
float NmeaForm(float m) {
    const float g = std::floor(m * 0.01f) * 100.0f;
    return (m - g) * 60.0f * 0.01f + g;
}

// The coordinate text and whether it lies in the negative hemisphere.
bool Coordinate(float value, std::atomic<float>& previous, const char* format, std::string& text,
                bool& negative) {
    float scaled = value * 100.0f;
    if (value >= -kNearZero && value <= kNearZero)
        scaled = previous.load();
    negative = scaled < 0.0f;
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format,
                                static_cast<double>(NmeaForm(std::fabs(scaled))));
    previous = value * 100.0f;
    if (n < 0 || n >= static_cast<int>(sizeof buffer))
        return false;
    text.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

bool Append(std::string& line, const char* format, double value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer))
        return false;
    line.append(buffer, static_cast<std::size_t>(n));
    return true;
}

} // namespace

GpsTrackWriter::GpsTrackWriter(std::wstring path, Routes routes)
    : routes(std::move(routes)), path(std::move(path)) {}

GpsTrackWriter::~GpsTrackWriter() {
    if (file != nullptr)
        fclose(file);
}

void GpsTrackWriter::AdvanceClock(std::int32_t& clock, std::int32_t& secondLimit,
                                  std::int32_t& minuteLimit) {
    if (clock != secondLimit) {
        clock += 1;
    } else if (secondLimit < minuteLimit) {
        clock += 41;
        secondLimit += 100;
    } else if (clock == 235959) {
        clock = 0;
        secondLimit = 59;
        minuteLimit = 5959;
    } else {
        clock += 4041;
        secondLimit += 4100;
        minuteLimit += 10000;
    }
}

std::string GpsTrackWriter::Checksum(const std::string& sentence) {
    unsigned checksum = 0;
    const std::size_t star = sentence.rfind('*');
    for (std::size_t i = 1; i < star && i < sentence.size(); ++i)
        checksum ^= static_cast<unsigned char>(sentence[i]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", checksum);
    return hex;
}

int GpsTrackWriter::Write() {
    if (routes.empty())
        return 1;
    for (const auto& route : routes) {
        if (!route || !Collect(*route))
            return 1;
    }
    if (path.empty() || longitudes.empty() || latitudes.empty() || distances.empty() ||
        times.empty() || courses.empty() || latitudes.size() != longitudes.size() ||
        distances.size() != times.size() || courses.size() != longitudes.size())
        return 1;
    file = _wfopen(path.c_str(), L"w+");
    if (file == nullptr)
        return 1;
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        if (!BuildGga(i) || !BuildVtg(i))
            return 1;
        const std::string lines = ggaLine + vtgLine;
        const std::wstring wide(lines.begin(), lines.end());
        fputws(wide.c_str(), file);
    }
    fclose(file);
    file = nullptr;
    return 0;
}

bool GpsTrackWriter::Collect(const TrackRoute& route) {
    std::vector<TrackElement> elements;
    if (!route.Elements(elements) || elements.empty())
        return false;
    std::vector<GeoPointF> points;
    std::vector<std::int32_t> d;
    std::vector<std::int32_t> t;
    for (const TrackElement& element : elements) {
        const std::int32_t v = element.length;
        for (const GeoPointF& p : element.shape) {
            if (!points.empty() && points.back().x == p.x && points.back().y == p.y)
                continue;
            points.push_back(p);
            d.push_back(v);
            // The time of a point comes from its element's length alone.
            t.push_back(std::max(v, 10) / 10);
        }
    }
    const std::size_t n = points.size();
    longitudes.reserve(longitudes.size() + n);
    latitudes.reserve(latitudes.size() + n);
    double carried = 0.0;
    double course = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        if (!last)
            course = FlatBearing(points[i], points[i + 1]);
        if (!last && d[i] > GetMinDistance() && t[i] >= 1) {
            const std::int32_t s = d[i] / t[i]; // metres per step
            const GeoPointF& a = points[i];
            const GeoPointF& b = points[i + 1];
            const double dist = SphericalDistanceByIdentities(b.x, b.y, a.x, a.y);
            const auto k = static_cast<std::int64_t>((carried + dist) / s);
            carried = (carried + dist) - static_cast<double>(s) * static_cast<double>(k);
            for (std::int64_t j = 1; j <= k; ++j) {
                const float f = static_cast<float>(j) / static_cast<float>(k);
                longitudes.push_back(a.x + f * (b.x - a.x));
                latitudes.push_back(a.y + f * (b.y - a.y));
                distances.push_back(d[i]);
                times.push_back(t[i]);
                courses.push_back(course);
            }
        } else {
            longitudes.push_back(points[i].x);
            latitudes.push_back(points[i].y);
            distances.push_back(d[i]);
            times.push_back(t[i]);
            courses.push_back(course);
        }
    }
    return true;
}

bool GpsTrackWriter::BuildGga(std::size_t i) {
    AdvanceClock(clock, secondLimit, minuteLimit);
    char time[16];
    std::snprintf(time, sizeof time, "%.6d,", clock);
    std::string latitude;
    std::string longitude;
    bool south = false;
    bool west = false;
    if (!Coordinate(latitudes[i], previousLatitude, "%04f", latitude, south) ||
        !Coordinate(longitudes[i], previousLongitude, "%010.4f", longitude, west))
        return false;
    ggaLine = std::string("$GPGGA,") + time + latitude + (south ? ",S," : ",N,") + longitude +
              (west ? kGgaTailWest : kGgaTailEast);
    ggaLine += Checksum(ggaLine) + "\n";
    return true;
}

bool GpsTrackWriter::BuildVtg(std::size_t i) {
    if (times[i] == 0)
        times[i] = 1;
    const float kmh = static_cast<float>((distances[i] / times[i]) * 3.6);
    const float knots = static_cast<float>(kmh * kKilometresToKnots);
    vtgLine = "$GPVTG,";
    if (!Append(vtgLine, "%05.1lf", courses[i]))
        return false;
    vtgLine += ",T,";
    if (!Append(vtgLine, "%05.1lf", courses[i]))
        return false;
    vtgLine += ",M,";
    if (!Append(vtgLine, "%06.1f", knots))
        return false;
    vtgLine += ",N,";
    if (!Append(vtgLine, "%06.1f", kmh))
        return false;
    vtgLine += ",K*";
    vtgLine += Checksum(vtgLine) + "\n";
    return true;
}
