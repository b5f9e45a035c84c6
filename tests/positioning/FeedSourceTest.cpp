// The sentence-feed source: pushed sentences become fixes; silence gives status 8 and an
// empty fix after every time-out window.
#include "positioning/FeedSource.h"

#include "tests/positioning/SourceTestSupport.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

const std::wstring kGga = Wide(
    NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
const std::wstring kVtg = Wide(NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));

class FeedSourceTest : public ::testing::Test {
protected:
    void Write(int timeout) {
        IniTextWriter ini;
        ini.Set(L"Default GPS", L"GPS", L"FEED")
            .Set(L"Default GPS", L"NmeaTimeOut", timeout)
            .Set(L"FEED", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"FEED", L"Input2", L"GPVTG,course,,,,,,speed,")
            .Set(L"GGAONLY", L"Input1", L"GPGGA,utctime,latitude,ns,longitude,ew")
            .Set(L"GGAONLY", L"NmeaTimeOut", 60000);
        ini.WriteTo(root, kIni);
    }
    TempDeviceRoot root;
};

RUVATO_THREADED_SUITE(FeedSourceTest);

TEST_F(FeedSourceTest, PushedSentencesBecomeOneFixPerSet) {
    Write(60000);
    FeedSourcePtr source = CreateFeedSource(kIni);
    SourceRecorder recorder(*source);
    source->OpenRawLog(L"\\GPS\\feed.log");
    SourceThread reader(*source);
    source->PushText(kGga);
    // The first push is taken before the second comes: both reach the parser.
    ASSERT_TRUE(
        PollUntil([&] { return root.ReadHostFile(L"\\GPS\\feed.log").size() == kGga.size(); }));
    EXPECT_TRUE(recorder.Fixes().empty());
    source->PushText(kVtg);
    ASSERT_TRUE(recorder.WaitForFixes(1));
    const GPSFix fix = recorder.Fixes()[0];
    EXPECT_NEAR(fix.latitude, 48.1173f, 1e-4f);
    EXPECT_EQ(fix.speed, 10);
    EXPECT_TRUE(recorder.Statuses().empty());
    // The raw log holds the pushed text as the bytes a receiver would have sent.
    const std::string log = root.ReadHostFile(L"\\GPS\\feed.log");
    EXPECT_EQ(std::wstring(log.begin(), log.end()), kGga + kVtg);
}

TEST_F(FeedSourceTest, SilenceGivesStatusEightAndAnEmptyFixEveryWindow) {
    Write(100);
    FeedSourcePtr source = CreateFeedSource(kIni);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    ASSERT_TRUE(recorder.WaitForFixes(2));
    reader.Join();
    const std::vector<GPSFix> fixes = recorder.Fixes();
    const std::vector<ReceiverValue> statuses = recorder.Statuses();
    ASSERT_GE(statuses.size(), 2u);
    for (ReceiverValue status : statuses)
        EXPECT_EQ(status, ReceiverStatus::kNothingArrived);
    for (const GPSFix& fix : fixes) {
        EXPECT_EQ(fix.hdop, GPSFix::kHdopNoData);
        EXPECT_EQ(fix.positionValid, GPSFix::kNoPosition);
    }
}

TEST_F(FeedSourceTest, APausedFeedParsesNothing) {
    Write(60000);
    FeedSourcePtr source = CreateFeedSource(kIni);
    SourceRecorder recorder(*source);
    source->SetPaused(1);
    source->OpenRawLog(L"\\GPS\\feed.log");
    SourceThread reader(*source);
    for (const std::wstring& text : {kGga, kVtg}) {
        const size_t before = root.ReadHostFile(L"\\GPS\\feed.log").size();
        source->PushText(text);
        ASSERT_TRUE(PollUntil(
            [&] { return root.ReadHostFile(L"\\GPS\\feed.log").size() == before + text.size(); }));
    }
    EXPECT_TRUE(recorder.Fixes().empty());
}

TEST_F(FeedSourceTest, ReconfigureLoadsAnotherType) {
    Write(60000);
    FeedSourcePtr source = CreateFeedSource(kIni);
    EXPECT_EQ(source->InputCount(), 2);
    EXPECT_EQ(source->Reconfigure(nullptr, L"GGAONLY"), 1);
    EXPECT_EQ(source->InputCount(), 1);
    SourceRecorder recorder(*source);
    SourceThread reader(*source);
    source->PushText(kGga);
    ASSERT_TRUE(recorder.WaitForFixes(1));
    EXPECT_NEAR(recorder.Fixes()[0].longitude, 11.516667f, 1e-4f);
}

} // namespace
