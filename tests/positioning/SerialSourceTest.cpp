// The serial source over pseudo-terminals: fixes stamped with their first byte, the
// status sequence of an unplugged receiver and its recovery, missing sets, and format
// detection that wins, times out or is stopped.
#include "positioning/SerialSource.h"

#include "tests/positioning/GpsTestSupport.h"
#include "tests/positioning/SourceTestSupport.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";

const std::string kGga =
    NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kVtg = NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");

class SerialSourceTest : public ::testing::Test {
protected:
    // Port COM1 at 4800 baud with a time-out of one second; the "NMEA" type reads GGA
    // and VTG.
    GPSReceiverSettingsPtr Settings(bool autoDetect, bool infinite = true, int detectMs = 30000) {
        IniTextWriter ini;
        ini.Set(L"Serial Port", L"PortNum", 1)
            .Set(L"Serial Port", L"BaudRate", 4800)
            .Set(L"Serial Port", L"Timeout", 1)
            .Set(L"Parser", L"AutoDetectEnabled", autoDetect ? 1 : 0)
            .Set(L"Parser", L"AutoDetectInfinite", infinite ? 1 : 0)
            .Set(L"Parser", L"AutoDetectTimeout", detectMs)
            .Set(L"NMEA", L"Name", L"Any NMEA receiver")
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        ini.WriteTo(root, kIni);
        GPSReceiverSettingsPtr settings(new GPSReceiverSettings);
        settings->load(kIni);
        return settings;
    }

    // Waits (bounded) until the port has been opened: opening puts the terminal into raw
    // mode, which stays when the port closes again, so bytes sent from then on reach the
    // source unchanged.
    static bool WaitForOpenPort(const PseudoTerminal& terminal) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        for (;;) {
            const int fd =
                ::open(terminal.TerminalPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
            termios mode{};
            const bool raw = fd >= 0 && ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
            if (fd >= 0)
                ::close(fd);
            if (raw)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    TempDeviceRoot root;
    std::unique_ptr<PseudoTerminal> line = std::make_unique<PseudoTerminal>();
};

RUVATO_THREADED_SUITE(SerialSourceTest);

TEST_F(SerialSourceTest, AFixIsStampedWithTheArrivalOfItsFirstByte) {
    line->Attach(L"COM1:");
    GPSReceiverSettingsPtr settings = Settings(false);
    SerialSourcePtr source = CreateSerialSource(kIni);
    source->ApplySettings(settings);
    EXPECT_EQ(source->GetSnapshot().receiverName, L"Any NMEA receiver");
    SourceRecorder recorder(*source);
    // A complete set of 130 bytes at 4800 baud: 130 x 2.0833 ms, rounded up.
    std::string gga = kGga;
    std::string set;
    for (int pad = 0; set.size() != 130; ++pad) {
        ASSERT_LT(pad, 40);
        set = NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M," +
                                        std::string(static_cast<size_t>(pad), '4') + ",M,,") +
              kVtg;
    }
    {
        FrozenTicks ticks(100000);
        SourceThread reader(*source);
        ASSERT_TRUE(WaitForOpenPort(*line));
        ASSERT_TRUE(line->Send(set));
        ASSERT_TRUE(recorder.WaitForFixes(1));
    }
    const GPSFix fix = recorder.Fixes()[0];
    EXPECT_EQ(fix.tickCount, 100000u - 271u);
    EXPECT_NEAR(fix.latitude, 48.1173f, 1e-4f);
    EXPECT_EQ(fix.speed, 10);
    EXPECT_EQ(recorder.Statuses().front(), ReceiverStatus::kPortReopening);
    const SerialSource::Snapshot snapshot = source->GetSnapshot();
    EXPECT_EQ(snapshot.portNumber, 1);
    EXPECT_EQ(snapshot.baudRate, 4800);
    EXPECT_EQ(snapshot.timeout, 1);
}

TEST_F(SerialSourceTest, AnUnpluggedReceiverIsReopenedUntilItComesBack) {
    line->Attach(L"COM1:");
    GPSReceiverSettingsPtr settings = Settings(false);
    SerialSourcePtr source = CreateSerialSource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    ASSERT_TRUE(WaitForOpenPort(*line));
    ASSERT_TRUE(line->Send(kGga + kVtg));
    ASSERT_TRUE(recorder.WaitForFixes(1));
    const size_t before = recorder.Statuses().size();

    line.reset(); // unplugged: the table's device is gone
    ASSERT_TRUE(recorder.WaitFor([&](const auto&, const auto& statuses) {
        return std::count(statuses.begin() + static_cast<long>(before), statuses.end(),
                          ReceiverStatus::kPortReopening) >= 2;
    }));
    std::vector<ReceiverValue> statuses = recorder.Statuses();
    const ReceiverValue first = statuses[before];
    EXPECT_TRUE(first == ReceiverStatus::kPortReadFailed ||
                first == ReceiverStatus::kNothingArrived)
        << first;
    for (size_t i = before + 1; i < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], ReceiverStatus::kPortReopening) << i;

    line = std::make_unique<PseudoTerminal>(); // plugged in again
    line->Attach(L"COM1:");
    ASSERT_TRUE(WaitForOpenPort(*line));
    ASSERT_TRUE(line->Send(kGga + kVtg));
    ASSERT_TRUE(recorder.WaitForFixes(2));
}

TEST_F(SerialSourceTest, OnlyUnknownSentencesEndInAReopenedPort) {
    line->Attach(L"COM1:");
    GPSReceiverSettingsPtr settings = Settings(false);
    SerialSourcePtr source = CreateSerialSource(kIni);
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    ASSERT_TRUE(WaitForOpenPort(*line));
    const std::string unknown =
        NmeaSentenceWriter::Frame("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    // Keep the line busy with sentences that never make a set until the source gives
    // up on them (bounded by the recorder's wait).
    std::atomic<bool> done{false};
    std::thread talker([&] {
        while (!done) {
            if (!line->Send(unknown))
                break;
            std::this_thread::sleep_for(50ms);
        }
    });
    const bool reopened = recorder.WaitFor([](const auto&, const auto& statuses) {
        auto missing = std::find(statuses.begin(), statuses.end(), ReceiverStatus::kNoCompleteSet);
        return missing != statuses.end() && missing + 1 != statuses.end() &&
               *(missing + 1) == ReceiverStatus::kPortReadFailed;
    });
    done = true;
    talker.join();
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(recorder.Fixes().empty());
}

TEST_F(SerialSourceTest, DetectionFindsTheFormatBeforeFixesFlow) {
    line->Attach(L"COM1:");
    GPSReceiverSettingsPtr settings = Settings(true);
    SerialSourcePtr source = CreateSerialSource(L""); // no configured types: built-in ones
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    const std::string rmc = NmeaSentenceWriter::Frame(
        "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    ASSERT_TRUE(WaitForOpenPort(*line));
    std::atomic<bool> done{false};
    std::thread talker([&] {
        while (!done && line->Send(rmc + kGga))
            std::this_thread::sleep_for(20ms);
    });
    const bool detected = recorder.WaitForStatus(ReceiverStatus::kFormatDetected);
    const bool fixes = recorder.WaitForFixes(2);
    done = true;
    talker.join();
    ASSERT_TRUE(detected);
    ASSERT_TRUE(fixes);
    EXPECT_NE(source->Channel().Format()->FindTemplate(L"GPRMC"), nullptr);
    EXPECT_EQ(recorder.Fixes()[0].speed, static_cast<std::int16_t>(22 * 1.851998f));
}

TEST_F(SerialSourceTest, DetectionWithATimeOutEndsTheReader) {
    line->Attach(L"COM1:");
    GPSReceiverSettingsPtr settings = Settings(true, false, 1500);
    SerialSourcePtr source = CreateSerialSource(L"");
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    reader.WaitForEnd(); // a silent port: nothing wins
    const std::vector<ReceiverValue> statuses = recorder.Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), ReceiverStatus::kNoWinner);
    EXPECT_EQ(statuses.back(), ReceiverStatus::kDetectionTimedOut);
    EXPECT_TRUE(recorder.Fixes().empty());
}

TEST_F(SerialSourceTest, DetectionOnAPortThatDoesNotOpenIsStopped) {
    GPSReceiverSettingsPtr settings = Settings(true); // COM1 is not in the table
    SerialSourcePtr source = CreateSerialSource(L"");
    source->ApplySettings(settings);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    ASSERT_TRUE(recorder.WaitForStatus(ReceiverStatus::kPortOpenFailed));
    reader.Join();
    EXPECT_EQ(recorder.Statuses().back(), ReceiverStatus::kDetectionStopped);
}

} // namespace
