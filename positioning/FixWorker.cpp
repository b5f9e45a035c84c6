#include "positioning/FixWorker.h"

#include <cmath>

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerArcSecond = 0.0002777777777777778;
} // namespace

bool FixWorker::IsValidFix(const GPSFix& fix) {
    return fix.status != 'Y' && fix.status != 'Z' && fix.status != '0' && fix.speedValid >= 0;
}

bool FixWorker::IsUsableFix(const GPSFix& fix) {
    return IsValidFix(fix) && fix.speedValid >= 0 && fix.fixMode != 1 && fix.hdop > 0.0f;
}

void FixWorker::ComputeOffsets(const GPSFix& fix, std::int32_t algo, float delay, double& offsetLon,
                               double& offsetLat) {
    const bool reset = !IsUsableFix(fix);
    const double lat = fix.latitude;
    const double lon = fix.longitude;
    const double d = delay;
    if (algo == kDifferencePrediction) {
        if (reset) {
            offsetLon = 0.0;
            previousLat_ = kNone;
        } else {
            offsetLon = previousLon_ != kNone ? (lon - previousLon_) * d : 0.0;
        }
        offsetLat = previousLat_ != kNone ? (lat - previousLat_) * d : 0.0;
        previousLat_ = reset ? kNone : lat;
        previousLon_ = reset ? kNone : lon;
        return;
    }
    if (reset) {
        offsetLon = 0.0;
        offsetLat = 0.0;
        return;
    }
    const double metres = static_cast<double>(fix.speed) * 0.27777777 * d;
    const double course = static_cast<double>(fix.course) * kRadiansPerDegree;
    const double c = std::cos(lat * kRadiansPerDegree);
    // Arc seconds: 31 m per second of latitude, and of longitude at the equator.
    const double east = c != 0.0 ? metres * std::sin(course) / (c * 31.0) : 0.0;
    const double north = metres * std::cos(course) * 0.03225806451612903;
    offsetLon = east * kDegreesPerArcSecond;
    offsetLat = north * kDegreesPerArcSecond;
}

void FixWorker::ApplyOffsets(GPSFix& fix, double offsetLon, double offsetLat) {
    fix.longitude = static_cast<float>(static_cast<double>(fix.longitude) + offsetLon);
    fix.latitude = static_cast<float>(static_cast<double>(fix.latitude) + offsetLat);
    // Past a pole the position comes back down on the other side of it (91 degrees north
    // becomes 89 degrees north, half the world round).
    if (fix.latitude > 90.0f || fix.latitude < -90.0f) {
        fix.latitude = (fix.latitude > 0.0f ? 180.0f : -180.0f) - fix.latitude;
        fix.longitude += 180.0f;
    }
    if (fix.longitude > 180.0f) {
        fix.longitude -= 360.0f;
    } else if (fix.longitude < -180.0f) {
        fix.longitude += 360.0f;
    }
}

void FixWorker::DeadReckon(GPSFix& fix, std::int32_t smoothTime) {
    if (IsUsableFix(fix)) {
        lastUsableSpeed_ = fix.speed;
        travelled_ = 0.0f;
        fix.extraValue = 0.0f;
        reckonedBatches_ = 0;
        fix.positionValid = GPSFix::kSatellitePosition;
        return;
    }
    if (reckonedBatches_ <= smoothTime) {
        travelled_ = travelled_ + static_cast<float>(lastUsableSpeed_) * 0.27777776f;
        ++reckonedBatches_;
        fix.hdop = 1.0f;
    } else {
        fix.hdop = GPSFix::kHdopUnknown;
    }
    fix.positionValid = GPSFix::kDeadReckoned;
    fix.extraValue = travelled_;
}
