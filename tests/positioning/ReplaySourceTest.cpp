// The replay source on logs of several receivers: detection of the sentence set, fixes
// in order, looping at the end, failures of files, pausing, and the device's receiver.
#include "positioning/ReplaySource.h"

#include "tests/positioning/GpsTestSupport.h"
#include "tests/positioning/SourceTestSupport.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
constexpr wchar_t kLog[] = L"\\GPS\\drive.nmea";

// One second of a receiver that sends GGA, GSA, GSV and VTG (speed in km/h and knots).
std::vector<std::string> GgaVtgSecond(int second, bool badGga = false) {
    const std::string time = "1200" + std::string(second < 10 ? "0" : "") + std::to_string(second);
    const std::string gga = "GPGGA," + time + ",5230." + std::to_string(100 + second) +
                            ",N,01323.500,E,1,07,1.1,34.0,M,40.0,M,,";
    std::vector<std::string> out;
    out.push_back(badGga ? NmeaSentenceWriter::FrameWithBadChecksum(gga)
                         : NmeaSentenceWriter::Frame(gga));
    out.push_back(NmeaSentenceWriter::Frame("GPGSA,A,3,04,05,09,12,24,,,,,,,,2.5,1.1,2.1"));
    out.push_back(NmeaSentenceWriter::Frame(
        "GPGSV,2,1,07,04,40,083,46,05,17,308,41,09,07,344,39,12,77,103,45"));
    out.push_back(NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    return out;
}

// One second of a receiver that sends RMC (speed in knots), then GGA.
std::vector<std::string> RmcGgaSecond(int second) {
    const std::string time = "0800" + std::string(second < 10 ? "0" : "") + std::to_string(second);
    return {NmeaSentenceWriter::Frame("GPRMC," + time + ",A,4807.0" + std::to_string(10 + second) +
                                      ",N,01131.000,E,022.4,084.4,230394,003.1,W"),
            NmeaSentenceWriter::Frame("GPGGA," + time +
                                      ",4807.038,N,01131.000,E,1,09,0.8,"
                                      "500.0,M,46.9,M,,"),
            NmeaSentenceWriter::Frame("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1")};
}

std::string Join(const std::vector<std::vector<std::string>>& seconds) {
    std::string out;
    for (const auto& second : seconds)
        for (const auto& sentence : second)
            out += sentence;
    return out;
}

class ReplaySourceTest : public ::testing::Test {
protected:
    // Settings with auto-detection on or off; no receiver types listed, so detection uses
    // the built-in candidates and the "NMEA" type of the file has the given inputs.
    GPSReceiverSettingsPtr Settings(bool autoDetect) {
        IniTextWriter ini;
        ini.Set(L"Parser", L"AutoDetectEnabled", autoDetect ? 1 : 0)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        ini.WriteTo(root, kIni);
        GPSReceiverSettingsPtr settings(new GPSReceiverSettings);
        settings->load(kIni);
        return settings;
    }

    TempDeviceRoot root;
};

RUVATO_THREADED_SUITE(ReplaySourceTest);

TEST_F(ReplaySourceTest, LogsOfDifferentReceiversAreDetectedAndReplayed) {
    std::string leadingGarbage = "\x01\x02\xff garbage $GPGGA,trunc";
    leadingGarbage += "\r\n";
    struct Case {
        const char* receiver;
        std::string log;
        int inputs;
        const wchar_t* firstSentence;
        std::int16_t speed;
        std::vector<int> seconds; // of the fixes from the start of the log
    } cases[] = {
        {"GGA GSA GSV VTG, leading garbage, a bad checksum",
         leadingGarbage + Join({GgaVtgSecond(1), GgaVtgSecond(2), GgaVtgSecond(3, true),
                                GgaVtgSecond(4), GgaVtgSecond(5)}),
         2,
         L"GPGGA",
         10,
         {1, 2, 4, 5}},
        {"RMC GGA GSA",
         Join({RmcGgaSecond(1), RmcGgaSecond(2), RmcGgaSecond(3), RmcGgaSecond(4)}),
         2,
         L"GPRMC",
         static_cast<std::int16_t>(22 * 1.851998f),
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        root.WriteHostFile(kLog, c.log);
        GPSReceiverSettingsPtr settings = Settings(true);
        ReplaySourcePtr source = CreateReplaySource(kIni);
        source->ApplySettings(settings);
        SourceRecorder recorder(*source);
        source->OpenFile(kLog);
        ASSERT_EQ(source->Channel().InputCount(), c.inputs);
        const SentenceTemplate* first = source->Channel().Format()->FindTemplate(c.firstSentence);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->inputIndex, 1);
        EXPECT_FLOAT_EQ(source->GetRate(), 2.0f); // a detected format: one set a second
        source->SetRate(0.0f);
        {
            SourceThread reader(*source);
            // Replay goes on where detection stopped, then starts over: twice the log.
            ASSERT_TRUE(recorder.WaitForFixes(2 * c.seconds.size() + 1));
        }
        std::vector<GPSFix> fixes = recorder.Fixes();
        std::vector<int> seen;
        for (const GPSFix& fix : fixes)
            seen.push_back(static_cast<int>(fix.utcTime % 60));
        auto pass = std::search(seen.begin() + 1, seen.end(), c.seconds.begin(), c.seconds.end());
        EXPECT_NE(pass, seen.end()) << testing::PrintToString(seen);
        for (const GPSFix& fix : fixes) {
            EXPECT_EQ(fix.positionValid, GPSFix::kSatellitePosition);
            EXPECT_EQ(fix.speed, c.speed);
            EXPECT_GT(fix.latitude, 40.0f);
            EXPECT_GT(fix.longitude, 11.0f);
        }
    }
}

TEST_F(ReplaySourceTest, WithoutDetectionTheConfiguredTypeReadsTheLog) {
    root.WriteHostFile(kLog, Join({GgaVtgSecond(1), GgaVtgSecond(2)}));
    GPSReceiverSettingsPtr settings = Settings(false); // writes the file the source reads
    ReplaySourcePtr source = CreateReplaySource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    source->OpenFile(kLog);
    source->SetRate(0.0f);
    SourceThread reader(*source);
    ASSERT_TRUE(recorder.WaitForFixes(5));
    const std::vector<GPSFix> fixes = recorder.Fixes();
    // From the start, and again after the end: seconds 1, 2, 1, 2, 1.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(fixes[i].utcTime % 60, i % 2 == 0 ? 1u : 2u) << i;
    EXPECT_NEAR(fixes[0].latitude, 52.0 + 30.101 / 60.0, 1e-4);
    EXPECT_EQ(fixes[0].status, u'Y'); // replayed fixes keep the fields beyond the basic ones
    EXPECT_TRUE(recorder.Statuses().empty());
}

TEST_F(ReplaySourceTest, AMissingFileIsReportedAndTheReaderWaitsForTheNext) {
    GPSReceiverSettingsPtr settings = Settings(false); // writes the file the source reads
    ReplaySourcePtr source = CreateReplaySource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    source->OpenFile(L"\\GPS\\missing.nmea");
    EXPECT_EQ(recorder.Statuses(), std::vector<ReceiverValue>{ReceiverStatus::kReplayFileFailed});
    EXPECT_EQ(source->Tell(), -1);
    root.WriteHostFile(kLog, Join({GgaVtgSecond(7)}));
    source->OpenFile(kLog);
    source->SetRate(0.0f);
    ASSERT_TRUE(recorder.WaitForFixes(1));
    EXPECT_EQ(recorder.Fixes()[0].utcTime % 60, 7u);
}

TEST_F(ReplaySourceTest, AFileWithoutSentenceSetsIsClosedAfterDetectionGivesUp) {
    std::string junk;
    while (junk.size() < 8000)
        junk += NmeaSentenceWriter::Frame("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") +
                "$GPGGA,no checksum\r\n";
    junk += Join({GgaVtgSecond(1), GgaVtgSecond(2), GgaVtgSecond(3)}); // beyond the limit
    root.WriteHostFile(kLog, junk);
    GPSReceiverSettingsPtr settings = Settings(true); // writes the file the source reads
    ReplaySourcePtr source = CreateReplaySource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    source->OpenFile(kLog);
    EXPECT_EQ(recorder.Statuses(), std::vector<ReceiverValue>{ReceiverStatus::kNoWinner});
    EXPECT_EQ(source->Tell(), -1); // closed

    // A file too short for two sets ends detection at its end.
    root.WriteHostFile(kLog, Join({GgaVtgSecond(1)}));
    source->OpenFile(kLog);
    EXPECT_EQ(recorder.Statuses(), (std::vector<ReceiverValue>{ReceiverStatus::kNoWinner,
                                                               ReceiverStatus::kReplayFileFailed}));
}

TEST_F(ReplaySourceTest, APausedReplayReadsAndLogsButPublishesNothing) {
    const std::string log = Join({GgaVtgSecond(1), GgaVtgSecond(2)});
    root.WriteHostFile(kLog, log);
    GPSReceiverSettingsPtr settings = Settings(false); // writes the file the source reads
    ReplaySourcePtr source = CreateReplaySource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    source->SetPaused(1);
    source->OpenRawLog(L"\\GPS\\raw.nmea");
    source->OpenFile(kLog);
    source->SetRate(0.0f);
    {
        SourceThread reader(*source);
        // Until the whole file went through the raw log once.
        PollUntil([&] { return root.ReadHostFile(L"\\GPS\\raw.nmea").size() >= log.size(); });
    }
    EXPECT_GE(root.ReadHostFile(L"\\GPS\\raw.nmea").size(), log.size());
    EXPECT_EQ(root.ReadHostFile(L"\\GPS\\raw.nmea").substr(0, log.size()), log);
    EXPECT_TRUE(recorder.Fixes().empty());
    source->CloseRawLog();
}

TEST_F(ReplaySourceTest, SeekAndTellMoveInTheFile) {
    root.WriteHostFile(kLog, Join({GgaVtgSecond(1)}));
    GPSReceiverSettingsPtr settings = Settings(false); // writes the file the source reads
    ReplaySourcePtr source = CreateReplaySource(kIni);
    source->ApplySettings(settings);
    source->OpenFile(kLog);
    EXPECT_EQ(source->Tell(), 0);
    source->Seek(10);
    EXPECT_EQ(source->Tell(), 10);
}

// A device receiver that hands out a script of bytes in reads of at most the asked
// count, then reports it is not open.
class ScriptedDevice : public ReceiverDevice {
public:
    explicit ScriptedDevice(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int32_t readGPS(void* buffer, std::int32_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (position_ >= bytes_.size())
            return -1;
        const size_t n = std::min<size_t>(static_cast<size_t>(count), bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<std::int32_t>(n);
    }
    bool poll() override { return false; }

private:
    std::mutex mutex_;
    std::string bytes_;
    size_t position_ = 0;
};

TEST_F(ReplaySourceTest, TheDeviceReceiverIsReadUnpacedAfterDetection) {
    auto device = std::make_shared<ScriptedDevice>(
        Join({RmcGgaSecond(1), RmcGgaSecond(2), RmcGgaSecond(3), RmcGgaSecond(4)}));
    struct ProviderGuard {
        ~ProviderGuard() { ReceiverDevice::SetProvider({}); }
    } provider;
    ReceiverDevice::SetProvider([device] { return device; });
    {
        GPSReceiverSettingsPtr settings = Settings(true);
        ReplaySourcePtr source = CreateReplaySource(kIni);
        source->ApplySettings(settings);
        SourceRecorder recorder(*source);
        source->UseDevice();
        EXPECT_FLOAT_EQ(source->GetRate(), 0.0f);
        SourceThread reader(*source);
        // Detection takes the first two seconds; then seconds 3 and 4, then the device
        // fails: its status and an empty fix.
        ASSERT_TRUE(recorder.WaitForStatus(ReceiverStatus::kDeviceReadFailed));
        ASSERT_TRUE(recorder.WaitForFixes(3));
        const std::vector<GPSFix> fixes = recorder.Fixes();
        EXPECT_EQ(fixes[0].utcTime % 60, 3u);
        EXPECT_EQ(fixes[1].utcTime % 60, 4u);
        EXPECT_EQ(fixes[2].hdop, GPSFix::kHdopNoData);
        const std::vector<ReceiverValue> statuses = recorder.Statuses();
        EXPECT_EQ(statuses.front(), ReceiverStatus::kFormatDetected);
    }
}

} // namespace
