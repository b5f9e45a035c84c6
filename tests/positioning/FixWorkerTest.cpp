// The corrections of the newest fix of a live batch: the fix tests, both prediction
// algorithms, the wrap at the edges of the coordinate range, and dead reckoning.
#include "positioning/FixWorker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GPSFix Usable(float lon, float lat, std::int16_t speed = 36, std::int16_t course = 0) {
    GPSFix fix;
    fix.longitude = lon;
    fix.latitude = lat;
    fix.positionValid = GPSFix::kSatellitePosition;
    fix.status = 'A';
    fix.fixMode = 3;
    fix.speed = speed;
    fix.speedValid = 0;
    fix.course = course;
    fix.hdop = 1.2f;
    return fix;
}

} // namespace

TEST(FixWorkerTest, ValidAndUsableFixes) {
    struct Case {
        const char* name;
        void (*change)(GPSFix&);
        bool valid;
        bool usable;
    } cases[] = {
        {"a receiver fix", [](GPSFix&) {}, true, true},
        {"accuracy Y", [](GPSFix& f) { f.status = 'Y'; }, false, false},
        {"accuracy Z", [](GPSFix& f) { f.status = 'Z'; }, false, false},
        {"accuracy 0", [](GPSFix& f) { f.status = '0'; }, false, false},
        {"no speed", [](GPSFix& f) { f.speedValid = -1; }, false, false},
        {"velocity code 1", [](GPSFix& f) { f.fixMode = 1; }, true, false},
        {"HDOP exactly 0", [](GPSFix& f) { f.hdop = 0.0f; }, true, false},
        {"HDOP unknown", [](GPSFix& f) { f.hdop = -1.0f; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPSFix fix = Usable(13.4f, 52.5f);
        c.change(fix);
        EXPECT_EQ(FixWorker::IsValidFix(fix), c.valid);
        EXPECT_EQ(FixWorker::IsUsableFix(fix), c.usable);
    }
    EXPECT_FALSE(FixWorker::IsValidFix(GPSFix())); // the record's initial 'Y'
}

TEST(FixWorkerTest, SpeedAndCoursePredictionMovesTheFixAhead) {
    struct Case {
        std::int16_t speed;
        std::int16_t course;
        float lat;
        double north; // metres expected after 1.5 s
        double east;
    } cases[] = {
        {36, 0, 52.5f, 15.0, 0.0},   {36, 90, 52.5f, 0.0, 15.0}, {72, 180, 0.0f, -30.0, 0.0},
        {72, 270, 0.0f, 0.0, -30.0}, {0, 45, 52.5f, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h " << c.course << " deg");
        FixWorker worker;
        double lon = 9.0, lat = 9.0;
        worker.ComputeOffsets(Usable(13.4f, c.lat, c.speed, c.course), 1, 1.5f, lon, lat);
        // 31 m per arc second of latitude, and of longitude divided by cos(latitude).
        const double metresNorth = lat * 3600.0 * 31.0;
        const double metresEast = lon * 3600.0 * 31.0 * std::cos(c.lat * 0.017453292519943295);
        EXPECT_NEAR(metresNorth, c.north, 0.01);
        EXPECT_NEAR(metresEast, c.east, 0.01);
    }
    // A fix that is not usable gives no offsets.
    FixWorker worker;
    double lon = 9.0, lat = 9.0;
    GPSFix fix = Usable(13.4f, 52.5f);
    fix.hdop = 0.0f;
    worker.ComputeOffsets(fix, 1, 1.5f, lon, lat);
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(lat, 0.0);
}

TEST(FixWorkerTest, DifferencePredictionRestartsAfterANonUsableFix) {
    FixWorker worker;
    double lon = 9.0, lat = 9.0;
    const double d = 2.0;
    struct Step {
        float lon, lat;
        bool usable;
        double offsetLon, offsetLat;
    } steps[] = {
        {13.0f, 52.0f, true, 0.0, 0.0}, // no previous position yet
        {13.5f, 52.25f, true, (13.5 - 13.0) * d, (52.25 - 52.0) * d},
        {13.75f, 52.5f, false, 0.0, 0.0}, // reset
        {14.0f, 52.75f, true, 0.0, 0.0},  // no previous position after the reset
        {14.5f, 53.0f, true, (14.5 - 14.0) * d, (53.0 - 52.75) * d},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.lon << " " << s.lat);
        GPSFix fix = Usable(s.lon, s.lat);
        if (!s.usable) {
            fix.hdop = 0.0f;
        }
        worker.ComputeOffsets(fix, FixWorker::kDifferencePrediction, static_cast<float>(d), lon,
                              lat);
        EXPECT_DOUBLE_EQ(lon, s.offsetLon);
        EXPECT_DOUBLE_EQ(lat, s.offsetLat);
    }
}

TEST(FixWorkerTest, OffsetsPastTheEdgesComeBackIntoRange) {
    struct Case {
        float lon, lat;
        double dLon, dLat;
        float wantLon, wantLat;
    } cases[] = {
        {179.5f, 10.0f, 1.0, 0.0, -179.5f, 10.0f},   {-179.5f, 10.0f, -1.0, 0.0, 179.5f, 10.0f},
        {10.0f, 89.5f, 0.0, 1.5, -170.0f, 89.0f}, // over the pole: 91 north is 89 north
        {10.0f, -89.5f, 0.0, -1.5, -170.0f, -89.0f}, {-170.0f, 89.5f, 0.0, 1.5, 10.0f, 89.0f},
        {13.0f, 52.0f, 0.25, 0.5, 13.25f, 52.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon << " " << c.lat);
        GPSFix fix = Usable(c.lon, c.lat);
        FixWorker::ApplyOffsets(fix, c.dLon, c.dLat);
        EXPECT_NEAR(fix.longitude, c.wantLon, 1e-4);
        EXPECT_NEAR(fix.latitude, c.wantLat, 1e-4);
    }
}

TEST(FixWorkerTest, DeadReckoningGrowsForSmoothTimeBatchesThenStops) {
    FixWorker worker;
    GPSFix usable = Usable(13.4f, 52.5f, 36);
    worker.DeadReckon(usable, 7);
    EXPECT_EQ(usable.positionValid, GPSFix::kSatellitePosition);
    EXPECT_EQ(usable.extraValue, 0.0f);

    float travelled = 0.0f;
    for (int batch = 1; batch <= 10; ++batch) {
        SCOPED_TRACE(batch);
        GPSFix lost = Usable(13.4f, 52.5f, 0);
        lost.hdop = -1.0f;
        worker.DeadReckon(lost, 7);
        EXPECT_EQ(lost.positionValid, GPSFix::kDeadReckoned);
        if (batch <= 8) {
            travelled = travelled + 36.0f * 0.27777776f;
            EXPECT_EQ(lost.hdop, 1.0f);
        } else {
            EXPECT_EQ(lost.hdop, -1.0f);
        }
        EXPECT_FLOAT_EQ(lost.extraValue, travelled);
    }
    // A usable fix starts over.
    GPSFix again = Usable(13.4f, 52.5f, 50);
    worker.DeadReckon(again, 7);
    EXPECT_EQ(again.positionValid, GPSFix::kSatellitePosition);
    GPSFix lost = Usable(13.4f, 52.5f, 0);
    lost.fixMode = 1;
    worker.DeadReckon(lost, 7);
    EXPECT_FLOAT_EQ(lost.extraValue, 50.0f * 0.27777776f);
}
