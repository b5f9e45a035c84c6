// The GPS track file of a route: resampling into steps of about one second, the GGA and
// VTG sentences with their fixed fields, the time field's roll-overs, points on the
// equator and the failures that give up the simulation.
#include "positioning/GpsTrackWriter.h"

#include "positioning/SentenceFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kTrack[] = L"\\SimTemp.gps";

class ListedRoute : public TrackRoute {
public:
    explicit ListedRoute(std::vector<TrackElement> elements, bool valid = true)
        : elements_(std::move(elements)), valid_(valid) {}
    bool Elements(std::vector<TrackElement>& elements) const override {
        elements = elements_;
        return valid_;
    }

private:
    std::vector<TrackElement> elements_;
    bool valid_;
};

std::shared_ptr<const TrackRoute> Route(std::vector<TrackElement> elements, bool valid = true) {
    return std::make_shared<ListedRoute>(std::move(elements), valid);
}

// A route standing on one point, with an element of the given length.
std::shared_ptr<const TrackRoute> PointRoute(float lon, float lat, std::int32_t length) {
    return Route({TrackElement{{{lon, lat}, {lon, lat}}, length}});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class GpsTrackWriterTest : public ::testing::Test {
protected:
    TempDeviceRoot root;
};

TEST_F(GpsTrackWriterTest, AShortRouteBecomesOneSentencePairPerSecond) {
    // 25 m and 100 m elements northwards: steps of 12 m (25 m in 2 s) and 10 m. The
    // repeated points are written once; the 7.5 m left of the first segment's 55.5 m
    // are carried into the second, which gives five steps instead of four.
    GpsTrackWriter writer(
        kTrack, {Route({TrackElement{{{11.0f, 48.0f}, {11.0f, 48.0f}, {11.0f, 48.0005f}}, 25},
                        TrackElement{{{11.0f, 48.0005f}, {11.0f, 48.001f}}, 100}})});
    ASSERT_EQ(writer.Write(), 0);
    EXPECT_EQ(root.ReadHostFile(kTrack),
              "$GPGGA,000001,4800.007812,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*4F\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000002,4800.015137,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*41\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000003,4800.022461,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*42\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000004,4800.029785,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*47\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000005,4800.036133,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*43\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000006,4800.041992,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*43\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000007,4800.047852,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*49\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000008,4800.053711,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*4B\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000009,4800.060059,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*41\r\n"
              "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49\r\n"
              "$GPGGA,000010,4800.060059,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*49\r\n"
              "$GPVTG,000.0,T,000.0,M,0019.5,N,0036.0,K*46\r\n");
}

TEST_F(GpsTrackWriterTest, TheReplayReaderTakesEveryPointOfTheTrack) {
    GpsTrackWriter writer(kTrack, {Route({TrackElement{{{11.0f, 48.0f}, {11.0f, 48.0005f}}, 25},
                                          TrackElement{{{11.0f, 48.001f}}, 100}})});
    ASSERT_EQ(writer.Write(), 0);
    SentenceFormat format;
    format.LoadFromTable({{L"StartDelimiter", L"$"},
                          {L"EndDelimiter", L"^0D^0A"},
                          {L"ChecksumDelimiter", L"*"},
                          {L"FieldDelimiter", L","},
                          {L"Input1GGA", L"GPGGA,utctime,latitude,ns,longitude,ew,quality,"
                                         L"satellites,hdop,altitude,,,,,"},
                          {L"Input2GGA", L"GPVTG,course,,,,,,speed,"}},
                         {L"GGA", L"GGA"});
    int sets = 0;
    float first = 0.0f;
    for (const std::string& line : Lines(root.ReadHostFile(kTrack))) {
        const std::string framed = line + "\n";
        format.Feed(framed.data(), framed.size());
        if (!format.HasCompleteSet())
            continue;
        if (sets++ == 0) {
            ASSERT_TRUE(format.GetCoordinate(L"latitude", first));
        }
        format.ResetCounters();
    }
    EXPECT_EQ(sets, 10);
    // 4800.007812 as written: the first step of 12 m north of 48 degrees.
    EXPECT_NEAR(first, 48.00013f, 1e-6f);
}

TEST_F(GpsTrackWriterTest, TheCourseFollowsTheRoute) {
    // Southwards, 5 m steps over about 111 m.
    GpsTrackWriter writer(kTrack, {Route({TrackElement{{{11.0f, 48.001f}, {11.0f, 48.0f}}, 5}})});
    ASSERT_EQ(writer.Write(), 0);
    const std::vector<std::string> lines = Lines(root.ReadHostFile(kTrack));
    ASSERT_EQ(lines.size(), 2u * 23u);
    for (std::size_t i = 1; i < lines.size(); i += 2)
        EXPECT_EQ(lines[i], "$GPVTG,180.0,T,180.0,M,0009.7,N,0018.0,K*49\r") << i;
}

TEST_F(GpsTrackWriterTest, SpeedComesFromTheElementLengthInWholeSteps) {
    struct Case {
        std::int32_t length;
        const char* vtg;
    } cases[] = {
        {25, "$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*49"}, // 2 s: 12 m/s
        {100, "$GPVTG,000.0,T,000.0,M,0019.5,N,0036.0,K*46"},
        {1000, "$GPVTG,000.0,T,000.0,M,0019.5,N,0036.0,K*46"},
        {19, "$GPVTG,000.0,T,000.0,M,0037.0,N,0068.4,K*40"}, // 1 s
        {5, "$GPVTG,000.0,T,000.0,M,0009.7,N,0018.0,K*49"},
        {0, "$GPVTG,000.0,T,000.0,M,0000.0,N,0000.0,K*4E"},
    };
    for (const Case& c : cases) {
        // A route whose points all coincide gives one sentence pair.
        GpsTrackWriter writer(kTrack, {PointRoute(11.0f, 48.5f, c.length)});
        ASSERT_EQ(writer.Write(), 0) << c.length;
        const std::vector<std::string> lines = Lines(root.ReadHostFile(kTrack));
        ASSERT_EQ(lines.size(), 2u) << c.length;
        EXPECT_EQ(lines[1], std::string(c.vtg) + "\r") << c.length;
    }
}

TEST_F(GpsTrackWriterTest, PointsOnTheEquatorOrMeridianTakeThePreviousValue) {
    GpsTrackWriter writer(kTrack, {PointRoute(11.0f, 48.5f, 0), PointRoute(12.0f, 0.0f, 0),
                                   PointRoute(13.0f, 0.0f, 0), PointRoute(-8.5f, -41.25f, 0),
                                   PointRoute(0.0f, 10.0f, 0)});
    ASSERT_EQ(writer.Write(), 0);
    const std::vector<std::string> lines = Lines(root.ReadHostFile(kTrack));
    ASSERT_EQ(lines.size(), 10u);
    const char* gga[] = {
        "$GPGGA,000001,4830.000000,N,01100.0000,E,1,08,1.1,203.9,M,48.0,M,,*40\r",
        // The previous latitude; after it the previous one is 0.
        "$GPGGA,000002,4830.000000,N,01200.0000,E,1,08,1.1,203.9,M,48.0,M,,*40\r",
        "$GPGGA,000003,0.000000,N,01300.0000,E,1,08,1.1,203.9,M,48.0,M,,*7F\r",
        "$GPGGA,000004,4115.000000,S,00830.0000,W,1,08,1.1,203.9,M,48.0,M,,*4F\r",
        // The previous longitude, with its hemisphere.
        "$GPGGA,000005,1000.000000,N,00830.0000,W,1,08,1.1,203.9,M,48.0,M,,*53\r",
    };
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lines[2 * i], gga[i]) << i;
}

TEST(GpsTrackWriterClockTest, CountsEverySecondOfTheDayAndWrapsAtMidnight) {
    std::int32_t clock = 0;
    std::int32_t secondLimit = 59;
    std::int32_t minuteLimit = 5959;
    for (std::int32_t second = 1; second <= 2 * 86400; ++second) {
        GpsTrackWriter::AdvanceClock(clock, secondLimit, minuteLimit);
        const std::int32_t s = second % 86400;
        const std::int32_t expected = (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60;
        ASSERT_EQ(clock, expected) << second;
    }
}

TEST(GpsTrackWriterChecksumTest, IsTheXorBetweenDollarAndStarWithoutLeadingZeros) {
    EXPECT_EQ(GpsTrackWriter::Checksum("$GPVTG,000.0,T,000.0,M,0023.3,N,0043.2,K*"), "49");
    EXPECT_EQ(GpsTrackWriter::Checksum("$AB*"), "3");
    EXPECT_EQ(GpsTrackWriter::Checksum("$AA*"), "0");
}

TEST_F(GpsTrackWriterTest, FailuresGiveUpWithoutAFile) {
    struct Case {
        const char* what;
        std::wstring path;
        GpsTrackWriter::Routes routes;
    };
    const Case cases[] = {
        {"no routes", kTrack, {}},
        {"a route without geometry", kTrack, {PointRoute(11.0f, 48.0f, 10), Route({})}},
        {"a cursor that turned invalid",
         kTrack,
         {Route({TrackElement{{{11.0f, 48.0f}}, 10}}, false)}},
        {"elements without points", kTrack, {Route({TrackElement{{}, 10}})}},
        {"an empty path", L"", {PointRoute(11.0f, 48.0f, 10)}},
        {"a missing folder", L"\\Missing\\SimTemp.gps", {PointRoute(11.0f, 48.0f, 10)}},
        {"a null route", kTrack, {nullptr}},
    };
    for (const Case& c : cases) {
        GpsTrackWriter writer(c.path, c.routes);
        EXPECT_EQ(writer.Write(), 1) << c.what;
        EXPECT_FALSE(root.HostFileExists(kTrack)) << c.what;
    }
}

} // namespace
