// gpsreplay run as a person runs it: on a log of a receiver, and on files that are no
// log at all.
#include "tests/positioning/InterruptedTool.h"
#include "tests/support/platform/ToolRun.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

#ifdef RUVATO_GPSREPLAY

using test_support::ToolRun;

ToolRun RunTool(const std::string& arguments) {
    return test_support::RunProgram(RUVATO_GPSREPLAY, arguments);
}

class GpsReplayToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/gpsreplay-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(GpsReplayToolTest, PrintsTheFixesOfALogAndStartsOverAtItsEnd) {
    std::string log = "noise before the first sentence\r\n";
    for (int second = 1; second <= 3; ++second) {
        const std::string s = std::to_string(second);
        log += NmeaSentenceWriter::Frame("GPGGA,12000" + s + ",5230.10" + s +
                                         ",N,01323.500,W,1,07,1.1,34.0,M,40.0,M,,");
        log += NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,01" + s + ".0,K");
    }
    const ToolRun run = RunTool(Write("drive.nmea", log) + " -rate 0 -fixes 4");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Detection takes the first two seconds; the third, then the log from its start.
    EXPECT_NE(run.output.find("fix 1  12:00:03 UTC  52.501717 N  13.391666 W  alt 34.0 m  "
                              "course 54  speed 13 km/h  sats 7  hdop 1.1"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("fix 2  12:00:01 UTC"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("fix 4  12:00:03 UTC"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("fix 5"), std::string::npos) << run.output;
}

// The HDOP is printed as the receiver sent it, with or without a satellite solution.
TEST_F(GpsReplayToolTest, PrintsTheHdopAsTheReceiverSentIt) {
    struct Case {
        const char* quality; // GGA fix quality: 0 no solution
        const char* hdop;
        const char* printed;
    } cases[] = {
        {"1", "0.87", "  hdop 0.87\n"},
        {"1", "1.0", "  hdop 1.0\n"},
        {"1", "12.5", "  hdop 12.5\n"},
        {"1", "0.9", "  hdop 0.9\n"},
        {"0", "2.35", "  no satellite solution (hdop 2.35)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hdop);
        std::string log;
        for (int second = 1; second <= 3; ++second) {
            log += NmeaSentenceWriter::Frame("GPGGA,12000" + std::to_string(second) +
                                             ",5230.100,N,01323.500,E," + c.quality + ",07," +
                                             c.hdop + ",34.0,M,40.0,M,,");
            log += NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.0,K");
        }
        const ToolRun run = RunTool(Write("hdop.nmea", log) + " -rate 0 -fixes 1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
    }
}

TEST_F(GpsReplayToolTest, ExplainsWhatIsWrongWithItsInput) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* text;
    } cases[] = {
        {(folder / "missing.nmea").string(), 1, "no such file"},
        {Write("junk.nmea", std::string(9000, 'x')), 1, "status 50: no known sentence format"},
        {Write("short.nmea", NmeaSentenceWriter::Frame("GPGSA,A,3")), 1, "status 15"},
        {Write("log.nmea", "$") + " -rate", 2, "usage: gpsreplay"},
        {Write("log2.nmea", "$") + " -nodetect", 1, "no input sentences"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.text), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// Without a configuration the tool keeps an empty one in a folder of its own, under $TMPDIR,
// and removes it when it is interrupted.
TEST_F(GpsReplayToolTest, AnInterruptedReplayLeavesNothingInTheTemporaryFolder) {
    std::string log;
    for (int second = 1; second <= 3; ++second) {
        const std::string s = std::to_string(second);
        log += NmeaSentenceWriter::Frame("GPGGA,12000" + s + ",5230.10" + s +
                                         ",N,01323.500,W,1,07,1.1,34.0,M,40.0,M,,");
        log += NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,01" + s + ".0,K");
    }
    const std::string drive = Write("drive.nmea", log);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::filesystem::path temp = folder / ("temp" + std::to_string(signal));
        std::filesystem::create_directory(temp);
        // Paced at four sentences a second, it replays until interrupted.
        const InterruptedRun run =
            InterruptTool({RUVATO_GPSREPLAY, drive, "-rate", "4"}, temp.string(), "fix 1", signal);
        EXPECT_TRUE(run.ready) << run.output;
        ASSERT_EQ(run.whileRunning.size(), 1u) << run.output;
        EXPECT_EQ(run.whileRunning[0].rfind("gpsreplay-", 0), 0u) << run.whileRunning[0];
        EXPECT_EQ(run.endSignal, signal) << run.output;
        EXPECT_TRUE(run.after.empty()) << run.after.front();
    }
}

#else

TEST(GpsReplayToolTest, NeedsTheProgramsBuild) {
    GTEST_SKIP() << "gpsreplay is not built in this configuration";
}

#endif

} // namespace
