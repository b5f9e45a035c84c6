// The receiver device over the simulated receiver library: the GPS stream of a replayed
// NMEA log (read directly and through the GPS receiver in its device mode), the TMC lines
// of RDS groups, and a device without its library.
#include "navlib/GNSDevice.h"

#include "platform/kernel/Kernel.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/Modules.h"
#include "platform/user/User.h"
#include "positioning/GpsReceiver.h"
#include "positioning/ReceiverDevice.h"
#include "positioning/ReceiverStatus.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PumpUntilIdle.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";

// Sets an environment variable for a scope and restores what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            had_ = true;
            before_ = before;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (had_)
            setenv(name_, before_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string before_;
};

// Dispatches this thread's messages (the device window's reports) until the condition
// holds or 30 s have passed.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            Sleep(1);
    }
    return true;
}

void PumpPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

std::vector<DriveFix> Drive(int count) {
    std::vector<DriveFix> fixes;
    for (int i = 0; i < count; ++i)
        fixes.push_back(DriveFix{7.1 + 0.0001 * i, 50.7 + 0.00005 * i, 36.0, 80.0,
                                 43200u + static_cast<unsigned>(i)});
    return fixes;
}

std::shared_ptr<ReceiverDevice> Share(const GNSDevice::Pointer& device) {
    GNSDevice::Pointer held = device;
    return std::shared_ptr<ReceiverDevice>(device.get(),
                                           [held](ReceiverDevice*) mutable { held.release(); });
}

class GNSDeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReceiverDevice::SetProvider({});
        if (device) {
            device->close();
            device.release();
        }
        GNSDevice::releaseInstance();
        PumpPending();
        platform::SetModuleUnavailable(GpsTmc::kLibraryName, false);
    }

    void CreateDevice() {
        GNSDevice::getInstance(device);
        ASSERT_TRUE(device);
    }

    // The drive as the device's log, the device open and a receiver (not yet reading it)
    // over it; null when any of it fails.
    GpsReceiverPtr ReceiverOfTheDrive(const std::vector<DriveFix>& drive) {
        root.WriteHostFile(GpsTmc::kNmeaLogPath, NmeaDriveWriter::Drive(drive));
        WriteSettings();
        CreateDevice();
        if (!device || !device->open(1, 4800, false, 0, false, nullptr))
            return GpsReceiverPtr();
        ReceiverDevice::SetProvider([this] { return Share(device); });
        return CreateGpsReceiverEx(&noRoads, kIni);
    }

    void WriteSettings() {
        IniTextWriter ini;
        ini.Set(L"Operation", L"OperationTimeOut", 1)
            .Set(L"Serial Port", L"PortNum", 1)
            .Set(L"Serial Port", L"BaudRate", 4800)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            .Set(L"Operation", L"PredictionActive", 0)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        ini.WriteTo(root, kIni);
    }

    // Every byte the device hands out, read on a thread of its own as a GPS source reads
    // it, while this thread takes the window's reports; until the stream has the given
    // size or 30 s passed.
    std::string ReadGpsUntil(std::size_t bytes) {
        std::mutex mutex;
        std::string stream;
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            char buffer[64];
            while (!stop) {
                const std::int32_t count = device->readGPS(buffer, sizeof buffer);
                if (count > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    stream.append(buffer, static_cast<std::size_t>(count));
                }
            }
        });
        PumpUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return stream.size() >= bytes;
        });
        stop = true;
        reader.join();
        return stream;
    }

    TempDeviceRoot root;
    GNSDevice::Pointer device;
    TextRoadObjects noRoads;
};

// Records the receiver's positions and statuses.
class Recorder {
public:
    explicit Recorder(GpsReceiver& receiver) : receiver_(receiver) {
        receiver_.positionEvent.connect(this, &Recorder::OnPosition);
        receiver_.statusEvent.connect(this, &Recorder::OnStatus);
    }
    ~Recorder() {
        receiver_.positionEvent.disconnect(this);
        receiver_.statusEvent.disconnect(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void OnPosition(const GPSPosition* position) {
        std::lock_guard<std::mutex> lock(mutex_);
        positions_.push_back(*position);
    }
    void OnStatus(ReceiverValue status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
    }
    std::vector<GPSPosition> Positions() {
        std::lock_guard<std::mutex> lock(mutex_);
        return positions_;
    }
    std::vector<ReceiverValue> Statuses() {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    GpsReceiver& receiver_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::vector<GPSPosition> positions_;
    std::vector<ReceiverValue> statuses_;
};

} // namespace

RUVATO_THREADED_SUITE(GNSDeviceTest);

TEST_F(GNSDeviceTest, TheInstanceIsSharedAndItsWindowHidden) {
    CreateDevice();
    GNSDevice::Pointer second;
    GNSDevice::getInstance(second);
    EXPECT_EQ(second.get(), device.get());
    EXPECT_EQ(device.useCount(), 3); // the process-wide pointer, the test's two
    ASSERT_NE(device->GetWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(device->GetWindow()));
    wchar_t title[8] = {};
    GetWindowTextW(device->GetWindow(), title, 8);
    EXPECT_STREQ(title, L"GNS");
    EXPECT_TRUE(device->IsLibraryLoaded());
}

TEST_F(GNSDeviceTest, TheReplayedLogComesOutAsOneNmeaStream) {
    ScopedEnvironment epoch(GpsTmc::kEpochVariable, "10");
    const std::string log = NmeaDriveWriter::Drive(Drive(6));
    root.WriteHostFile(GpsTmc::kNmeaLogPath, log);
    CreateDevice();
    EXPECT_EQ(device->readGPS(nullptr, 0), -1); // not open yet
    ASSERT_TRUE(device->open(1, 4800, false, 0, false, nullptr));
    EXPECT_TRUE(device->open(1, 4800, false, 0, false, nullptr)); // already open
    const std::string stream = ReadGpsUntil(log.size());
    EXPECT_EQ(stream, log);
}

TEST_F(GNSDeviceTest, TheLogNamedByTheEnvironmentIsReplayed) {
    ScopedEnvironment epoch(GpsTmc::kEpochVariable, "10");
    ScopedEnvironment path(GpsTmc::kNmeaLogVariable, "\\Storage Card\\drive.nmea");
    const std::string log = NmeaDriveWriter::Drive(Drive(3));
    root.WriteHostFile(L"\\Storage Card\\drive.nmea", log);
    CreateDevice();
    ASSERT_TRUE(device->open(0, 4800, false, 0, false, nullptr));
    EXPECT_EQ(ReadGpsUntil(log.size()), log);
}

TEST_F(GNSDeviceTest, AnUnreadBufferKeepsTheNewestThousandBytes) {
    ScopedEnvironment epoch(GpsTmc::kEpochVariable, "0");
    const std::string log = NmeaDriveWriter::Drive(Drive(12));
    ASSERT_GT(log.size(), 1000u);
    root.WriteHostFile(GpsTmc::kNmeaLogPath, log);
    CreateDevice();
    ASSERT_TRUE(device->open(1, 4800, false, 0, false, nullptr));
    // Nothing is read while the window takes every report of the log.
    ASSERT_TRUE(PumpUntil([] { return platform::GpsTmcReplayFinished(); }));
    PumpPending();
    char buffer[2048];
    const std::int32_t count = device->readGPS(buffer, sizeof buffer);
    ASSERT_EQ(count, 1000);
    EXPECT_EQ(std::string(buffer, 1000), log.substr(log.size() - 1000));
}

TEST_F(GNSDeviceTest, WithoutAnyLogTheDeviceDoesNotOpen) {
    CreateDevice();
    EXPECT_TRUE(device->IsLibraryLoaded());
    EXPECT_FALSE(device->open(1, 4800, false, 0, false, nullptr));
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->readGPS(nullptr, 0), -1);
    EXPECT_FALSE(device->poll()); // reopens with the stored port, which fails again
}

TEST_F(GNSDeviceTest, TheReceiverInDeviceModeGivesTheLogsFixes) {
    // The receiver reads what has come since its last read as one batch and passes on
    // the batch's newest fix; epochs of 200 ms mostly come one by one, but a busy machine
    // may join some.
    ScopedEnvironment epoch(GpsTmc::kEpochVariable, "200");
    const std::vector<DriveFix> drive = Drive(8);
    GpsReceiverPtr receiver = ReceiverOfTheDrive(drive);
    ASSERT_TRUE(receiver);
    Recorder recorder(*receiver);
    ASSERT_EQ(receiver->setMode(4), GpsReceiver::kSuccess);

    // The fixes of the drive come in their order, each at its own place, up to the last.
    auto seen = [&] {
        std::vector<std::size_t> indexes;
        for (const GPSPosition& p : recorder.Positions()) {
            if (p.fix.hdop <= 0.0f)
                continue; // an empty fix while the device had nothing
            std::size_t i = 0;
            while (i < drive.size() && (std::fabs(p.fix.latitude - drive[i].lat) > 1e-5 ||
                                        std::fabs(p.fix.longitude - drive[i].lon) > 1e-5))
                ++i;
            indexes.push_back(i);
        }
        return indexes;
    };
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<std::size_t> indexes = seen();
        return !indexes.empty() && indexes.back() == drive.size() - 1;
    }));
    receiver->stop();
    EXPECT_FALSE(receiver->HasReplaySource());
    const std::vector<std::size_t> indexes = seen();
    ASSERT_FALSE(indexes.empty());
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_LT(indexes[k], drive.size()); // no fix from anywhere else
        if (k > 0) {
            EXPECT_GT(indexes[k], indexes[k - 1]);
        }
    }
}

// On a script's clock each epoch comes at its time, and the program is idle only once
// the epoch has been read, parsed and handed on as a position: so a script that moves its
// clock and waits for the idle test sees one new position per epoch, never a joined batch
// or a position still on its way.
TEST_F(GNSDeviceTest, OnAScriptsClockTheProgramIsIdleOnlyOnceEachEpochIsPositioned) {
    struct RealClockAfterwards {
        ~RealClockAfterwards() { platform::UseRealTickCount(); }
    } realClock;
    const DWORD start = 70000;
    platform::SetFakeTickCount(start);
    const std::vector<DriveFix> drive = Drive(6);
    GpsReceiverPtr receiver = ReceiverOfTheDrive(drive);
    ASSERT_TRUE(receiver);
    Recorder recorder(*receiver);
    ASSERT_EQ(receiver->setMode(4), GpsReceiver::kSuccess);
    auto fixes = [&] {
        std::vector<GPSPosition> valid;
        for (const GPSPosition& p : recorder.Positions())
            if (p.fix.hdop > 0.0f)
                valid.push_back(p);
        return valid;
    };
    for (std::size_t epoch = 0; epoch < drive.size(); ++epoch) {
        SCOPED_TRACE(epoch);
        platform::SetFakeTickCount(start + static_cast<DWORD>(epoch) * 1000);
        ASSERT_TRUE(test_support::PumpUntilIdle());
        const std::vector<GPSPosition> seen = fixes();
        ASSERT_EQ(seen.size(), epoch + 1);
        EXPECT_NEAR(seen.back().fix.latitude, drive[epoch].lat, 1e-5);
        EXPECT_NEAR(seen.back().fix.longitude, drive[epoch].lon, 1e-5);
    }
    receiver->stop();
}

TEST_F(GNSDeviceTest, WithoutItsLibraryTheDeviceReportsItMissingAndTheReceiverFails) {
    platform::SetModuleUnavailable(GpsTmc::kLibraryName, true);
    std::vector<std::wstring> traces;
    platform::SetDebugOutputSink([&](const wchar_t* text) { traces.push_back(text); });
    CreateDevice();
    platform::SetDebugOutputSink({});
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], L"Error 0x7e: gpstmc.dll is missing.");
    EXPECT_FALSE(device->IsLibraryLoaded());
    EXPECT_FALSE(device->open(1, 4800, false, 0, false, nullptr));
    EXPECT_FALSE(device->probe(1, 4800, nullptr));
    EXPECT_FALSE(device->controlTuner(1, 1000));
    EXPECT_EQ(device->getTmcHealth(), 0u);
    EXPECT_EQ(device->getRdsHealth(), static_cast<DWORD>(-1));
    EXPECT_EQ(device->getTunerFrequency(), 0u);
    char buffer[16];
    EXPECT_EQ(device->readGPS(buffer, sizeof buffer), -1);
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), -1);

    WriteSettings();
    ReceiverDevice::SetProvider([this] { return Share(device); });
    TextRoadObjects noRoads;
    GpsReceiverPtr receiver = CreateGpsReceiverEx(&noRoads, kIni);
    ASSERT_TRUE(receiver);
    Recorder recorder(*receiver);
    ASSERT_EQ(receiver->setMode(4), GpsReceiver::kSuccess);
    auto failed = [&] {
        for (ReceiverValue status : recorder.Statuses())
            if (status == ReceiverStatus::kDeviceReadFailed)
                return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(failed));
    receiver->stop();
}

TEST_F(GNSDeviceTest, RdsGroupsBecomeHexLinesWhileTheTunerIsReady) {
    root.WriteHostFile(GpsTmc::kRdsLogPath, "");
    CreateDevice();
    char buffer[64];
    ASSERT_TRUE(device->open(1, 4800, false, 0, false, nullptr));
    HWND window = device->GetWindow();
    // The simulated library announces its receiver from a thread of its own: take that
    // report first, then start from a lost receiver, so no late report can make the tuner
    // ready behind the test's back.
    ASSERT_TRUE(PumpUntil([] { return platform::GpsTmcReplayFinished(); }));
    PumpPending();
    PostMessageW(window, GpsTmc::kReceiverLost, 0, 0);
    PumpPending();
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), -1); // tuner not ready
    PostMessageW(window, GpsTmc::kRdsGroup, 0x2345D3A1u, static_cast<LPARAM>(0x0F0EBEEFu));
    PumpPending();
    EXPECT_TRUE(device->IsTunerReady());
    EXPECT_TRUE(device->hasTMCData());
    std::int32_t count = device->readTMC(buffer, sizeof buffer);
    ASSERT_EQ(count, 17);
    EXPECT_EQ(std::string(buffer, 17), "D3A12345BEEF0F0E\n");
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), 0);

    // After a reset groups are dropped until a tuning report with a non-zero wParam.
    int restarts = 0;
    struct RestartCounter {
        int* count;
        vexo::ConnectionList connections;
        vexo::ConnectionList& GetConnectionList() { return connections; }
        void OnRestart() { ++*count; }
    } counter{&restarts, {}};
    device->tmcRestartEvent.connect(&counter, &RestartCounter::OnRestart);
    PostMessageW(window, GpsTmc::kRdsGroup, 1, 2);
    PumpPending();
    device->resetTMCBuffer();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), 0);
    PostMessageW(window, GpsTmc::kRdsGroup, 3, 4);
    PostMessageW(window, GpsTmc::kTuningFinished, 0, 0);
    PostMessageW(window, GpsTmc::kRdsGroup, 5, 6);
    PumpPending();
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), 0);
    PostMessageW(window, GpsTmc::kTuningFinished, 1, 0);
    PostMessageW(window, GpsTmc::kRdsGroup, 7, 8);
    PumpPending();
    count = device->readTMC(buffer, sizeof buffer);
    ASSERT_EQ(count, 17);
    EXPECT_EQ(std::string(buffer, 17), "0007000000080000\n");
    device->tmcRestartEvent.disconnect(&counter);

    // A lost receiver clears the tuner: the buffered bytes are not handed out.
    PostMessageW(window, GpsTmc::kRdsGroup, 9, 10);
    PostMessageW(window, GpsTmc::kReceiverLost, 0, 0);
    PumpPending();
    EXPECT_FALSE(device->IsTunerReady());
    EXPECT_EQ(device->readTMC(buffer, sizeof buffer), -1);
}

TEST(GNSDeviceTitleCaseTest, RadioTextIsWrittenInTitleCase) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"", L""},
        {L"RADIO BRAMWICK", L"Radio Bramwick"},
        {L"news/weather-traffic (live);now,here.x\\y",
         L"News/Weather-Traffic (Live);Now,Here.X\\Y"},
        {L"AD SPOT", L"AD Spot"},
        {L"ak 1", L"AK 1"},
        {L"AS  ", L"AS  "},
        {L"AS", L"As"},           // shorter than four characters
        {L"AT NOON", L"At Noon"}, // only d, k and s keep their upper case
        {L"BD X", L"Bd X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(GNSDevice::TitleCase(c.text), c.expected);
    }
}

TEST_F(GNSDeviceTest, OpenPassesThePortValueAndThePrefixedPortName) {
    root.WriteHostFile(GpsTmc::kRdsLogPath, "");
    struct Case {
        std::int32_t port;
        bool flag;
        const wchar_t* prefix;
        DWORD portValue;
        const wchar_t* portName; // null: parameter 49 not set
    };
    const Case cases[] = {
        {3, false, L"COM", 513, L"COM3:"}, {3, true, L"COM", 769, L"COM3:"},
        {2, false, nullptr, 2, nullptr},   {2, true, nullptr, 258, nullptr},
        {0, false, nullptr, 0, nullptr}, // the automatic port
    };
    CreateDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portValue);
        const std::wstring nameBefore = platform::GpsTmcLastPortName();
        ASSERT_TRUE(device->open(c.port, 4800, c.flag, 0, false, c.prefix));
        EXPECT_EQ(platform::GpsTmcLastPortValue(), c.portValue);
        EXPECT_EQ(platform::GpsTmcLastPortName(), c.portName != nullptr ? c.portName : nameBefore);
        device->close();
        EXPECT_FALSE(device->IsOpen());
        PumpPending();
    }
}

// A receiver that reports ready a little after the open is found; one that never reports
// is not. Each of the probe's peeks waits for the report, so a late one is not missed.
TEST_F(GNSDeviceTest, ProbeWaitsForTheReadyReport) {
    root.WriteHostFile(GpsTmc::kRdsLogPath, "");
    CreateDevice();
    struct Case {
        const char* readyDelay;
        bool found;
    };
    for (const Case& c : {Case{"50", true}, Case{"none", false}}) {
        SCOPED_TRACE(c.readyDelay);
        ScopedEnvironment delay(GpsTmc::kReadyVariable, c.readyDelay);
        EXPECT_EQ(device->probe(1, 38400, nullptr), c.found);
        EXPECT_FALSE(device->IsOpen()); // the probe closes again
        PumpPending();
    }
}
