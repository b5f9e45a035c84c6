// COM port detection over pseudo-terminals: one probe per port listening at each baud
// rate, the port scan's progress steps, and the receiver-side detection that writes the
// found port into the GPS configuration, cancelled by the listener or from another
// thread.
#include "positioning/ComPortDetection.h"

#include "positioning/GPSReceiverSettings.h"
#include "positioning/IProgressListener.h"
#include "positioning/NmeaPortProbe.h"
#include "positioning/ReceiverAutoDetection.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tests/support/positioning/ScriptedProbePort.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
const std::string kWakeUp = "\xFFVVVV";

// The line speed the terminal side is set to, read by the host directly; 0 when the
// terminal cannot be read.
speed_t LineSpeed(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    termios mode{};
    const int got = ::tcgetattr(fd, &mode);
    ::close(fd);
    return got == 0 ? ::cfgetospeed(&mode) : 0;
}

// Polls until the port has been opened at the speed; false after the time-out.
bool WaitForLineSpeed(const PseudoTerminal& line, speed_t speed, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (LineSpeed(line.TerminalPath()) == speed)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A receiver that talks NMEA at 9600 baud: at another line speed the program hears only
// framing garbage, which holds no "$GP".
class Receiver9600 {
public:
    explicit Receiver9600(PseudoTerminal& line) : line_(line), thread_([this] { Talk(); }) {}
    ~Receiver9600() {
        stop_ = true;
        thread_.join();
    }

private:
    void Talk() {
        const std::string sentence =
            NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,"
                                      "46.9,M,,");
        while (!stop_) {
            const speed_t speed = LineSpeed(line_.TerminalPath());
            if (speed == B9600)
                line_.Send(sentence);
            else if (speed == B4800)
                line_.Send("\x8f\x13\xf0\x07");
            // A receiver sends a few times a second.
            std::this_thread::sleep_for(50ms);
        }
    }

    PseudoTerminal& line_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class RecordingListener : public IProgressListener {
public:
    explicit RecordingListener(bool cancel = false) : cancel_(cancel) {}
    bool IsCancelled() override {
        ++asked;
        return cancel_;
    }
    void SetProgress(std::int32_t percent) override {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(percent);
    }
    std::vector<std::int32_t> Values() {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }
    std::atomic<int> asked = 0;

private:
    bool cancel_;
    std::mutex mutex_;
    std::vector<std::int32_t> values_;
};

void WriteOperation(const TempDeviceRoot& root, int operationTimeOut, int attemptsNum) {
    IniTextWriter()
        .Set(L"Operation", L"OperationTimeOut", operationTimeOut)
        .Set(L"Operation", L"AttemptsNum", attemptsNum)
        .Set(L"Serial Port", L"PortNum", 4)
        .Set(L"Serial Port", L"BaudRate", 19200)
        .Set(L"Serial Port", L"Timeout", 3)
        .WriteTo(root, kIni);
}

RUVATO_THREADED_SUITE(ReceiverAutoDetectionTest);

TEST(ReceiverAutoDetectionTest, SetupMakesOneProbePerPortAndSplitsTheProgress) {
    struct Case {
        std::vector<std::int32_t> ports;
        std::vector<std::int32_t> bauds;
        std::int32_t passes;
        std::size_t probes;
        std::int32_t failedStep;
        std::int32_t silentStep;
    };
    std::vector<std::int32_t> many;
    for (std::int32_t i = 1; i <= 101; ++i)
        many.push_back(i);
    const Case cases[] = {
        {{1, 2, 3}, {4800, 9600}, 2, 3, 33, 8},
        {{1, 1, 2, 1}, {4800}, 1, 2, 50, 50},
        {{5}, {4800, 9600, 19200}, 3, 1, 100, 11},
        {many, {4800}, 1, 101, 0, 0},
        // Without passes no probe reports anything: no step, and no division by zero.
        {{1, 2}, {4800}, 0, 2, 50, 0},
    };
    for (const Case& c : cases) {
        ReceiverAutoDetection scan;
        RecordingListener listener;
        scan.SetProgressListener(&listener);
        EXPECT_EQ(scan.Setup(c.passes, static_cast<std::int32_t>(c.ports.size()), c.ports.data(),
                             static_cast<std::int32_t>(c.bauds.size()), c.bauds.data()),
                  0);
        EXPECT_EQ(scan.ProbeCount(), c.probes) << c.ports.size();
        EXPECT_EQ(scan.BaudRateCount(), static_cast<std::int32_t>(c.bauds.size()));
        EXPECT_EQ(scan.FailedPortStep(), c.failedStep) << c.ports.size();
        EXPECT_EQ(scan.SilentBaudStep(), c.silentStep) << c.ports.size();
        EXPECT_EQ(listener.Values(), std::vector<std::int32_t>{0});
        scan.Cancel();
        EXPECT_EQ(scan.ProbeCount(), 0u);
    }
}

TEST(ReceiverAutoDetectionTest, AnEmptyBaudListEndsTheRunAtOnce) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    ReceiverAutoDetection scan;
    const std::int32_t ports[] = {1};
    scan.Setup(1, 1, ports, 0, nullptr);
    EXPECT_EQ(scan.Run(), ReceiverAutoDetection::kTimedOut);
    scan.Cancel();
    EXPECT_EQ(scan.ProbeCount(), 0u);
    // A probe without baud rates never opens its port.
    EXPECT_EQ(line.Receive(1, 200ms), "");
}

TEST(ReceiverAutoDetectionTest, AListenerOfAnEarlierScanIsNotToldAboutALaterOne) {
    RecordingListener earlier;
    RecordingListener later(true);
    ReceiverAutoDetection scan;
    scan.SetProgressListener(&earlier);
    // A port outside the allowed devices fails at once: one step of 100, then the later
    // listener cancels.
    const std::int32_t ports[] = {7};
    const std::int32_t bauds[] = {4800};
    scan.Setup(1, 1, ports, 1, bauds);
    scan.SetProgressListener(&later);
    EXPECT_EQ(scan.Run(), ReceiverAutoDetection::kAborted);
    EXPECT_EQ(earlier.Values(), std::vector<std::int32_t>{0});
    EXPECT_EQ(later.Values(), (std::vector<std::int32_t>{0, 100}));
    EXPECT_EQ(scan.ProbeCount(), 0u);
}

RUVATO_THREADED_SUITE(NmeaPortProbeTest);

TEST(NmeaPortProbeTest, APortOutsideTheAllowedDevicesFailsWithoutAWrite) {
    // A terminal that exists but is not in the table of allowed devices.
    PseudoTerminal unlisted;
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe probe(7, &found, &silent, &failed);
    probe.setBaudRates({4800, 9600});
    probe.setPasses(3);
    EXPECT_EQ(probe.probe(), NmeaPortProbe::kNotOpenable);
    EXPECT_EQ(probe.getState(), NmeaPortProbe::kStopped);
    EXPECT_EQ(probe.getBaudRate(), 4800);
    EXPECT_EQ(WaitForSingleObject(failed.Get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(found.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(unlisted.Receive(1, 200ms), "");
}

TEST(NmeaPortProbeTest, NoPassesOrNoBaudRatesNeverOpenThePort) {
    PseudoTerminal line;
    line.Attach(L"COM2:");
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe noPasses(2, &found, &silent, &failed);
    noPasses.setBaudRates({4800});
    noPasses.setPasses(0);
    EXPECT_EQ(noPasses.probe(), NmeaPortProbe::kNotFound);
    EXPECT_EQ(noPasses.getState(), NmeaPortProbe::kNotStarted);
    NmeaPortProbe noRates(2, &found, &silent, &failed);
    noRates.setPasses(2);
    EXPECT_EQ(noRates.probe(), NmeaPortProbe::kNotFound);
    EXPECT_EQ(noRates.getState(), NmeaPortProbe::kNotStarted);
    // A copy carries the settings, not the thread.
    NmeaPortProbe copy(noPasses);
    EXPECT_EQ(copy.getPort(), 2);
    EXPECT_EQ(copy.thread, nullptr);
    EXPECT_EQ(copy.probe(), NmeaPortProbe::kNotFound);
}

TEST(NmeaPortProbeTest, NmeaSplitOverReadsIsFoundAtTheFirstBaudRate) {
    PseudoTerminal line;
    line.Attach(L"COM4:");
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe probe(4, &found, &silent, &failed);
    probe.setBaudRates({4800, 9600});
    probe.setPasses(2);
    ASSERT_TRUE(probe.start());
    ASSERT_TRUE(WaitForLineSpeed(line, B4800, 30s));
    // "$G" alone is not yet NMEA; the rest of the sentence comes with a later read.
    ASSERT_TRUE(line.Send("\x01\x02$G"));
    std::this_thread::sleep_for(300ms); // a pause on the line between the two parts
    ASSERT_TRUE(line.Send("PGGA,123519,4807.038,N"));
    ASSERT_EQ(WaitForSingleObject(found.Get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(probe.thread, 30000), WAIT_OBJECT_0);
    probe.Join();
    EXPECT_EQ(probe.getState(), NmeaPortProbe::kDetected);
    EXPECT_EQ(probe.getBaudRate(), 4800);
    EXPECT_EQ(WaitForSingleObject(silent.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(NmeaPortProbeTest, StopEndsAProbeBlockedInARead) {
    PseudoTerminal line;
    line.Attach(L"COM3:");
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe probe(3, &found, &silent, &failed);
    probe.setBaudRates({9600});
    probe.setPasses(1);
    ASSERT_TRUE(probe.start());
    ASSERT_TRUE(WaitForLineSpeed(line, B9600, 30s));
    // The read waits up to the port's 5 s time-out; stop closes the port after 2 s.
    probe.stop();
    EXPECT_EQ(WaitForSingleObject(probe.thread, 30000), WAIT_OBJECT_0);
    probe.Join();
    EXPECT_EQ(probe.getState(), NmeaPortProbe::kStopped);
    EXPECT_EQ(WaitForSingleObject(found.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(silent.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// The probe on a line of given bytes, timed by the line's clock: what it opens, writes and
// answers, without waiting on a silent line.
TEST(NmeaPortProbeTest, OnAGivenLineTheListeningIsTimedByTheLinesClock) {
    const std::string gga = NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08");
    // Over 6000 ms of noise at 4800 baud, ten bits a byte.
    const std::string windowOfNoise(3000, '\x8f');
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t chunk;
        std::int32_t result;
        std::vector<std::int32_t> opens;
        std::int32_t state;
        std::int32_t baud;
        std::size_t wakeUps; // one after each read that brought nothing
    };
    const Case cases[] = {
        // Each window: two empty reads of 5 s reach the 6 s.
        {"silent",
         "",
         32,
         NmeaPortProbe::kNotFound,
         {4800, 9600, 4800, 9600},
         NmeaPortProbe::kSilent,
         9600,
         8},
        {"noise",
         std::string(100, 'x') + "$G",
         7,
         NmeaPortProbe::kNotFound,
         {4800, 9600, 4800, 9600},
         NmeaPortProbe::kSilent,
         9600,
         8},
        {"byte by byte",
         "\x01$" + gga,
         1,
         NmeaPortProbe::kFound,
         {4800},
         NmeaPortProbe::kDetected,
         4800,
         0},
        // Heard only after the first window: found at the second baud rate.
        {"late",
         windowOfNoise + gga,
         32,
         NmeaPortProbe::kFound,
         {4800, 9600},
         NmeaPortProbe::kDetected,
         9600,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProbePort line(c.bytes, c.chunk);
        EventHolder found(false, false), silent(false, false), failed(false, false);
        NmeaPortProbe probe(4, &found, &silent, &failed, line);
        probe.setBaudRates({4800, 9600});
        probe.setPasses(2);
        EXPECT_EQ(probe.probe(), c.result);
        EXPECT_EQ(line.Opens(), c.opens);
        EXPECT_EQ(probe.getState(), c.state);
        EXPECT_EQ(probe.getBaudRate(), c.baud);
        EXPECT_FALSE(line.IsOpen());
        std::string wakeUps;
        for (std::size_t i = 0; i < c.wakeUps; ++i)
            wakeUps += kWakeUp;
        EXPECT_EQ(line.Written(), wakeUps);
        EXPECT_EQ(WaitForSingleObject(silent.Get(), 0) == WAIT_OBJECT_0,
                  c.result == NmeaPortProbe::kNotFound || c.opens.size() > 1);
        EXPECT_EQ(WaitForSingleObject(failed.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        if (c.result == NmeaPortProbe::kNotFound) {
            EXPECT_GE(line.Now(), 4 * NmeaPortProbe::kListenTime);
        }
    }

    ScriptedProbePort unplugged(gga);
    unplugged.SetOpenable(false);
    EventHolder found(false, false), silent(false, false), failed(false, false);
    NmeaPortProbe probe(4, &found, &silent, &failed, unplugged);
    probe.setBaudRates({4800});
    probe.setPasses(1);
    EXPECT_EQ(probe.probe(), NmeaPortProbe::kNotOpenable);
    EXPECT_EQ(probe.getState(), NmeaPortProbe::kStopped);
    EXPECT_EQ(WaitForSingleObject(failed.Get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(unplugged.Consumed(), 0u);
}

class ComPortDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        silent.Attach(L"COM1:");
        talking.Attach(L"COM2:");
    }
    SerialPortSection SerialPort() {
        SerialPortSection port;
        settings.getSerialPort(port);
        return port;
    }
    TempDeviceRoot root;
    PseudoTerminal silent;
    PseudoTerminal talking;
    PseudoTerminal unlisted; // a terminal the configuration does not allow
    GPSReceiverSettings settings;
};

RUVATO_THREADED_SUITE(ComPortDetectionTest);

TEST_F(ComPortDetectionTest, FindsThePortAndBaudRateThatSpeakNmea) {
    WriteOperation(root, 20000, 1);
    settings.load(kIni);
    Receiver9600 receiver(talking);
    RecordingListener listener;
    ComPortDetection detection;
    const std::int32_t ports[] = {1, 2, 7, 2};
    const std::int32_t bauds[] = {4800, 9600};
    EXPECT_EQ(detection.detectPort(settings, &listener, 4, ports, 2, bauds),
              ComPortDetection::kFound);

    const SerialPortSection port = SerialPort();
    EXPECT_EQ(port.portNum, 2);
    EXPECT_EQ(port.baudRate, 9600);
    EXPECT_EQ(port.timeout, 3);
    EXPECT_EQ(port.prefix, L"COM");

    // Three distinct ports: 33 for the one that cannot be opened, 100 when found.
    const std::vector<std::int32_t> progress = listener.Values();
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress[1], 33);
    EXPECT_EQ(progress.back(), 100);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_EQ(detection.autoDetect().DetectedPort(), 2);
    EXPECT_EQ(detection.autoDetect().DetectedBaudRate(), 9600);
    EXPECT_EQ(detection.autoDetect().ProbeCount(), 0u);

    // The silent receiver was nudged after its first empty read; the port outside the
    // allowed devices was never written to.
    EXPECT_EQ(silent.Receive(kWakeUp.size(), 10s).substr(0, kWakeUp.size()), kWakeUp);
    EXPECT_EQ(unlisted.Receive(1, 200ms), "");
    // The receiver's garbage at 4800 baud kept every read busy: no wake-up for it.
    EXPECT_EQ(talking.Receive(1, 200ms), "");
}

TEST_F(ComPortDetectionTest, TheListenersCancelEndsTheDetectionAtOnce) {
    // Long waits: only the cancel can end this detection within the test's bound.
    WriteOperation(root, 60000, 3);
    settings.load(kIni);
    RecordingListener listener(true);
    ComPortDetection detection;
    const std::int32_t ports[] = {1, 7};
    const std::int32_t bauds[] = {4800, 9600};
    auto result = std::async(std::launch::async, [&] {
        return detection.detectPort(settings, &listener, 2, ports, 2, bauds);
    });
    // The unopenable port advances the progress; the listener then cancels.
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(result.get(), ComPortDetection::kNotFound);
    EXPECT_GE(listener.asked.load(), 1);
    EXPECT_EQ(SerialPort().portNum, 4);
    EXPECT_EQ(SerialPort().baudRate, 19200);
    EXPECT_EQ(detection.autoDetect().ProbeCount(), 0u);
}

TEST_F(ComPortDetectionTest, ACancelFromAnotherThreadEndsTheDetection) {
    WriteOperation(root, 60000, 3);
    settings.load(kIni);
    ComPortDetection detection;
    const std::int32_t ports[] = {1};
    const std::int32_t bauds[] = {4800, 9600};
    auto result = std::async(std::launch::async, [&] {
        return detection.detectPort(settings, nullptr, 1, ports, 2, bauds);
    });
    ASSERT_TRUE(WaitForLineSpeed(silent, B4800, 30s));
    detection.cancel();
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(result.get(), ComPortDetection::kNotFound);
    EXPECT_EQ(SerialPort().portNum, 4);
    // A later detection on the same object starts afresh.
    Receiver9600 receiver(silent);
    EXPECT_EQ(detection.detectPort(settings, nullptr, 1, ports, 1, bauds + 1),
              ComPortDetection::kFound);
    EXPECT_EQ(SerialPort().portNum, 1);
    EXPECT_EQ(SerialPort().baudRate, 9600);
}

} // namespace
