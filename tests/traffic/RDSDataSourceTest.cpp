/*
 * Feeds RDSDataSource from a replay file, the receiver library, fake receivers, a pseudo-terminal
 * posing as a serial port, and directly queued groups. The results are seen in two places: a
 * recorder on the message store lists the added messages, and a recorder on the source lists its
 * status changes and health percentages. Opened inputs are read on a worker thread, so the tests
 * wait, with a time limit, for an event before they compare lists. Recorders are attached before
 * an input is opened, so that the first status is not missed.
 */
#include "traffic/RDSDataSource.h"

#include "traffic/TMCMessageStore.h"
#include "traffic/TrafficErrors.h"

#include "framework/core/ErrorInfo.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/traffic/SourceEventRecorder.h"
#include "tests/support/traffic/StoreEventRecorder.h"
#include "tests/support/traffic/TestTrafficClock.h"
#include "tests/support/traffic/TrafficFixture.h"
#include "tools/writers/traffic/RdsGroupWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Statuses = std::vector<DWORD>;

// An upper limit only: a wait ends as soon as its condition holds, so a passing test does not take
// this long.
constexpr auto kTimeout = 10s;

AlertCMessage Message(std::uint16_t event, std::uint16_t location) {
    AlertCMessage m;
    m.event = event;
    m.location = location;
    m.extent = 1;
    return m;
}

// Gives the error code kept for the calling thread, 0 when there is none. Call it on the thread
// that made the failing call, before the next call on the source.
std::uint32_t LastError() {
    IErrorInfo* info = GetThreadErrorInfo();
    return info != nullptr ? info->GetErrorCode() : 0;
}

// The line speed the terminal side of a pseudo-terminal is set to, 0 when it cannot be read.
speed_t LineSpeed(const PseudoTerminal& line) {
    // Line settings belong to the terminal and not to a descriptor, so a second open sees what the
    // port set. O_NOCTTY keeps the terminal from becoming the controlling one of the test process,
    // and O_NONBLOCK keeps open from waiting for a carrier.
    const int fd = ::open(line.TerminalPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios mode{};
    const bool read = fd >= 0 && ::tcgetattr(fd, &mode) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return read ? ::cfgetispeed(&mode) : 0;
}

// Waits (bounded) until the port has read every byte sent to it: nothing left in the input
// queue of the terminal side.
bool WaitUntilRead(const PseudoTerminal& line) {
    const int fd = ::open(line.TerminalPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    // Starts at -1 so that an ioctl that keeps failing ends in false at the deadline, not in a
    // queue taken for empty.
    int queued = -1;
    while ((::ioctl(fd, FIONREAD, &queued) != 0 || queued != 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    ::close(fd);
    return queued == 0;
}

// True when the statuses hold `later` somewhere after the first `first`.
bool StatusAfter(const Statuses& statuses, DWORD first, DWORD later) {
    const auto at = std::find(statuses.begin(), statuses.end(), first);
    // The end check must come first, as at + 1 is valid only for a found element. With first =
    // kFailed and later = kWaiting, {kFailed, kWaiting} gives true and {kWaiting, kFailed} gives
    // false.
    return at != statuses.end() && std::find(at + 1, statuses.end(), later) != statuses.end();
}

// Gives each test its own device folder, an opened store and the text of a short broadcast.
// Members are built in the order declared: the store takes the clock and the recorder takes the
// store, so this order must stay, and destruction runs the other way round.
class RDSDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The traffic data must be on disk before the store opens its folder.
        fixture_.Write(root_);
        ASSERT_TRUE(store_.Open(TrafficFixture::kTmcFolder, L"en"));
        const RdsGroupWriter service(TrafficFixture::kPi);
        // The quantifier 2 becomes the "for 2 km" of the message text that the tests expect.
        const auto multi = service.Multi(Message(102, 5002), 1, {{AlertC::kQuantifier5, 2}});
        std::vector<RdsGroup> groups = {service.Single(Message(101, 5003)),
                                        service.OtherGroup(0, 0x4B49, 0x4E47)};
        groups.insert(groups.end(), multi.begin(), multi.end());
        // Writes each group twice, as a broadcast repeats them: one single group, one group of
        // another type and the two groups of the multi-group message make eight lines. The
        // repetitions must not add messages.
        broadcast_ = RdsGroupWriter::Lines(groups, true);
    }

    TempDeviceRoot root_;
    TrafficFixture fixture_;
    TestTrafficClock clock_{1798372800};
    TMCMessageStore store_{&clock_};
    StoreEventRecorder messages_{store_};
    std::string broadcast_; // eight group lines: two messages
};

RUVATO_THREADED_SUITE(RDSDataSourceTest);

TEST_F(RDSDataSourceTest, ReplayFileFeedsTheStore) {
    // Noise and a last line without its line end, as a cut recording has them.
    root_.WriteHostFile(L"\\Nav\\replay.rds",
                        broadcast_ + "garbage\n" + std::string(200, 'F') + "\n\nD301840F24655002");
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    ASSERT_TRUE(source.openReplayFile(L"\\Nav\\replay.rds"));
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReplayEnded, kTimeout));
    EXPECT_EQ(events.Statuses(), (Statuses{RDSDataSource::kWaiting, RDSDataSource::kReceiving,
                                           RDSDataSource::kReplayEnded}));
    // Nine of eleven lines were groups.
    EXPECT_EQ(events.Healths(), (Statuses{81}));
    EXPECT_EQ(messages_.Take(), (Strings{"added 1", "added 2", "added 3"}));
    const auto texts = messages_.TakeTexts();
    EXPECT_EQ(texts[1], L"B7 Eastgate - Kingsbridge Centre\nslow traffic for 2 km");
    // The last line: a single group of an unknown event at an unknown location.
    EXPECT_EQ(texts[2], L"20482\ntraffic problem 1125");

    source.Close();
    EXPECT_EQ(source.GetStatus(), RDSDataSource::kNoInput);
}

TEST_F(RDSDataSourceTest, InputsThatCannotOpenLeaveNoInput) {
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    EXPECT_FALSE(source.openReplayFile(L"\\Nav\\missing.rds"));
    EXPECT_EQ(LastError(), static_cast<std::uint32_t>(TrafficError::kNoReplayFile));
    EXPECT_EQ(source.GetStatus(), RDSDataSource::kFailed);

    EXPECT_FALSE(source.openPort(1)); // COM1: is no allowed device
    EXPECT_EQ(LastError(), static_cast<std::uint32_t>(TrafficError::kNoPort));
    // Port -1 means no port: the call succeeds and clears the failed status left by the calls
    // before it.
    EXPECT_TRUE(source.openPort(-1));
    EXPECT_EQ(source.GetStatus(), RDSDataSource::kNoInput);

    EXPECT_FALSE(source.openGNSDevice(2));
    EXPECT_EQ(LastError(), static_cast<std::uint32_t>(TrafficError::kNoReceiver));
    EXPECT_EQ(source.sendCommand(1, 0, 1017), 0u); // no receiver open

    // No recording for the receiver library: the receiver does not start.
    ASSERT_TRUE(source.openGNSDevice(1));
    // The open call itself succeeds; that the receiver does not start is reported later as a
    // status, so the test waits until all five changes are there.
    EXPECT_TRUE(events.WaitForCount(5, kTimeout));
    EXPECT_EQ(events.Statuses(),
              (Statuses{RDSDataSource::kFailed, RDSDataSource::kNoInput, RDSDataSource::kFailed,
                        RDSDataSource::kNoInput, RDSDataSource::kFailed}));
}

TEST_F(RDSDataSourceTest, ReceiverDeviceReadsThroughTheReceiverLibrary) {
    // The receiver library takes its groups from this recording, so it must exist before the
    // device is opened.
    root_.WriteHostFile(GpsTmc::kRdsLogPath, broadcast_);
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    ASSERT_TRUE(source.openGNSDevice(1));
    ASSERT_TRUE(messages_.WaitFor(2, kTimeout));
    EXPECT_EQ(messages_.Take(), (Strings{"added 1", "added 2"}));
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReceiving, kTimeout));
    EXPECT_EQ(source.sendCommand(1, 0, 1017), 1u);
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReceiving, kTimeout));
    source.Close();
    EXPECT_EQ(source.sendCommand(1, 0, 1017), 0u);
    // Only the two ends of the list are checked; the changes around the tuner command are left
    // open.
    EXPECT_EQ(events.Statuses().front(), RDSDataSource::kWaiting);
    EXPECT_EQ(events.Statuses().back(), RDSDataSource::kNoInput);
}

// A receiver whose tuner hangs until the test lets it go.
class HangingReceiver final : public IRdsReceiver {
public:
    // The event handle stays the test's property: the receiver only waits on it and does not close
    // it.
    explicit HangingReceiver(HANDLE release) : release_(release) {}
    bool Open() override { return true; }
    void Close() override {}
    int ReadTMC(char*, int) override { return 0; }
    bool ControlTuner(DWORD, DWORD, DWORD) override {
        // The wait is limited to 30 seconds, so a test that never sets the event still comes to an
        // end.
        WaitForSingleObject(release_, 30000);
        return true;
    }
    // A recognisable value: the test finds this 7 again as the first health the source reports.
    DWORD GetRdsHealth() override { return 7; }

private:
    HANDLE release_;
};

TEST_F(RDSDataSourceTest, TunerCommandGivesUpAfterItsTimeOut) {
    // A manual-reset event, not yet set: once set it stays so, and a wait that begins after
    // SetEvent returns at once too.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    source.SetReceiverFactory([&] { return std::make_unique<HangingReceiver>(release); });
    ASSERT_TRUE(source.openGNSDevice(1));
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kWaiting, kTimeout));
    EXPECT_EQ(source.sendCommand(80, 1, 0xD301), 0u);
    EXPECT_EQ(LastError(), static_cast<std::uint32_t>(TrafficError::kCommandTimedOut));
    // The order matters: the worker may still sit in the tuner call, so it is let go before Close,
    // and the handle is closed only when the source no longer uses the receiver that waits on it.
    SetEvent(release);
    source.Close();
    CloseHandle(release);
    EXPECT_EQ(events.Healths().front(), 7u);
}

// A receiver that answers every tuner command and records it in the test's list.
class RecordingReceiver final : public IRdsReceiver {
public:
    // Holds references only, so the mutex and the list must outlive the receiver; the test
    // declares them before the source for that reason.
    RecordingReceiver(std::mutex& lock, std::vector<std::vector<DWORD>>& commands)
        : lock_(lock), commands_(commands) {}
    bool Open() override { return true; }
    void Close() override {}
    int ReadTMC(char*, int) override { return 0; }
    bool ControlTuner(DWORD command, DWORD parameter, DWORD value) override {
        std::lock_guard<std::mutex> guard(lock_);
        commands_.push_back({command, parameter, value});
        return true;
    }
    DWORD GetRdsHealth() override { return 0; }

private:
    std::mutex& lock_;
    std::vector<std::vector<DWORD>>& commands_;
};

// A listener of the worker's status (the traffic manager tunes when the receiver waits)
// sends a command on the worker's own thread: it runs at once instead of waiting for the
// worker, which would only time out.
TEST_F(RDSDataSourceTest, ACommandFromAListenerOfTheWorkerRunsAtOnce) {
    std::mutex commandLock;
    std::vector<std::vector<DWORD>> commands;
    RDSDataSource source(store_);
    source.SetReceiverFactory(
        [&] { return std::make_unique<RecordingReceiver>(commandLock, commands); });
    struct Tuner {
        explicit Tuner(RDSDataSource& tuned) : source(tuned) {}
        RDSDataSource& source;
        std::mutex lock;
        std::condition_variable answered;
        std::vector<DWORD> results;
        void OnStatus(DWORD status) {
            if (status != RDSDataSource::kWaiting)
                return;
            // The command runs before the lock is taken, so the test's thread is not shut out of
            // results while the tuner works.
            const DWORD result = source.sendCommand(1, 0, 1017);
            std::lock_guard<std::mutex> guard(lock);
            results.push_back(result);
            answered.notify_all();
        }
        vexo::ConnectionList& GetConnectionList() { return connections; }
        vexo::ConnectionList connections;
    } tuner{source};
    source.StatusEvent().connect(&tuner, &Tuner::OnStatus);
    ASSERT_TRUE(source.openGNSDevice(1));
    {
        // The inner block frees the lock before disconnect and Close. A status handler still
        // running on the worker needs the same lock, and Close could otherwise wait for a worker
        // that waits for the test.
        std::unique_lock<std::mutex> guard(tuner.lock);
        // The predicate covers an answer that came before the wait began, as well as a wake-up
        // without an answer.
        ASSERT_TRUE(
            tuner.answered.wait_for(guard, kTimeout, [&] { return !tuner.results.empty(); }));
        EXPECT_EQ(tuner.results.front(), 1u);
    }
    // The tuner is declared after the source and so is destroyed first; it must be off the event
    // by then. The status change made by Close no longer reaches it.
    source.StatusEvent().disconnect(&tuner);
    source.Close();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), (std::vector<DWORD>{1, 0, 1017}));
}

TEST_F(RDSDataSourceTest, QueuedGroupsAndTheLog) {
    RDSDataSource source(store_);
    source.SetLogPath(L"\\Nav\\rds.log");
    source.setLogMask(RDSDataSource::kLogGroups);
    EXPECT_TRUE(source.testLogMask(2));
    EXPECT_FALSE(source.testLogMask(4));
    // The mode is kept as raw bits: the same integer comes back, without a conversion to or from
    // float.
    source.setMode(0x3F800000); // the bits of 1.0f
    EXPECT_EQ(source.getMode(), 0x3F800000u);

    const RdsGroupWriter service(TrafficFixture::kPi);
    const RdsGroup group = service.Single(Message(401, 5002));
    // No input is open here: the four 16-bit blocks go in as two 32-bit words, and the message is
    // in the store when the call returns, so no wait is needed.
    source.queueData(RdsGroupWriter::FirstWord(group), RdsGroupWriter::SecondWord(group));
    EXPECT_EQ(messages_.Take(), (Strings{"added 1"}));
    // The log is closed before it is read, so that the whole text is in the file.
    source.closeLog();
    EXPECT_EQ(root_.ReadHostFile(L"\\Nav\\rds.log"), FormatRdsGroupLine(group));

    source.setLogMask(RDSDataSource::kLogBadLines);
    root_.WriteHostFile(L"\\Nav\\replay.rds", "0123\n" + FormatRdsGroupLine(group));
    SourceEventRecorder events(source);
    ASSERT_TRUE(source.openReplayFile(L"\\Nav\\replay.rds"));
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReplayEnded, kTimeout));
    source.closeLog();
    // The new mask replaces the old one, so the good group of the replay is not logged again. The
    // log is opened anew for appending: the line of the first half is still there, followed by the
    // bad one.
    EXPECT_EQ(root_.ReadHostFile(L"\\Nav\\rds.log"), FormatRdsGroupLine(group) + "bad: 0123\n");
}

TEST_F(RDSDataSourceTest, SerialPortFeedsTheStore) {
    PseudoTerminal line;
    line.Attach(L"COM4:");
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    ASSERT_TRUE(source.openPort(4));
    EXPECT_EQ(LineSpeed(line), static_cast<speed_t>(B38400));

    // The receiver's lines end in CR LF; a write may end inside a line.
    std::string crlf;
    // The step is made inside the loop, past each line feed. This relies on the last line of
    // broadcast_ ending in one too: a failed find would give npos, and npos + 1 starts again at 0.
    for (std::size_t start = 0; start < broadcast_.size();) {
        const std::size_t end = broadcast_.find('\n', start);
        crlf += broadcast_.substr(start, end - start) + "\r\n";
        start = end + 1;
    }
    // A line is 16 digits plus CR LF, 18 bytes, so the cut at 27 falls after the ninth digit of
    // the second line.
    ASSERT_TRUE(line.Send(crlf.substr(0, 27)));
    ASSERT_TRUE(line.Send(crlf.substr(27)));
    ASSERT_TRUE(messages_.WaitFor(2, kTimeout));
    EXPECT_EQ(messages_.Take(), (Strings{"added 1", "added 2"}));
    EXPECT_EQ(messages_.TakeTexts()[1], L"B7 Eastgate - Kingsbridge Centre\nslow traffic for 2 km");
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReceiving, kTimeout));
    ASSERT_TRUE(events.WaitForHealth(100, kTimeout));

    // Nine of ten lines since the port opened were groups.
    const RdsGroupWriter service(TrafficFixture::kPi);
    // This group line ends in LF alone, which the port must accept as well as CR LF. The health
    // falls from 8 of 8 to 9 of 10 lines, 90.
    ASSERT_TRUE(line.Send("garbage\r\n" + FormatRdsGroupLine(service.Single(Message(401, 5002)))));
    ASSERT_TRUE(messages_.WaitFor(1, kTimeout));
    EXPECT_EQ(messages_.Take(), (Strings{"added 3"}));
    ASSERT_TRUE(events.WaitForHealth(90, kTimeout));
    EXPECT_EQ(events.Healths().back(), 90u);
    EXPECT_EQ(source.sendCommand(1, 0, 1017), 0u); // no tuner behind a plain port

    source.Close();
    // The bad line lowers the health but must not change the status, so no fourth entry appears.
    EXPECT_EQ(events.Statuses(), (Statuses{RDSDataSource::kWaiting, RDSDataSource::kReceiving,
                                           RDSDataSource::kNoInput}));
    // The port is free again for the next input.
    ASSERT_TRUE(source.openPort(4, CBR_9600));
    EXPECT_EQ(LineSpeed(line), static_cast<speed_t>(B9600));
}

TEST_F(RDSDataSourceTest, AnUnpluggedReceiverIsNoticedAndReadAgainWhenItComesBack) {
    // Held by pointer so that the test can destroy the terminal, which stands for pulling the
    // plug.
    auto line = std::make_unique<PseudoTerminal>();
    line->Attach(L"COM4:");
    RDSDataSource source(store_);
    SourceEventRecorder events(source);
    ASSERT_TRUE(source.openPort(4));
    const RdsGroupWriter service(TrafficFixture::kPi);
    // Unplugged in the middle of a line: the cut line is dropped, not joined to the next.
    // It comes in one write with a whole group, so it has been read once that group's
    // message is there.
    ASSERT_TRUE(line->Send(FormatRdsGroupLine(service.Single(Message(101, 5003))) + "D301840F"));
    ASSERT_TRUE(messages_.WaitFor(1, kTimeout));
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kReceiving, kTimeout));
    // Bytes still queued would be lost with the terminal, and the source would then never have
    // held a cut line.
    ASSERT_TRUE(WaitUntilRead(*line));
    line.reset();
    ASSERT_TRUE(events.WaitForStatus(RDSDataSource::kFailed, kTimeout));
    EXPECT_EQ(events.Healths().back(), 0u);
    EXPECT_EQ(source.GetStatus(), RDSDataSource::kFailed);

    line = std::make_unique<PseudoTerminal>(); // plugged in again
    line->Attach(L"COM4:");
    // The first open already put kWaiting in the list, so only one that follows the failure shows
    // that the source opened the port again by itself.
    ASSERT_TRUE(events.WaitFor(
        [](const Statuses& statuses, const Statuses&) {
            return StatusAfter(statuses, RDSDataSource::kFailed, RDSDataSource::kWaiting);
        },
        kTimeout));
    // Joined to the eight digits left over, this line would have 24 digits and be no group: the
    // second message would be missing and the health below 100.
    ASSERT_TRUE(line->Send(FormatRdsGroupLine(service.Single(Message(401, 5002)))));
    ASSERT_TRUE(messages_.WaitFor(2, kTimeout));
    EXPECT_EQ(messages_.Take(), (Strings{"added 1", "added 2"}));
    ASSERT_TRUE(events.WaitFor(
        [](const Statuses& statuses, const Statuses&) {
            return StatusAfter(statuses, RDSDataSource::kFailed, RDSDataSource::kReceiving);
        },
        kTimeout));
    EXPECT_EQ(events.Healths().back(), 100u);
    source.Close();
}

TEST_F(RDSDataSourceTest, PortsThatCannotBeReadAreRefused) {
    PseudoTerminal line;
    line.Attach(L"COM4:");
    RDSDataSource holder(store_); // keeps COM4: open for the sharing case
    struct Case {
        const char* what;
        int port;
        DWORD baud;
        bool holdPort;
    };
    const Case cases[] = {
        {"no allowed device", 7, RDSDataSource::kDefaultBaudRate, false},
        {"a negative port", -2, RDSDataSource::kDefaultBaudRate, false},
        {"a line speed the port does not take", 4, 12345, false},
        {"a port another input reads", 4, RDSDataSource::kDefaultBaudRate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.holdPort) {
            // Only the last case needs the port taken. The Close at the end of each round frees
            // it, and does no harm when nothing was opened.
            ASSERT_TRUE(holder.openPort(4));
        }
        RDSDataSource source(store_);
        SourceEventRecorder events(source);
        EXPECT_FALSE(source.openPort(c.port, c.baud));
        EXPECT_EQ(LastError(), static_cast<std::uint32_t>(TrafficError::kNoPort));
        EXPECT_EQ(source.GetStatus(), RDSDataSource::kFailed);
        // The source is new in each round, so a refusal must show as exactly one change, without a
        // waiting status before it.
        EXPECT_EQ(events.Statuses(), (Statuses{RDSDataSource::kFailed}));
        holder.Close();
    }
    // None of the refusals kept the port: it opens now.
    RDSDataSource source(store_);
    EXPECT_TRUE(source.openPort(4));
}

} // namespace
