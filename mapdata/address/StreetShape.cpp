#include "mapdata/address/StreetShape.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"

#include <cmath>

namespace {

// Metres per degree of latitude: the earth radius times the double degree factor.
constexpr double kMetresPerDegree = 111132.86273636513;

bool AnchorConverts(const GeoPointF& anchor) {
    return anchor.y > -90.0f && anchor.y < 90.0f;
}

double AnchorCosine(const GeoPointF& anchor) {
    return std::cos(static_cast<double>(anchor.y * geo::kDegreesToRadiansF));
}

double SegmentLength(const GeoPointF& a, const GeoPointF& b) {
    return std::sqrt(static_cast<double>(SquaredDistance(a, b)));
}

} // namespace

void ToLocalMetres(const GeoPointF& anchor, const std::vector<GeoPointF>& degrees,
                   std::vector<GeoPointF>& metres) {
    if (!AnchorConverts(anchor)) {
        return;
    }
    const double c = AnchorCosine(anchor);
    metres.clear();
    metres.reserve(degrees.size());
    for (const GeoPointF& p : degrees) {
        const float dLon = p.x - anchor.x;
        const float dLat = p.y - anchor.y;
        metres.push_back(
            GeoPointF{static_cast<float>(static_cast<double>(dLon) * c * kMetresPerDegree),
                      static_cast<float>(static_cast<double>(dLat) * kMetresPerDegree)});
    }
}

void FromLocalMetres(const GeoPointF& anchor, const std::vector<GeoPointF>& metres,
                     std::vector<GeoPointF>& degrees) {
    if (!AnchorConverts(anchor)) {
        return;
    }
    const double c = AnchorCosine(anchor);
    const double anchorLon = static_cast<double>(anchor.x * geo::kDegreesToRadiansF);
    degrees.clear();
    degrees.reserve(metres.size());
    for (const GeoPointF& p : metres) {
        const double lon = (static_cast<double>(p.x) / (c * geo::kEarthRadius) + anchorLon) *
                           geo::kRadiansToDegrees;
        const float lat = p.y * geo::kMetresToLatitudeF + anchor.y;
        degrees.push_back(GeoPointF{static_cast<float>(lon), lat});
    }
}

StreetShape::StreetShape(const std::vector<GeoPointF>& degrees) : anchor_{0.0f, 90.0f} {
    SetPoints(degrees);
}

void StreetShape::SetPoints(const std::vector<GeoPointF>& degrees) {
    if (degrees.empty()) {
        shape_.clear();
        return;
    }
    anchor_ = degrees[degrees.size() / 2];
    ToLocalMetres(anchor_, degrees, shape_);

    OutputDebugStringW(L"ShapePoints\n");
    wchar_t line[160];
    for (std::size_t i = 0; i < shape_.size(); ++i) {
        WideFormat(line, sizeof(line) / sizeof(line[0]), L"Shape %d  x = %.3f , y = %.3f \n ",
                   static_cast<int>(i), static_cast<double>(shape_[i].x),
                   static_cast<double>(shape_[i].y));
        OutputDebugStringW(line);
    }
}

double StreetShape::GetLength() const {
    if (shape_.size() == 1) {
        return 0.0;
    }
    double length = 0.0;
    for (std::size_t i = 1; i < shape_.size(); ++i) {
        length += SegmentLength(shape_[i - 1], shape_[i]);
    }
    return length;
}

void StreetShape::PlacePoints(std::uint32_t count, std::vector<GeoPointF>& out,
                              std::uint32_t mode) {
    out.clear();
    if (shape_.size() < 2) {
        return;
    }
    PlaceAlong(count, mode);
    if (!placed_.empty()) {
        FromLocalMetres(anchor_, placed_, out);
    }
}

void StreetShape::PlaceAlong(std::uint32_t count, std::uint32_t mode) {
    placed_.clear();
    if (count < 1 || shape_.empty()) {
        return;
    }
    // Signed: in mode 2 with two points n starts at 0, so it never counts down to 0 and the
    // walk runs to the end of the shape.
    std::int64_t n = count;
    if (mode == kFirstToLast && count > 1) {
        n = static_cast<std::int64_t>(count) - 2;
    }
    const double length = GetLength();
    const double step =
        mode == kCentres ? length / static_cast<double>(n) : length / static_cast<double>(n + 1);
    if (!(step > 0.0)) {
        return;
    }
    if (mode == kFirstToLast) {
        placed_.push_back(shape_.front());
    }

    double r = mode == kCentres ? step / 2.0 : step;
    GeoPointF a = shape_[0];
    for (std::size_t next = 1; next < shape_.size();) {
        const GeoPointF& b = shape_[next];
        const double s = SegmentLength(a, b);
        if (s > r) {
            const GeoPointF d = PointDifference(b, a);
            const GeoPointF scaled = (d * static_cast<float>(r)) * (1.0f / static_cast<float>(s));
            a = GeoPointF{a.x + scaled.x, a.y + scaled.y};
            placed_.push_back(a);
            r = step;
            if (--n == 0) {
                break;
            }
        } else {
            r -= s;
            a = b;
            ++next;
        }
    }

    if (mode == kFirstToLast && count != 1) {
        placed_.push_back(shape_.back());
    }
}
