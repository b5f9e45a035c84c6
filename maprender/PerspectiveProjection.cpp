#include "maprender/PerspectiveProjection.h"

#include "maprender/detail/SaturatingMath.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cmath>

using maprender_detail::SaturateToInt32;
using maprender_detail::TruncateToInt32;

namespace {

// Degrees to radians for the tilt (this factor, not the angle unit of the headings).
constexpr double kTiltToRadians = 0.017453292519944444;
// The fixed far distance of the tilted view and its near clip distance.
constexpr double kFarDistance = 2000.0;
constexpr double kNearClipDistance = 10.0;

// The centre plus a rounded offset. RoundHalfAway saturates and maps a value that is not a
// number to 0, so the singular row of the mapping (a zero denominator) gives a far-off
// point instead of an undefined conversion.
std::int32_t Offset(std::int32_t centre, double offset) {
    return SaturateToInt32(std::int64_t{centre} + RoundHalfAway(offset));
}

} // namespace

PerspectiveProjection::PerspectiveProjection(std::unique_ptr<MapProjection> inner)
    : inner_(std::move(inner)) {
    const ViewportSize viewport = inner_->GetViewport();
    width_ = viewport.width;
    height_ = viewport.height;
    tilt_ = minimumTilt_;
    updateTransform();
}

PerspectiveProjection::PerspectiveProjection(const PerspectiveProjection& other)
    : MapProjection(other), inner_(other.inner_->Clone()), minimumTilt_(other.minimumTilt_),
      maximumTilt_(other.maximumTilt_), tiltStep_(other.tiltStep_), width_(other.width_),
      height_(other.height_), cosTilt_(other.cosTilt_), sinTilt_(other.sinTilt_),
      viewerDistance_(other.viewerDistance_), nearOffset_(other.nearOffset_),
      nearOffsetSin_(other.nearOffsetSin_), nearOffsetCos_(other.nearOffsetCos_),
      minusCxSin_(other.minusCxSin_), minusCxCos_(other.minusCxCos_),
      minusCySin_(other.minusCySin_), minusCyCos_(other.minusCyCos_),
      distanceCos_(other.distanceCos_), nearLimit_(other.nearLimit_),
      depthScale_(other.depthScale_), cx_(other.cx_), cy_(other.cy_),
      tiltRadians_(other.tiltRadians_), tilt_(other.tilt_), horizonRow_(other.horizonRow_) {}

std::unique_ptr<MapProjection> PerspectiveProjection::Clone() const {
    return std::make_unique<PerspectiveProjection>(*this);
}

ScreenPoint PerspectiveProjection::GeoToScreen(const GeoPoint& point) const {
    return FlatToPerspective(inner_->GeoToScreen(point));
}

GeoPoint PerspectiveProjection::ScreenToGeo(const ScreenPoint& point) const {
    return inner_->ScreenToGeo(PerspectiveToFlat(point));
}

bool PerspectiveProjection::SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA,
                                            ScreenPoint& outB, std::uint8_t clip) const {
    const bool visible = inner_->SegmentToScreen(a, b, outA, outB, 0);
    if (clip != 0) {
        const ScreenPoint flatA = outA;
        const ScreenPoint flatB = outB;
        return ClipSegment(flatA, flatB, outA, outB);
    }
    return visible;
}

void PerspectiveProjection::SetCenter(const GeoPoint& center) {
    inner_->SetCenter(center);
    updateTransform();
}

void PerspectiveProjection::SetViewport(std::int32_t width, std::int32_t height) {
    inner_->SetViewport(width, height);
    width_ = width;
    height_ = height;
    updateTransform();
}

bool PerspectiveProjection::SetTilt(std::int32_t degrees) {
    if (degrees <= minimumTilt_ || degrees >= maximumTilt_) {
        return false;
    }
    tilt_ = degrees;
    updateTransform();
    return true;
}

std::int32_t PerspectiveProjection::DepthToRow(float depth) const {
    const float limited = std::min(depth, depthScale_);
    const std::int32_t top = std::max(horizonRow_, 0);
    const float rows = static_cast<float>(height_ - top) / depthScale_ * limited;
    return SaturateToInt32(std::int64_t{height_} - TruncateToInt32(rows));
}

bool PerspectiveProjection::TiltUp() {
    if (tilt_ >= maximumTilt_) {
        return false;
    }
    tilt_ += tiltStep_;
    updateTransform();
    return true;
}

bool PerspectiveProjection::TiltDown() {
    if (tilt_ <= minimumTilt_) {
        return false;
    }
    tilt_ -= tiltStep_;
    updateTransform();
    return true;
}

// x' = cx + 100 D dx / (100 D - dy sin t), y' = cy + 100 D dy cos t / (100 D - dy sin t):
// points above the centre move towards the centre line and shrink, points below grow.
ScreenPoint PerspectiveProjection::FlatToPerspective(const ScreenPoint& point) const {
    const double dx = static_cast<double>(std::int64_t{point.x} - cx_);
    const double y = static_cast<double>(point.y);
    const double q = 1.0 / (y * sinTilt_ + minusCySin_ - viewerDistance_ * 100.0);
    const double x1 = dx * q * viewerDistance_ * -100.0;
    const double y1 = (y * cosTilt_ + minusCyCos_) * q * viewerDistance_ * -100.0;
    return ScreenPoint{Offset(cx_, x1), Offset(cy_, y1)};
}

// The inverse of FlatToPerspective up to rounding. The product dx dy is taken in 64 bits:
// for points well outside the viewport (a zoom-out band reaches twice the screen width) it
// passes 32 bits.
ScreenPoint PerspectiveProjection::PerspectiveToFlat(const ScreenPoint& point) const {
    const std::int64_t dx = std::int64_t{point.x} - cx_;
    const std::int64_t dy = std::int64_t{point.y} - cy_;
    const double q = 1.0 / (static_cast<double>(dy) * sinTilt_ + distanceCos_ * 100.0);
    const double y = static_cast<double>(dy) * q * viewerDistance_ * 100.0 + cy_;
    const double x = static_cast<double>(dx) - static_cast<double>(dx * dy) * q * sinTilt_ + cx_;
    return ScreenPoint{RoundHalfAway(x), RoundHalfAway(y)};
}

bool PerspectiveProjection::ClipSegment(const ScreenPoint& a, const ScreenPoint& b,
                                        ScreenPoint& outA, ScreenPoint& outB) const {
    ScreenPoint clippedA = a;
    ScreenPoint clippedB = b;
    if (tilt_ != 0) {
        const double limit = nearLimit_;
        const bool aBehind = a.y > limit;
        const bool bBehind = b.y > limit;
        if (aBehind && bBehind) {
            return false;
        }
        // The end behind the near limit moves along the segment onto the limit's row.
        auto moveOntoLimit = [limit](ScreenPoint& moved, const ScreenPoint& other) {
            const double oldY = moved.y;
            const std::int32_t newY = RoundHalfAway(limit);
            const double x = ((other.y - static_cast<double>(newY)) * moved.x +
                              (static_cast<double>(newY) - oldY) * other.x) /
                             (other.y - oldY);
            moved.y = newY;
            moved.x = RoundHalfAway(x);
        };
        if (aBehind) {
            moveOntoLimit(clippedA, b);
        } else if (bBehind) {
            moveOntoLimit(clippedB, a);
        }
    }
    outA = FlatToPerspective(clippedA);
    outB = FlatToPerspective(clippedB);
    return true;
}

bool PerspectiveProjection::IsPixelInView(const PixelPoint& pixel) const {
    return pixel.x >= 0 && pixel.x < width_ && pixel.y >= std::max(horizonRow_, 0) &&
           pixel.y < height_;
}

std::int32_t PerspectiveProjection::GetHorizonRow() const {
    return tilt_ != 0 ? horizonRow_ : 0;
}

void PerspectiveProjection::ApplySettings(const PerspectiveSettings& settings) {
    SetTilt(settings.tilt);
    if (settings.viewerDistance >= 0) {
        viewerDistance_ = settings.viewerDistance;
        updateTransform();
    }
    if (settings.depthScale >= 1.0f) {
        depthScale_ = settings.depthScale;
    }
    if (settings.nearOffset >= 0) {
        nearOffset_ = settings.nearOffset;
        updateTransform();
    }
}

void PerspectiveProjection::updateTransform() {
    tiltRadians_ = tilt_ * kTiltToRadians;
    cosTilt_ = std::cos(tiltRadians_);
    sinTilt_ = std::sin(tiltRadians_);
    nearOffsetSin_ = nearOffset_ * sinTilt_;
    nearOffsetCos_ = nearOffset_ * cosTilt_;
    distanceCos_ = viewerDistance_ * cosTilt_;

    const ViewportSize viewport = inner_->GetViewport();
    cx_ = SaturateToInt32(std::int64_t{viewport.width} * 100 / 2);
    cy_ = SaturateToInt32(std::int64_t{viewport.height} * 100 / 2);
    const double centreX = cx_;
    const double centreY = cy_;
    minusCxSin_ = -(centreX * sinTilt_);
    minusCxCos_ = -(centreX * cosTilt_);
    minusCySin_ = -(centreY * sinTilt_);
    minusCyCos_ = -(centreY * cosTilt_);

    if (tiltRadians_ == 0.0) {
        nearLimit_ = 0.0;
        horizonRow_ = 0;
        return;
    }
    const double inverseSin = 1.0 / sinTilt_;
    nearLimit_ =
        std::fabs(((viewerDistance_ + nearOffset_) - kNearClipDistance) * inverseSin) * 100.0 +
        centreY;
    const std::int32_t far = RoundHalfAway((kFarDistance - viewerDistance_) * inverseSin * 100.0);
    const ScreenPoint horizon =
        FlatToPerspective(ScreenPoint{0, SaturateToInt32(std::int64_t{cy_} - far)});
    horizonRow_ = DividePointBy100(horizon).y;
}
