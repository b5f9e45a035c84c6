// Receiver ports over pseudo-terminal pairs: opening by number and prefix through the
// table of allowed devices, line speeds, reads with time-outs, writes, a vanished peer,
// and the start command.
#include "positioning/SerialPort.h"

#include "positioning/SerialGpsInput.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The line speed the terminal side is set to, read by the host directly.
speed_t LineSpeed(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios mode{};
    ::tcgetattr(fd, &mode);
    ::close(fd);
    return ::cfgetospeed(&mode);
}

GpsPortSettings Settings(int port, int baud, int timeout = 5) {
    GpsPortSettings settings;
    settings.portNumber = port;
    settings.baudRate = baud;
    settings.timeout = timeout;
    return settings;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { line.Attach(L"COM1:"); }
    PseudoTerminal line;
};

TEST_F(SerialPortTest, OpensAtEachWhitelistedBaudRate) {
    struct Case {
        int baud;
        speed_t speed;
    } cases[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                 {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const Case& c : cases) {
        SerialPort port;
        ASSERT_TRUE(port.OpenAndConfigure(Settings(1, c.baud))) << c.baud;
        EXPECT_EQ(port.State(), SerialPortState::Ready);
        EXPECT_EQ(port.Dcb().BaudRate, static_cast<DWORD>(c.baud));
        EXPECT_EQ(port.Dcb().ByteSize, 8);
        EXPECT_EQ(port.Dcb().Parity, NOPARITY);
        EXPECT_EQ(port.Dcb().StopBits, ONESTOPBIT);
        EXPECT_EQ(port.Dcb().fBinary, 1u);
        EXPECT_EQ(LineSpeed(line.TerminalPath()), c.speed) << c.baud;
    }
}

TEST_F(SerialPortTest, ARateOutsideTheWhitelistKeepsTheLastOne) {
    SerialPort port;
    ASSERT_TRUE(port.OpenAndConfigure(Settings(1, 9600)));
    ASSERT_TRUE(port.Configure(Settings(1, 4801)));
    EXPECT_EQ(port.Dcb().BaudRate, 9600u);
    EXPECT_EQ(LineSpeed(line.TerminalPath()), static_cast<speed_t>(B9600));
    ASSERT_TRUE(port.Configure(Settings(1, 115200)));
    EXPECT_EQ(port.Dcb().BaudRate, 115200u);
}

TEST_F(SerialPortTest, APortWhoseConfigurationIsRefusedIsNotReportedOpen) {
    // A fresh port has no earlier rate to keep: the line refuses rate 0.
    SerialPort port;
    EXPECT_FALSE(port.OpenAndConfigure(Settings(1, 4801)));
    EXPECT_EQ(port.State(), SerialPortState::Closed);
    // Opened and configured apart, the refusal shows in the state.
    ASSERT_TRUE(port.Open(1, nullptr));
    EXPECT_FALSE(port.Configure(Settings(1, 4801)));
    EXPECT_EQ(port.State(), SerialPortState::Failed);
    port.Close();
    EXPECT_TRUE(port.OpenAndConfigure(Settings(1, 4800)));
}

TEST_F(SerialPortTest, TheDeviceNameComesFromPrefixAndNumber) {
    PseudoTerminal com3, usb3;
    com3.Attach(L"COM3:");
    usb3.Attach(L"USB3:");
    struct Case {
        const wchar_t* prefix;
        PseudoTerminal* line;
    } cases[] = {{nullptr, &com3}, {L"COM", &com3}, {L"USB", &usb3}, {L"usb", &usb3}};
    for (const Case& c : cases) {
        SerialPort port;
        ASSERT_TRUE(port.Open(3, c.prefix)) << testing::PrintToString(c.prefix);
        ASSERT_TRUE(port.WriteLine(L"hello"));
        EXPECT_EQ(c.line->Receive(7, 10s), "hello\r\n");
    }
    for (const wchar_t* prefix : {L"../dev/tty", L"/dev/pts/", L"COM3:", L"TTY", L""}) {
        SerialPort port;
        EXPECT_FALSE(port.Open(3, prefix)) << testing::PrintToString(prefix);
        EXPECT_EQ(port.State(), SerialPortState::Closed);
    }
}

TEST_F(SerialPortTest, AnOpenPortIsNotOpenedAgain) {
    SerialPort port;
    ASSERT_TRUE(port.OpenAndConfigure(Settings(1, 4800)));
    EXPECT_FALSE(port.Open(1, nullptr));
    EXPECT_EQ(port.State(), SerialPortState::Ready);
    ASSERT_TRUE(port.WriteLine(L"still"));
    EXPECT_EQ(line.Receive(7, 10s), "still\r\n");
}

TEST_F(SerialPortTest, ClosedPortsRefuseEverything) {
    SerialPort port;
    char buffer[32];
    EXPECT_EQ(port.Read(buffer, sizeof(buffer)), -1);
    EXPECT_FALSE(port.Write("x", 1));
    EXPECT_FALSE(port.WriteLine(L"x"));
    EXPECT_FALSE(port.SetTimeouts(1));
    EXPECT_FALSE(port.Configure(Settings(1, 4800)));
    EXPECT_EQ(port.State(), SerialPortState::Closed);
}

TEST_F(SerialPortTest, SentencesAreReadInChunksAndASilentLineTimesOut) {
    SerialPort port;
    ASSERT_TRUE(port.OpenAndConfigure(Settings(1, 4800, 1)));
    const std::string sentences =
        NmeaSentenceWriter::Log({"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
                                 "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"});
    ASSERT_TRUE(line.Send(sentences));
    std::string got;
    while (got.size() < sentences.size()) {
        char buffer[32];
        const std::int32_t n = port.Read(buffer, sizeof(buffer));
        ASSERT_GT(n, 0);
        ASSERT_LE(n, 32);
        EXPECT_EQ(port.State(), SerialPortState::Ready);
        got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, sentences);
    char buffer[32];
    EXPECT_EQ(port.Read(buffer, sizeof(buffer)), 0); // nothing within the second
    EXPECT_EQ(port.State(), SerialPortState::NoData);
}

TEST_F(SerialPortTest, AReadOfFewerThanFourBytesStaysInItsBuffer) {
    SerialPort port;
    ASSERT_TRUE(port.OpenAndConfigure(Settings(1, 4800, 1)));
    ASSERT_TRUE(line.Send("$G"));
    auto two = std::make_unique<char[]>(2); // the sanitizer build catches a write past it
    std::int32_t got = 0;
    while (got < 2) {
        const std::int32_t n = port.Read(two.get() + got, 2 - got);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(std::string(two.get(), 2), "$G");
}

TEST_F(SerialPortTest, AVanishedPeerFailsTheNextRead) {
    SerialPort port;
    ASSERT_TRUE(port.OpenAndConfigure(Settings(1, 4800, 1)));
    line.Unplug();
    char buffer[32];
    EXPECT_EQ(port.Read(buffer, sizeof(buffer)), -1);
    EXPECT_EQ(port.State(), SerialPortState::Failed);
    EXPECT_FALSE(port.WriteLine(L"nobody"));
    EXPECT_EQ(port.State(), SerialPortState::Failed);
    port.Close();
    EXPECT_EQ(port.State(), SerialPortState::Closed);
}

class StartResultListener {
public:
    void OnResult(bool ok) { results.push_back(ok); }
    vexo::ConnectionList& GetConnectionList() { return connections; }
    std::vector<bool> results;
    vexo::ConnectionList connections;
};

TEST_F(SerialPortTest, TheStartCommandIsWrittenAndItsOutcomeAnnounced) {
    SerialGpsInput input;
    StartResultListener listener;
    ASSERT_TRUE(input.startResult.connect(&listener, &StartResultListener::OnResult));
    input.Settings().baudRate = 9600;
    ASSERT_TRUE(input.Port().OpenAndConfigure(input.Settings()));
    input.SendStartCommand();
    EXPECT_EQ(line.Receive(16, 10s), "@NC 10001001\r\n\r\n");
    line.Unplug();
    input.SendStartCommand();
    EXPECT_EQ(listener.results, (std::vector<bool>{true, false}));
    input.startResult.disconnect(&listener);
}

} // namespace
