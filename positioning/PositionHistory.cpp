#include "positioning/PositionHistory.h"

#include "positioning/MetricFrame.h"

#include <cmath>
#include <cstdlib>

PositionHistory::PositionHistory() : ring_(static_cast<size_t>(kCapacity)) {}

void PositionHistory::Add(const MatchPosition& position) {
    if (position.matched != 0 && !position.IsDeadReckoned()) {
        lastMatched_ = position;
    }
    if (newest_ + 1 >= kCapacity) {
        newest_ = 0;
        count_ = kCapacity;
    } else {
        ++newest_;
        if (count_ < kCapacity) {
            ++count_;
        }
    }
    ring_[static_cast<size_t>(newest_)] = position;
}

void PositionHistory::ClearCursorState() {
    count_ = 0;
    newest_ = -1;
    cursor_ = 0;
}

bool PositionHistory::Newest(MatchPosition& out) {
    cursor_ = 0;
    if (newest_ < 0 || count_ < 1) {
        return false;
    }
    cursor_ = newest_;
    out = ring_[static_cast<size_t>(cursor_)];
    return true;
}

bool PositionHistory::Older(MatchPosition& out) {
    if (cursor_ >= 1) {
        --cursor_;
    } else if (count_ == kCapacity) {
        cursor_ = kCapacity - 1;
    } else {
        return false;
    }
    if (cursor_ == newest_) {
        return false;
    }
    out = ring_[static_cast<size_t>(cursor_)];
    return true;
}

bool PositionHistory::NewestMatched(MatchPosition& out) {
    MatchPosition p;
    for (bool more = Newest(p); more; more = Older(p)) {
        if (p.matched != 0) {
            out = p;
            return true;
        }
    }
    return false;
}

bool PositionHistory::LastMatched(MatchPosition& out) const {
    if (lastMatched_.matched == 0 || !lastMatched_.HasCandidates() ||
        lastMatched_.Best().segmentId == -1) {
        return false;
    }
    out = lastMatched_;
    return true;
}

bool PositionHistory::NearRoads(std::int32_t n, float d) {
    MatchPosition p;
    if (!Newest(p)) {
        return true;
    }
    bool answer = true;
    std::int32_t counted = 0;
    for (bool more = true; more && counted < n; more = Older(p)) {
        if (p.matched == 0 || !p.HasCandidates()) {
            continue;
        }
        ++counted;
        const float distance = p.Best().distance;
        answer = distance >= 0.0f && distance <= d;
        if (!answer) {
            break;
        }
    }
    return answer;
}

bool PositionHistory::Snapped(std::int32_t n) {
    MatchPosition p;
    bool answer = true;
    std::int32_t counted = 0;
    for (bool more = Newest(p); more && counted < n; more = Older(p)) {
        if (p.matched == 0 || !p.HasCandidates()) {
            continue;
        }
        ++counted;
        if (p.Best().snapped == 0) {
            answer = false;
            break;
        }
    }
    return counted > 0 && answer;
}

std::int32_t PositionHistory::CourseChange(std::int32_t n, std::int32_t& sum) {
    sum = 0;
    MatchPosition p;
    if (!Newest(p)) {
        return -1;
    }
    std::int32_t result = -1;
    std::int32_t previous = 0;
    std::int32_t counted = 0;
    for (bool more = true; more && counted < n; more = Older(p)) {
        if (p.matched == 0) {
            return 0;
        }
        if (!p.HasCandidates() || p.Best().speed <= 3) {
            continue;
        }
        const std::int32_t course = p.fix.course;
        if (counted == 0) {
            result = course;
            previous = course;
        }
        ++counted;
        sum += HeadingDifference(previous, course);
        previous = course;
    }
    return result;
}

bool PositionHistory::HasMoved(std::int32_t v) {
    MatchPosition p;
    for (bool more = Newest(p); more; more = Older(p)) {
        if (p.matched != 0 && p.HasCandidates() && p.Best().speed > v) {
            return true;
        }
    }
    return false;
}

bool PositionHistory::RecalculatedSpeed(const MatchPosition& p, MatchCandidate& c,
                                        const MetricFrame& frame) {
    MatchPosition q;
    if (!NewestMatched(q) || !q.HasCandidates()) {
        return false;
    }
    const float d = frame.Distance(q.Best().matchedPoint, c.matchedPoint);
    const std::int64_t dt = std::llabs(static_cast<std::int64_t>(q.fix.utcTime) -
                                       static_cast<std::int64_t>(p.fix.utcTime));
    if (dt <= 0) {
        return false;
    }
    c.speed = static_cast<std::int16_t>(d * 3600.0f / (static_cast<float>(dt) * 1000.0f));
    return true;
}

bool PositionHistory::Jump(const MatchPosition& position, const MetricFrame& frame) {
    bool jump = false;
    if (previousFix_.longitude != 0.0f && previousFix_.latitude != 0.0f) {
        const GeoPointF previous{previousFix_.longitude, previousFix_.latitude};
        const float d = frame.Distance(previous, position.FixPoint());
        // A distance that is no number, or so far that the implied speed leaves the int
        // range, is a jump of its own.
        if (!(d >= 0.0f && d < 5.0e8f)) {
            previousFix_ = position.fix;
            return true;
        }
        const auto implied =
            static_cast<std::int32_t>(static_cast<float>(static_cast<std::int32_t>(d)) * 3.6f);
        jump = std::abs(implied - position.fix.speed) > 100;
    }
    previousFix_ = position.fix;
    return jump;
}

bool PositionHistory::IsNullPosition(const GPSFix& fix) {
    // Fixes far outside any coordinate range would overflow the integer conversion: such a
    // fix is no position either.
    if (!(std::fabs(fix.longitude) < 2.0e9f) || !(std::fabs(fix.latitude) < 2.0e9f)) {
        return true;
    }
    const auto lon = static_cast<std::int32_t>(fix.longitude);
    const auto lat = static_cast<std::int32_t>(fix.latitude);
    return lon % 360 == 0 && lat % 90 == 0;
}

MatchPosition PositionHistory::BuildCurrentPosition(const std::vector<GPSFix>& batch) {
    MatchPosition current;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (i + 1 < batch.size()) {
            if (!IsNullPosition(batch[i])) {
                MatchPosition scratch;
                scratch.fix = batch[i];
                Add(scratch);
            }
        } else {
            current.fix = batch[i];
        }
    }
    return current;
}
