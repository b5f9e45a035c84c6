// The GPS receiver object end to end: the input modes and their sources, positions and
// matches fired by the fix worker, live corrections against replayed fixes, and the
// results of operations that the current mode does not serve.
#include "positioning/GpsReceiver.h"

#include "positioning/FeedSource.h"
#include "positioning/OperationSection.h"
#include "positioning/ReceiverDevice.h"
#include "positioning/SerialPortSection.h"
#include "tests/positioning/MatcherTestSupport.h"
#include "tests/positioning/SourceTestSupport.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
constexpr wchar_t kLog[] = L"\\GPS\\drive.nmea";

// Records what the receiver fires, with bounded waits.
class ReceiverRecorder {
public:
    explicit ReceiverRecorder(GpsReceiver& receiver) : receiver_(receiver) {
        receiver_.positionEvent.connect(this, &ReceiverRecorder::OnPosition);
        receiver_.matchEvent.connect(this, &ReceiverRecorder::OnMatch);
        receiver_.statusEvent.connect(this, &ReceiverRecorder::OnStatus);
    }
    ~ReceiverRecorder() {
        receiver_.positionEvent.disconnect(this);
        receiver_.matchEvent.disconnect(this);
        receiver_.statusEvent.disconnect(this);
    }
    ReceiverRecorder(const ReceiverRecorder&) = delete;
    ReceiverRecorder& operator=(const ReceiverRecorder&) = delete;

    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        positions_.push_back(*p);
        changed_.notify_all();
    }
    void OnMatch(const MatchedData* m) {
        std::lock_guard<std::mutex> lock(mutex_);
        candidateCounts_.push_back(m->candidates.size());
        changed_.notify_all();
    }
    void OnStatus(ReceiverValue status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
        changed_.notify_all();
    }
    std::vector<ReceiverValue> Statuses() {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    bool WaitForPositions(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(
            lock, 30s, [&] { return positions_.size() >= n && candidateCounts_.size() >= n; });
    }
    std::vector<GPSPosition> Positions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return positions_;
    }
    std::vector<size_t> CandidateCounts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return candidateCounts_;
    }

private:
    GpsReceiver& receiver_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<GPSPosition> positions_;
    std::vector<size_t> candidateCounts_;
    std::vector<ReceiverValue> statuses_;
};

// One east-west road of about 200 m.
const char* const kRoad = "a---------b\n";

class GpsReceiverTest : public ::testing::Test {
protected:
    GpsReceiverTest() : net(ParseTextNetwork(kRoad, Options())), roads(net) {}

    static TextNetworkOptions Options() {
        TextNetworkOptions o;
        o.step = 0.0003f;
        o.originLon = matchertest::kBase.x;
        o.originLat = matchertest::kBase.y;
        return o;
    }

    void WriteSettings(int portNum = 1, int prediction = 0, int operationTimeOut = 1) {
        IniTextWriter ini;
        ini.Set(L"Operation", L"OperationTimeOut", operationTimeOut)
            .Set(L"Operation", L"AttemptsNum", 3)
            .Set(L"Serial Port", L"PortNum", portNum)
            .Set(L"Serial Port", L"BaudRate", 4800)
            .Set(L"Serial Port", L"Timeout", 1)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            .Set(L"Operation", L"PredictionActive", prediction)
            .Set(L"Operation", L"PredictionDelay", L"1.0")
            .Set(L"Operation", L"Algo", 1)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        ini.WriteTo(root, kIni);
    }

    // Ten fixes a second apart driving east along the road at 36 km/h, 3 m north of it.
    std::vector<DriveFix> Drive() const {
        const GeoPointF a = roads.At(net, 'a');
        std::vector<DriveFix> fixes;
        for (int i = 0; i < 10; ++i) {
            const GeoPointF p = matchertest::At(20 + 10 * i, 3, a);
            fixes.push_back(DriveFix{p.x, p.y, 36.0, 90.0, 43200u + static_cast<unsigned>(i)});
        }
        return fixes;
    }
    std::int32_t RoadId() const {
        return static_cast<std::int32_t>(net.RoadBetween('a', 'b').linkId);
    }

    TempDeviceRoot root;
    TextNetwork net;
    TextRoadObjects roads;
};

// The device's receiver as a script of bytes, then silence.
class ScriptedDevice : public ReceiverDevice {
public:
    explicit ScriptedDevice(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int32_t readGPS(void* buffer, std::int32_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (position_ >= bytes_.size())
            return 0;
        const size_t n = std::min<size_t>(static_cast<size_t>(count), bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<std::int32_t>(n);
    }
    bool poll() override { return true; }

private:
    std::mutex mutex_;
    std::string bytes_;
    size_t position_ = 0;
};

struct ProviderGuard {
    ~ProviderGuard() { ReceiverDevice::SetProvider({}); }
};

} // namespace

RUVATO_THREADED_SUITE(GpsReceiverTest);

TEST_F(GpsReceiverTest, AReplayedDriveIsMatchedOntoTheRoadAndPassedOnUncorrected) {
    WriteSettings(1, 1); // prediction on: it must not touch replayed fixes
    root.WriteHostFile(kLog, NmeaDriveWriter::Drive(Drive()));
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    ASSERT_TRUE(receiver);
    EXPECT_EQ(receiver->setMatchLogFile(L"\\GPS\\match.log"), 0);
    ReceiverRecorder recorder(*receiver);
    EXPECT_EQ(receiver->setMode(2), GpsReceiver::kSuccess);
    EXPECT_EQ(receiver->getMode(), 2);
    EXPECT_TRUE(receiver->HasReplaySource());
    EXPECT_FALSE(receiver->HasSerialSource());
    EXPECT_TRUE(receiver->WorkerRunning());
    EXPECT_EQ(receiver->openReplayFile(kLog), GpsReceiver::kSuccess);
    EXPECT_EQ(receiver->setReplayRate(0.0f), GpsReceiver::kSuccess);
    ASSERT_TRUE(recorder.WaitForPositions(8));
    EXPECT_EQ(receiver->stop(), 0);
    EXPECT_FALSE(receiver->WorkerRunning());
    EXPECT_FALSE(receiver->HasReplaySource());
    EXPECT_FALSE(receiver->HasSerialSource());

    const std::vector<DriveFix> drive = Drive();
    const std::vector<GPSPosition> positions = recorder.Positions();
    size_t snapped = 0;
    for (const GPSPosition& p : positions) {
        if (p.fix.hdop <= 0.0f) {
            continue; // an empty fix of a stopping source
        }
        EXPECT_EQ(p.fix.positionValid, GPSFix::kSatellitePosition);
        bool fromDrive = false;
        for (const DriveFix& f : drive) {
            // Within the float precision of the sentence reader (about 0.5 m); the
            // prediction would have moved the fix 10 m.
            fromDrive = fromDrive || (std::fabs(p.fix.longitude - f.lon) < 1e-5 &&
                                      std::fabs(p.fix.latitude - f.lat) < 1e-5);
        }
        EXPECT_TRUE(fromDrive) << p.fix.longitude - drive[0].lon << " "
                               << p.fix.latitude - drive[0].lat;
        if (p.matchFlag == 1 && p.elementId == RoadId()) {
            ++snapped;
            EXPECT_NEAR(p.matchedA.y, roads.At(net, 'a').y, 1e-6);
        }
    }
    EXPECT_GE(snapped, 7u);
    for (size_t count : recorder.CandidateCounts()) {
        EXPECT_LE(count, 1u); // one road, at most one candidate
    }
    // The log was opened, but replayed fixes write no lines into it.
    EXPECT_TRUE(root.HostFileExists(L"\\GPS\\match.log"));
    EXPECT_EQ(root.ReadHostFile(L"\\GPS\\match.log"), "");
    GPSPosition last;
    receiver->getPosition(last);
    EXPECT_EQ(last.elementId, RoadId());
}

TEST_F(GpsReceiverTest, PushedSentencesAreLiveFixesThatThePredictionMovesAhead) {
    WriteSettings(1, 1);
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    EXPECT_EQ(receiver->setMatchLogFile(L"\\GPS\\match.log"), 0);
    ReceiverRecorder recorder(*receiver);
    // Nothing can be paused in mode 3: the switch passes that on.
    EXPECT_EQ(receiver->setMode(3), GpsReceiver::kNoSourceForMode);
    EXPECT_TRUE(receiver->HasFeedSource());
    FeedSourcePtr feed;
    receiver->getFeedSource(feed);
    EXPECT_EQ(feed.get(), receiver->HasFeedSource() ? feed.get() : nullptr);
    const DriveFix fix = Drive()[3];
    const std::string text = NmeaDriveWriter::Sentences(fix);
    EXPECT_EQ(receiver->feedSentence(std::wstring(text.begin(), text.end())), 0);
    ASSERT_TRUE(recorder.WaitForPositions(1));
    const GPSPosition p = recorder.Positions().front();
    // 36 km/h due east for one second: 10 m east of the fix.
    const GeoPointF ahead =
        matchertest::At(10, 0, GeoPointF{static_cast<float>(fix.lon), static_cast<float>(fix.lat)});
    EXPECT_NEAR(p.fix.longitude, ahead.x, 1e-5);
    EXPECT_NEAR(p.fix.latitude, fix.lat, 1e-5);
    EXPECT_GT(p.fix.longitude, fix.lon + 1e-4);
    EXPECT_EQ(p.elementId, RoadId());
    // Live fixes are logged, after the events have fired: the position sentence with the
    // matched position in place of the fix's.
    EXPECT_TRUE(PollUntil(
        [&] { return root.ReadHostFile(L"\\GPS\\match.log").find("GPGGA") != std::string::npos; }));
    // The road lies at 52.52 degrees north: 5231.2000 minutes; the fix 3 m north of it.
    EXPECT_NE(root.ReadHostFile(L"\\GPS\\match.log").find("5231.2000,N"), std::string::npos)
        << root.ReadHostFile(L"\\GPS\\match.log");
    receiver->stop();
    EXPECT_FALSE(receiver->HasFeedSource());
}

TEST_F(GpsReceiverTest, ModeSwitchesLeaveTheSourcesOfTheNewModeOnly) {
    WriteSettings(7); // COM7 is no device here
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);

    // A start port that cannot be opened: 24 at once, no source.
    EXPECT_EQ(receiver->setMode(1), GpsReceiver::kStartPortFailed);
    EXPECT_EQ(receiver->getLastResult(), GpsReceiver::kStartPortFailed);
    EXPECT_FALSE(receiver->HasSerialSource());
    EXPECT_FALSE(receiver->HasReplaySource());

    // From the feed source straight to replay: no serial source on the way.
    receiver->setMode(3);
    EXPECT_TRUE(receiver->HasFeedSource());
    EXPECT_EQ(receiver->setMode(2), 0);
    EXPECT_TRUE(receiver->HasReplaySource());
    EXPECT_FALSE(receiver->HasFeedSource());
    EXPECT_FALSE(receiver->HasSerialSource());

    // Releasing the feed source falls back to the serial source.
    FeedSourcePtr feed;
    receiver->getFeedSource(feed);
    EXPECT_TRUE(feed);
    EXPECT_FALSE(receiver->HasReplaySource());
    feed = FeedSourcePtr();
    EXPECT_TRUE(receiver->releaseFeedSource());
    EXPECT_TRUE(receiver->HasSerialSource());
    EXPECT_FALSE(receiver->releaseFeedSource());

    // Mode 0 (and any unknown mode) stops the sources and restarts an idle worker.
    for (std::int32_t mode : {0, 9, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(receiver->setMode(mode), GpsReceiver::kPausedInModeZero);
        EXPECT_EQ(receiver->getMode(), 0);
        EXPECT_TRUE(receiver->WorkerRunning());
        EXPECT_FALSE(receiver->HasSerialSource());
        EXPECT_FALSE(receiver->HasReplaySource());
        EXPECT_FALSE(receiver->HasFeedSource());
    }
}

TEST_F(GpsReceiverTest, OperationsOutsideTheirModeAnswerTwelve) {
    WriteSettings();
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    receiver->setMode(3);
    struct Case {
        const char* name;
        std::int32_t (*call)(GpsReceiver&);
        std::int32_t result;
    } cases[] = {
        {"setReplayHandle", [](GpsReceiver& r) { return r.setReplayHandle(nullptr); }, 12},
        {"openReplayFile", [](GpsReceiver& r) { return r.openReplayFile(L"\\x.nmea"); }, 12},
        {"seekReplay", [](GpsReceiver& r) { return r.seekReplay(5); }, 12},
        {"setReplayRate", [](GpsReceiver& r) { return r.setReplayRate(1.0f); }, 12},
        {"setPaused", [](GpsReceiver& r) { return r.setPaused(1); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*receiver), c.result);
        EXPECT_EQ(receiver->getLastResult(), c.result);
    }
    // tellReplay leaves the last result alone; getReplayRate sets 12.
    receiver->getSettings(*std::make_unique<GPSReceiverSettingsPtr>());
    EXPECT_EQ(receiver->getLastResult(), 0);
    EXPECT_EQ(receiver->tellReplay(), -1);
    EXPECT_EQ(receiver->getLastResult(), 0);
    EXPECT_EQ(receiver->getReplayRate(), -1.0f);
    EXPECT_EQ(receiver->getLastResult(), 12);
    // Log names: none given and no folder configured.
    EXPECT_EQ(receiver->setMatchLogFile(L""), GpsReceiver::kNoMatchLogName);
    EXPECT_EQ(receiver->startRawLog(L""), GpsReceiver::kNoRawLogName);
    EXPECT_EQ(receiver->startRawLog(L"\\GPS\\raw.log"), 0); // the feed source logs
    receiver->stopRawLog();
    // feedSentence needs mode 3 and its source.
    receiver->setMode(2);
    EXPECT_EQ(receiver->feedSentence(L"$GPGGA"), 12);
    EXPECT_EQ(receiver->tellReplay(), -1); // no file open
    EXPECT_EQ(receiver->setPaused(0), 0);
    EXPECT_EQ(receiver->queryAvailable(), 1);
    EXPECT_EQ(receiver->queryReserved(), 0);
    receiver->setMode(0);
    EXPECT_EQ(receiver->setPaused(0), GpsReceiver::kPausedInModeZero);
    EXPECT_EQ(receiver->getInputCount(), 0);
    EXPECT_EQ(receiver->startRawLog(L"\\GPS\\raw.log"), GpsReceiver::kNoSourceForMode);
    std::wstring sentence;
    EXPECT_EQ(receiver->getInputSentence(1, sentence), 0);
}

TEST_F(GpsReceiverTest, TheStartCommandGoesOutBeforeTheSerialSourceReads) {
    WriteSettings(1);
    PseudoTerminal line;
    line.Attach(L"COM1:");
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    ReceiverRecorder recorder(*receiver);
    EXPECT_EQ(receiver->setMode(1), 0);
    EXPECT_EQ(line.Receive(16, 30000ms).substr(0, 14), "@NC 10001001\r\n");
    ASSERT_TRUE(PollUntil([&] { return receiver->HasSerialSource(); }));
    ASSERT_TRUE(PollUntil([&] { return receiver->WorkerRunning(); }));
    // Fixes sent on the line arrive as positions, until enough have been matched.
    ASSERT_TRUE(PollUntil([&] {
        line.Send(NmeaDriveWriter::Sentences(Drive()[0]));
        std::this_thread::sleep_for(20ms);
        for (const GPSPosition& p : recorder.Positions()) {
            if (p.elementId == RoadId()) {
                return true;
            }
        }
        return false;
    }));
    receiver->stop();
    EXPECT_FALSE(receiver->HasSerialSource());
}

TEST_F(GpsReceiverTest, ASwitchRightAfterModeOneEndsWithTheNewModesSourceOnly) {
    WriteSettings(1);
    PseudoTerminal line;
    line.Attach(L"COM1:");
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        receiver->setMode(1);
        EXPECT_EQ(receiver->setMode(2), 0);
        EXPECT_TRUE(receiver->HasReplaySource());
        EXPECT_FALSE(receiver->HasSerialSource());
    }
}

TEST_F(GpsReceiverTest, ModeFourReadsTheDevicesReceiver) {
    WriteSettings();
    std::string bytes;
    for (int pass = 0; pass < 3; ++pass) {
        bytes += NmeaDriveWriter::Drive(Drive());
    }
    auto device = std::make_shared<ScriptedDevice>(bytes);
    ProviderGuard guard;
    ReceiverDevice::SetProvider([device] { return device; });
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    ReceiverRecorder recorder(*receiver);
    EXPECT_EQ(receiver->setMode(4), 0);
    EXPECT_TRUE(receiver->HasReplaySource());
    // The device is read unpaced: its fixes may come in a few batches, one position each.
    ASSERT_TRUE(PollUntil([&] {
        for (const GPSPosition& p : recorder.Positions()) {
            if (p.elementId == RoadId()) {
                return true;
            }
        }
        return false;
    }));
    receiver->stop();
    EXPECT_FALSE(receiver->HasReplaySource());
}

TEST_F(GpsReceiverTest, PortDetectionWithoutAReceiverAnswersSixAndStopCancelsIt) {
    WriteSettings(1, 0, 1);
    PseudoTerminal silent;
    silent.Attach(L"COM3:");
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    const std::int32_t unopenable[] = {7};
    const std::int32_t bauds[] = {4800, 9600};
    EXPECT_EQ(receiver->detectPort(nullptr, 1, unopenable, 1, bauds),
              GpsReceiver::kNoReceiverFound);
    EXPECT_EQ(receiver->getLastResult(), GpsReceiver::kNoReceiverFound);

    // Waits of 2 x 60 s x 3 after the scan: only a cancel ends such a detection in time.
    GPSReceiverSettingsPtr settings;
    receiver->getSettings(settings);
    OperationSection operation;
    settings->getOperation(operation);
    operation.operationTimeOut = 60000;
    settings->setOperation(operation);
    const std::int32_t ports[] = {3};
    auto result = std::async(std::launch::async,
                             [&] { return receiver->detectPort(nullptr, 1, ports, 2, bauds); });
    ASSERT_EQ(result.wait_for(200ms), std::future_status::timeout); // still listening
    receiver->stop();
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(result.get(), GpsReceiver::kNoReceiverFound);
    SerialPortSection port;
    settings->getSerialPort(port);
    EXPECT_EQ(port.portNum, 1); // unchanged
}

TEST_F(GpsReceiverTest, WithoutPredictionLiveFixesAreDeadReckonedAndStatusesPassedOn) {
    WriteSettings(1, 0);
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, kIni);
    ReceiverRecorder recorder(*receiver);
    receiver->setMode(3);
    // A usable fix at 36 km/h, then one whose HDOP of 0.0 makes it unusable.
    DriveFix usable = Drive()[2];
    DriveFix lost = Drive()[3];
    lost.hdop = 0.0;
    for (const DriveFix& f : {usable, lost}) {
        const size_t before = recorder.Positions().size();
        const std::string text = NmeaDriveWriter::Sentences(f);
        EXPECT_EQ(receiver->feedSentence(std::wstring(text.begin(), text.end())), 0);
        ASSERT_TRUE(recorder.WaitForPositions(before + 1));
    }
    const std::vector<GPSPosition> positions = recorder.Positions();
    ASSERT_GE(positions.size(), 2u);
    const GPSPosition& first = positions[positions.size() - 2];
    const GPSPosition& second = positions.back();
    // No prediction: the fix stays where it was reported.
    EXPECT_NEAR(first.fix.longitude, usable.lon, 1e-5);
    EXPECT_EQ(first.fix.extraValue, 0.0f);
    // Dead-reckoned: one second at the last usable speed, and an HDOP of 1.0. The position
    // event always reports a satellite fix kind.
    EXPECT_NEAR(second.fix.longitude, lost.lon, 1e-5);
    EXPECT_FLOAT_EQ(second.fix.extraValue, 36.0f * 0.27777776f);
    EXPECT_EQ(second.fix.hdop, 1.0f);
    EXPECT_EQ(second.fix.positionValid, GPSFix::kSatellitePosition);

    // Statuses of the source reach the status event; stopping wakes the worker with the
    // last stored status once more.
    receiver->stop();
    const std::vector<ReceiverValue> statuses = recorder.Statuses();
    EXPECT_FALSE(statuses.empty());
}
