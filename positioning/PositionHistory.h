#pragma once
// The last 384 positions the map matcher processed, matched or not, and the last matched one.
// The questions it answers keep matching stable from fix to fix: where the previous match
// was, whether the recent matches were near roads or snapped, how much the course changed,
// what speed the matches imply and whether a fix jumped.

#include "positioning/MatchPosition.h"

#include <cstdint>
#include <vector>

class MetricFrame;

class PositionHistory {
public:
    static constexpr std::int32_t kCapacity = 384;

    PositionHistory();

    void Add(const MatchPosition& position);
    // Forgets the stored positions (the ring and the last matched record stay but are no
    // longer visited; the previous fix of the jump test is kept).
    void ClearCursorState();

    std::int32_t Count() const { return count_; }

    // The newest position; sets the walk to it. False for an empty history.
    bool Newest(MatchPosition& out);
    // The next older position of the walk; false at its end.
    bool Older(MatchPosition& out);
    // The newest position with the matched flag set.
    bool NewestMatched(MatchPosition& out);
    // The last matched record, when it is matched and its best candidate lies on a road.
    bool LastMatched(MatchPosition& out) const;

    // Whether the newest n matched positions with candidates all lay within 0..d metres of
    // their road; true for an empty history.
    bool NearRoads(std::int32_t n, float d);
    // Whether the newest n matched positions with candidates were all snapped; false when
    // there is none.
    bool Snapped(std::int32_t n);
    // The course of the newest moving matched position and the sum of the course changes
    // over the newest n moving matched positions. -1 for an empty history or when no moving
    // position was counted; 0 when an unmatched position interrupts the walk.
    std::int32_t CourseChange(std::int32_t n, std::int32_t& sum);
    // Whether any matched position had a best candidate faster than v km/h.
    bool HasMoved(std::int32_t v);
    // The speed implied by the distance and time from the newest matched position to p,
    // written into c; false when there is no such position or no time passed.
    bool RecalculatedSpeed(const MatchPosition& p, MatchCandidate& c, const MetricFrame& frame);
    // Whether the speed implied by the distance from the previous satellite fix differs from
    // the fix's speed by more than 100 km/h. The fix becomes the previous fix.
    bool Jump(const MatchPosition& position, const MetricFrame& frame);

    static bool IsNullPosition(const GPSFix& fix);

    // Stores every fix of the batch but the last unmatched (unless at the null position) and
    // returns the last as the current position, without candidates.
    MatchPosition BuildCurrentPosition(const std::vector<GPSFix>& batch);

private:
    std::vector<MatchPosition> ring_;
    std::int32_t count_ = 0;
    std::int32_t newest_ = -1;
    std::int32_t cursor_ = 0;
    MatchPosition lastMatched_;
    GPSFix previousFix_;
};
