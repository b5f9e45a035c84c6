#include "maprender/ParkingLotOverlay.h"

#include <cmath>

namespace {

// The point at distance d along the segment a-b, whose end lies at distance sum from the
// line's start.
POINT PointAt(POINT a, POINT b, double d, double sum, double length) {
    double t = length > 0.0 ? (d - (sum - length)) / length : 1.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return POINT{static_cast<LONG>(a.x + (b.x - a.x) * t + 0.5),
                 static_cast<LONG>(a.y + (b.y - a.y) * t + 0.5)};
}

} // namespace

std::int16_t ParkingLotOverlay::OccupancyOfCode(std::uint32_t code) {
    if (code == 0)
        return -1;
    const double value = (static_cast<double>(code) - 1.0) * 50.0;
    // Codes far beyond 3 draw nothing either way; the value stays inside 16 bits.
    return value > 32767.0 ? std::int16_t{32767} : static_cast<std::int16_t>(value);
}

bool ParkingLotOverlay::ColourOfOccupancy(std::int16_t occupancy, std::uint32_t& colour) {
    switch (occupancy) {
    case 0:
        colour = 0x0000FF00u;
        return true;
    case 50:
        colour = 0x0000FFFFu;
        return true;
    case 100:
        colour = 0x000000FFu;
        return true;
    default:
        return false;
    }
}

std::vector<POINT> ParkingLotOverlay::CutToRange(const std::vector<POINT>& line,
                                                 std::uint16_t start, std::uint16_t end) {
    const std::size_t n = line.size();
    if (n < 2)
        return line;
    std::vector<double> lengths(n - 1);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = static_cast<double>(line[i + 1].x) - line[i].x;
        const double dy = static_cast<double>(line[i + 1].y) - line[i].y;
        lengths[i] = std::sqrt(dx * dx + dy * dy);
        total += lengths[i];
    }
    const double ds = start * total * 0.01;
    const double de = end * total * 0.01;
    std::vector<POINT> cut;
    std::size_t i = 0;
    double sum = lengths[0];
    while (sum < ds && i + 2 < n)
        sum += lengths[++i];
    cut.push_back(PointAt(line[i], line[i + 1], ds, sum, lengths[i]));
    while (sum < de && i + 2 < n) {
        cut.push_back(line[i + 1]);
        sum += lengths[++i];
    }
    cut.push_back(PointAt(line[i], line[i + 1], de, sum, lengths[i]));
    return cut;
}
