/*
 * Builds GPS fixes and matched or unmatched records with small helpers, adds them to a position
 * history and checks what its queries answer. Speeds often serve as tags, so the values read back
 * tell which records were visited and in what order. The queries look backwards from the newest
 * record, which makes the order of the adds part of each expected value. Jump detection instead
 * compares successive fixes handed to it directly.
 */
#include "positioning/PositionHistory.h"

#include "positioning/MetricFrame.h"
#include "tests/positioning/MatcherTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using matchertest::At;
using matchertest::FrameAround;

namespace {

// The point's x is the longitude and its y the latitude. The default time of 0 puts no time
// between fixes, so a test that needs elapsed time sets utcTime itself.
GPSFix FixAt(GeoPointF p, std::int16_t speed = 30, std::int16_t course = 90,
             std::uint32_t time = 0) {
    GPSFix fix;
    fix.longitude = p.x;
    fix.latitude = p.y;
    fix.positionValid = GPSFix::kSatellitePosition;
    fix.speed = speed;
    fix.course = course;
    fix.utcTime = time;
    return fix;
}

// A matched position whose best candidate lies `distance` metres from its road.
MatchPosition Matched(std::int16_t speed, float distance = 5.0f, std::uint8_t snapped = 1,
                      std::int16_t course = 90, std::int32_t segment = 7) {
    MatchPosition p;
    p.fix = FixAt(At(0, 0), speed, course);
    MatchCandidate c;
    c.segmentId = segment;
    c.speed = speed;
    c.distance = distance;
    c.snapped = snapped;
    c.matchedPoint = At(0, 0);
    p.candidates.push_back(c);
    p.matched = 1;
    return p;
}

// Has no candidate and leaves `matched` at its initial value, so matched-only queries pass over
// it, while CourseChange stops at it.
MatchPosition Unmatched(std::int16_t speed = 30) {
    MatchPosition p;
    p.fix = FixAt(At(0, 0), speed);
    return p;
}

// Newest puts the history's cursor on the latest record and Older moves it one back; on an empty
// history Newest is false at once and the result is empty.
std::vector<std::int16_t> WalkSpeeds(PositionHistory& h) {
    std::vector<std::int16_t> speeds;
    MatchPosition p;
    for (bool more = h.Newest(p); more; more = h.Older(p)) {
        speeds.push_back(p.fix.speed);
    }
    return speeds;
}

} // namespace

TEST(PositionHistoryTest, AWalkVisitsEveryStoredPositionOnceNewestFirst) {
    PositionHistory h;
    EXPECT_TRUE(WalkSpeeds(h).empty());
    for (std::int16_t i = 1; i <= 3; ++i) {
        h.Add(Unmatched(i));
    }
    EXPECT_EQ(WalkSpeeds(h), (std::vector<std::int16_t>{3, 2, 1}));

    PositionHistory full;
    // The history holds 384 records, so the 385th add overwrites the oldest one, and the walk must
    // cross the wrap from 385 down to 2 without a gap.
    for (int i = 1; i <= 385; ++i) {
        full.Add(Unmatched(static_cast<std::int16_t>(i)));
        if (i == 384) {
            EXPECT_EQ(full.Count(), 384);
        }
    }
    const std::vector<std::int16_t> speeds = WalkSpeeds(full);
    ASSERT_EQ(speeds.size(), 384u);
    EXPECT_EQ(speeds.front(), 385);
    EXPECT_EQ(speeds.back(), 2); // the first add was overwritten
    for (size_t i = 1; i < speeds.size(); ++i) {
        EXPECT_EQ(speeds[i - 1] - speeds[i], 1);
    }

    full.ClearCursorState();
    EXPECT_TRUE(WalkSpeeds(full).empty());
}

TEST(PositionHistoryTest, NewestMatchedAndLastMatched) {
    PositionHistory h;
    MatchPosition out;
    EXPECT_FALSE(h.NewestMatched(out));
    EXPECT_FALSE(h.LastMatched(out));
    h.Add(Matched(40));
    h.Add(Unmatched(11));
    ASSERT_TRUE(h.NewestMatched(out));
    EXPECT_EQ(out.fix.speed, 40);

    // A dead-reckoned match is stored but never becomes the last matched record; a match off
    // the road (segment -1) is not answered.
    MatchPosition reckoned = Matched(50);
    reckoned.fix.positionValid = GPSFix::kDeadReckoned;
    h.Add(reckoned);
    ASSERT_TRUE(h.LastMatched(out));
    EXPECT_EQ(out.fix.speed, 40);
    // The off-road match replaces the record of 40, so LastMatched fails instead of falling back
    // to the older one.
    h.Add(Matched(60, 5.0f, 0, 90, -1));
    EXPECT_FALSE(h.LastMatched(out));
    // Clearing the walk keeps the last matched record.
    h.Add(Matched(70));
    h.ClearCursorState();
    EXPECT_FALSE(h.NewestMatched(out));
    ASSERT_TRUE(h.LastMatched(out));
    EXPECT_EQ(out.fix.speed, 70);
}

TEST(PositionHistoryTest, NearRoadsOverTheNewestMatchedPositions) {
    PositionHistory empty;
    // With nothing matched there is no far position to object, so the answer is true; Snapped
    // answers false in the same state.
    EXPECT_TRUE(empty.NearRoads(3, 70.0f));

    struct Case {
        const char* name;
        std::vector<float> distances; // oldest first
        bool near;
    };
    // The three newest matched records are judged and the limit itself still counts as near. In
    // the third case 75 is the fourth newest and out of reach; -1 means not measured and fails,
    // although it is below 70.
    const Case cases[] = {
        {"all within", {10.0f, 20.0f, 30.0f}, true},
        {"newest too far", {10.0f, 20.0f, 75.0f}, false},
        {"far one beyond the newest three", {75.0f, 10.0f, 20.0f, 30.0f}, true},
        {"unmeasured distance", {10.0f, -1.0f, 10.0f}, false},
        {"exactly at the limit", {70.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionHistory h;
        for (float d : c.distances) {
            h.Add(Matched(30, d));
            h.Add(Unmatched()); // unmatched positions are passed over
        }
        EXPECT_EQ(h.NearRoads(3, 70.0f), c.near);
    }
}

TEST(PositionHistoryTest, SnappedOverTheNewestMatchedPositions) {
    PositionHistory h;
    EXPECT_FALSE(h.Snapped(3));
    h.Add(Unmatched());
    EXPECT_FALSE(h.Snapped(3)); // nothing counted
    h.Add(Matched(30, 5.0f, 0));
    h.Add(Matched(30, 5.0f, 1));
    EXPECT_TRUE(h.Snapped(1));
    EXPECT_FALSE(h.Snapped(2));
}

TEST(PositionHistoryTest, CourseChangeOverMovingMatchedPositions) {
    // CourseChange returns the newest counted course and sums the absolute changes between
    // neighbouring ones. The preset -5 shows that `sum` is reset even when nothing is counted and
    // -1 comes back.
    std::int32_t sum = -5;
    PositionHistory empty;
    EXPECT_EQ(empty.CourseChange(3, sum), -1);
    EXPECT_EQ(sum, 0);

    PositionHistory h;
    h.Add(Matched(30, 5.0f, 1, 80));
    h.Add(Matched(2, 5.0f, 1, 200)); // standing: not counted
    h.Add(Matched(30, 5.0f, 1, 84));
    h.Add(Matched(30, 5.0f, 1, 87));
    // With the standing 200 left out, 87 to 84 gives 3 and 84 to 80 gives 4. For n = 2 the 80 is
    // not reached and 3 remains.
    EXPECT_EQ(h.CourseChange(3, sum), 87);
    EXPECT_EQ(sum, 3 + 4);
    EXPECT_EQ(h.CourseChange(2, sum), 87);
    EXPECT_EQ(sum, 3);

    // Across north the change is the short way round.
    PositionHistory north;
    north.Add(Matched(30, 5.0f, 1, 355));
    north.Add(Matched(30, 5.0f, 1, 3));
    EXPECT_EQ(north.CourseChange(3, sum), 3);
    EXPECT_EQ(sum, 8);

    // An unmatched position before n are counted gives 0.
    PositionHistory broken;
    broken.Add(Matched(30, 5.0f, 1, 80));
    broken.Add(Unmatched());
    broken.Add(Matched(30, 5.0f, 1, 90));
    EXPECT_EQ(broken.CourseChange(3, sum), 0);
    // Only standing positions: none counted.
    PositionHistory standing;
    standing.Add(Matched(3));
    EXPECT_EQ(standing.CourseChange(3, sum), -1);
}

TEST(PositionHistoryTest, HasMovedLooksAtMatchedPositionsOnly) {
    PositionHistory h;
    EXPECT_FALSE(h.HasMoved(3));
    h.Add(Unmatched(50));
    // The speed must exceed the argument: 3 does not pass HasMoved(3), 4 does.
    h.Add(Matched(3));
    EXPECT_FALSE(h.HasMoved(3));
    h.Add(Matched(4));
    EXPECT_TRUE(h.HasMoved(3));
}

TEST(PositionHistoryTest, RecalculatedSpeedFromDistanceAndTime) {
    const MetricFrame frame = FrameAround(At(50, 0));
    PositionHistory h;
    MatchPosition p = Matched(0);
    p.fix.utcTime = 1010;
    MatchCandidate c = p.Best();
    // The candidate lies at 100 m while the raw fix stays at 0, so the speed has to come from the
    // matched points: 100 m in 1010 - 1000 = 10 s is 36 km/h.
    c.matchedPoint = At(100, 0);
    EXPECT_FALSE(h.RecalculatedSpeed(p, c, frame));

    MatchPosition q = Matched(0);
    q.fix.utcTime = 1000;
    h.Add(q);
    ASSERT_TRUE(h.RecalculatedSpeed(p, c, frame));
    EXPECT_NEAR(c.speed, 36, 1);

    // No time passed: nothing changes.
    p.fix.utcTime = 1000;
    c.speed = 99;
    EXPECT_FALSE(h.RecalculatedSpeed(p, c, frame));
    EXPECT_EQ(c.speed, 99);
}

TEST(PositionHistoryTest, JumpComparesTheImpliedSpeedWithTheReportedOne) {
    const MetricFrame frame = FrameAround(At(20, 0));
    // The step counts as one second although both fixes keep time 0, so metres times 3.6 is the
    // implied speed. 40 m gives 144 km/h, a jump at 10 but not at 140; 30 m gives 108, which is
    // still accepted at 10, while 126 against 0 is not.
    struct Case {
        const char* name;
        int metres;
        std::int16_t speed;
        bool jump;
    };
    const Case cases[] = {
        {"40 m in a second at 10 km/h", 40, 10, true},
        {"40 m in a second at 140 km/h", 40, 140, false},
        {"10 m in a second at 36 km/h", 10, 36, false},
        {"30 m in a second at 10 km/h", 30, 10, false},
        {"35 m in a second at 0 km/h", 35, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh history, because Jump remembers the fix it was given and
        // measures the next one from it, without any Add.
        PositionHistory h;
        MatchPosition first;
        first.fix = FixAt(At(0, 0), c.speed);
        // The first fix after start never jumps: the previous fix lies at 0, 0.
        EXPECT_FALSE(h.Jump(first, frame));
        MatchPosition second;
        second.fix = FixAt(At(c.metres, 0), c.speed);
        EXPECT_EQ(h.Jump(second, frame), c.jump);
    }
}

TEST(PositionHistoryTest, AJumpToNoNumberOrFarAwayIsAJumpWithoutOverflow) {
    const MetricFrame frame = FrameAround(At(20, 0));
    // Ordering comparisons with NaN are false, so a bare test for "faster than the limit" would
    // let such a fix pass as no jump.
    const float far[][2] = {{NAN, 52.0f}, {13.4f, INFINITY}, {-INFINITY, NAN}, {3.0e38f, 52.0f}};
    for (const auto& p : far) {
        PositionHistory h;
        MatchPosition first;
        first.fix = FixAt(At(0, 0), 50);
        EXPECT_FALSE(h.Jump(first, frame));
        MatchPosition second = first;
        second.fix.longitude = p[0];
        second.fix.latitude = p[1];
        EXPECT_TRUE(h.Jump(second, frame)) << p[0] << " " << p[1];
    }
}

TEST(PositionHistoryTest, NullPositions) {
    // Whole degrees decide, cut toward zero: -0.9 becomes 0 and 360.2 becomes 360. The longitudes
    // here come down to 0, 360 or 720, the latitudes to 0, 90, -90 or 180.
    const float cases[][2] = {
        {0.5f, -0.7f}, {360.2f, 90.3f}, {-0.9f, -90.5f}, {720.0f, 0.0f}, {0.0f, 180.4f}};
    for (const auto& c : cases) {
        GPSFix fix;
        fix.longitude = c[0];
        fix.latitude = c[1];
        EXPECT_TRUE(PositionHistory::IsNullPosition(fix)) << c[0] << " " << c[1];
    }
    // One coordinate off that pattern makes the position real, and 89.9 is cut to 89, not rounded
    // up to 90.
    const float real[][2] = {
        {13.4f, 52.5f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {-1.5f, -45.0f}, {-359.9f, 89.9f}};
    for (const auto& c : real) {
        GPSFix fix;
        fix.longitude = c[0];
        fix.latitude = c[1];
        EXPECT_FALSE(PositionHistory::IsNullPosition(fix)) << c[0] << " " << c[1];
    }
    // Values no integer holds are no position either (and must not overflow).
    GPSFix huge;
    huge.longitude = 3.0e38f;
    huge.latitude = 52.0f;
    EXPECT_TRUE(PositionHistory::IsNullPosition(huge));
}

TEST(PositionHistoryTest, BuildingTheCurrentPositionStoresTheEarlierFixesUnmatched) {
    PositionHistory h;
    GPSFix null = FixAt(GeoPointF{0.1f, 0.1f}, 1);
    const std::vector<GPSFix> batch = {FixAt(At(0, 0), 11), null, FixAt(At(5, 0), 12),
                                       FixAt(At(10, 0), 13)};
    // The last fix becomes the current position and is returned without being stored. The null fix
    // carries speed 1, so its absence from the walk below shows that it was dropped.
    const MatchPosition current = h.BuildCurrentPosition(batch);
    EXPECT_EQ(current.fix.speed, 13);
    EXPECT_FALSE(current.HasCandidates());
    EXPECT_EQ(current.matched, 0);
    EXPECT_EQ(WalkSpeeds(h), (std::vector<std::int16_t>{12, 11}));
    MatchPosition out;
    EXPECT_FALSE(h.NewestMatched(out));

    EXPECT_EQ(h.BuildCurrentPosition({}).fix.speed, GPSFix().speed);
    EXPECT_EQ(h.Count(), 2);
}
