// Serial ports of the platform layer over pseudo-terminal pairs.
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/serial/Serial.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Opens without overlapped I/O, so reads and writes block the calling thread as far as the port's
// time-outs allow.
HANDLE OpenPort(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Whether the thread sleeps in the kernel (state 'S' in its stat line).
bool ThreadIsBlocked(long tid) {
    // The line has the form "42 (name) S ...". The name may itself hold spaces and parentheses, so
    // the state is taken two places after the last ')'. If the thread is gone, the line is empty
    // and the answer is false.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'S';
}

class SerialPortApiTest : public ::testing::Test {
protected:
    // The device table outlives the test, so its entries would still open ports in the next one.
    void TearDown() override { platform::ClearSerialDevices(); }
};

RUVATO_THREADED_SUITE(SerialPortApiTest);

TEST_F(SerialPortApiTest, OnlyDeviceNamesOfTheTableOpen) {
    PseudoTerminal line;
    line.Attach(L"COM3:");
    // The table takes a path without checking that it exists; the open fails later, with the same
    // error as for an unknown name.
    ASSERT_TRUE(platform::SetSerialDevice(L"USB3:", line.TerminalPath() + "-not-there"));

    struct Case {
        const wchar_t* name;
        bool opens;
        DWORD error;
    } cases[] = {
        {L"COM3:", true, 0},
        {L"com3:", true, 0}, // letters compare case-insensitively
        {L"COM4:", false, ERROR_FILE_NOT_FOUND},
        {L"COM03:", false, ERROR_FILE_NOT_FOUND},
        {L"TTY1:", false, ERROR_FILE_NOT_FOUND},
        {L"USB3:", false, ERROR_FILE_NOT_FOUND}, // allowed, but its host device is missing
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HANDLE port = OpenPort(c.name);
        EXPECT_EQ(port != INVALID_HANDLE_VALUE, c.opens) << testing::PrintToString(c.name);
        if (port != INVALID_HANDLE_VALUE)
            CloseHandle(port);
        else
            EXPECT_EQ(GetLastError(), c.error) << testing::PrintToString(c.name);
    }
}

TEST_F(SerialPortApiTest, NamesThatAreNotDeviceNamesAreRefused) {
    // An accepted name such as "COM3:" has letters, a number and a closing colon; these lack one
    // of the parts or hold something more.
    for (const wchar_t* name : {L"COM:", L"3:", L"COM3", L"../COM3:", L"COM3:x", L"C OM3:", L""})
        EXPECT_FALSE(platform::SetSerialDevice(name, "/dev/null")) << testing::PrintToString(name);
    EXPECT_TRUE(platform::FindSerialDevice(L"COM3").empty());
}

TEST_F(SerialPortApiTest, SettingTextFillsTheTable) {
    // Entries are parted by semicolons and split at the "=". "bad" is no device name, "COM5:" has
    // no path and one entry is empty; they are passed over without stopping the entries after
    // them, which leaves 3.
    EXPECT_EQ(platform::AddSerialDevicesFromSetting(
                  "COM1:=/dev/ttyUSB0;usb2:=/dev/ttyACM0;bad=/dev/x;COM5:=;;NMEA7:=/dev/ttyS1"),
              3);
    EXPECT_EQ(platform::FindSerialDevice(L"COM1:"), "/dev/ttyUSB0");
    EXPECT_EQ(platform::FindSerialDevice(L"USB2:"), "/dev/ttyACM0");
    EXPECT_EQ(platform::FindSerialDevice(L"nmea7:"), "/dev/ttyS1");
    EXPECT_TRUE(platform::FindSerialDevice(L"COM5:").empty());
}

TEST_F(SerialPortApiTest, AHostFileThatIsNoTerminalIsRefused) {
    char path[] = "/tmp/ruvato-serial-XXXXXX";
    // mkstemp creates the file under the name it fills in, so the path exists and the open below
    // fails because of what the file is.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    platform::SetSerialDevice(L"COM2:", path);
    EXPECT_EQ(OpenPort(L"COM2:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    unlink(path);
}

TEST_F(SerialPortApiTest, APortOpensOnceAndAgainAfterItsHandleCloses) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE first = OpenPort(L"COM1:");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The first handle holds the port alone. A second open fails until that handle is closed, even
    // within the same process.
    EXPECT_EQ(OpenPort(L"COM1:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(CloseHandle(first));
    HANDLE second = OpenPort(L"COM1:");
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(second);
}

TEST_F(SerialPortApiTest, CommStateSetsTheLineSpeed) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE port = OpenPort(L"COM1:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    for (DWORD baud : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u}) {
        DCB dcb{};
        dcb.DCBlength = sizeof(DCB);
        dcb.BaudRate = baud;
        dcb.ByteSize = 8;
        ASSERT_TRUE(SetCommState(port, &dcb)) << baud;
        DCB back{};
        ASSERT_TRUE(GetCommState(port, &back));
        EXPECT_EQ(back.BaudRate, baud);
        EXPECT_EQ(back.ByteSize, 8);
    }
    // An unknown speed is refused, not rounded: 4801 does not become 4800.
    for (DWORD baud : {0u, 4801u, 100000u}) {
        DCB dcb{};
        dcb.BaudRate = baud;
        dcb.ByteSize = 8;
        EXPECT_FALSE(SetCommState(port, &dcb)) << baud;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    // 115200 is the last speed that the first loop set.
    EXPECT_EQ(back.BaudRate, 115200u); // a refused state changes nothing
    CloseHandle(port);
}

TEST_F(SerialPortApiTest, CommCallsNeedASerialHandle) {
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
    EXPECT_FALSE(SetCommState(reinterpret_cast<HANDLE>(0x1234), &dcb));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetCommTimeouts(reinterpret_cast<HANDLE>(0x1234), &timeouts));
    // An event is a real handle of the wrong kind, so the error differs from that for the made-up
    // handle above.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_FALSE(GetCommState(event, &dcb));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    CloseHandle(event);
}

TEST_F(SerialPortApiTest, ReadsAndWritesCrossTheLine) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE port = OpenPort(L"COM1:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // The fields are the read interval, the read multiplier and constant, and the write multiplier
    // and constant. MAXDWORD in the first two makes a read return as soon as any byte is there,
    // after a wait of at most 5000 ms.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, 5000, 0, 5000};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    COMMTIMEOUTS back{};
    ASSERT_TRUE(GetCommTimeouts(port, &back));
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 5000u);

    const std::string command = "@NC 10001001\r\n";
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(port, command.data(), static_cast<DWORD>(command.size()), &written, nullptr));
    EXPECT_EQ(written, command.size());
    // The closing "\r\n" must arrive as sent, so the terminal may not translate line ends.
    EXPECT_EQ(line.Receive(command.size(), 10s), command);

    // Bytes already there come back at once, however long the wait for a first byte.
    ASSERT_TRUE(line.Send("$GPGGA,1*00\r\n"));
    std::string got;
    // One read may bring just a part of the 13 bytes, so they are gathered. A read that times out
    // gives 0 bytes and ends the test instead of looping on.
    while (got.size() < 13) {
        char buffer[32];
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
        ASSERT_GT(read, 0u);
        got.append(buffer, read);
    }
    EXPECT_EQ(got, "$GPGGA,1*00\r\n");
    CloseHandle(port);
}

TEST_F(SerialPortApiTest, ReadTimeOutsGiveBackWhatArrived) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE port = OpenPort(L"COM1:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    char buffer[32];
    // Starts at 99, so the 0 checked below must have been stored by the call.
    DWORD read = 99;

    // Nothing arrives within the wait for a first byte: no bytes, no failure.
    COMMTIMEOUTS firstByte{MAXDWORD, MAXDWORD, 50, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &firstByte));
    EXPECT_TRUE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(read, 0u);

    // Return at once: only what is there.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &immediate));
    EXPECT_TRUE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(read, 0u);

    // A total time-out ends a read that got fewer bytes than asked.
    COMMTIMEOUTS total{0, 0, 100, 0, 0};
    // With an interval of 0, a gap between bytes does not end the read. It asks for 32 bytes, gets
    // 3 and succeeds with those once the 100 ms are over.
    ASSERT_TRUE(SetCommTimeouts(port, &total));
    ASSERT_TRUE(line.Send("abc"));
    EXPECT_TRUE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "abc");
    CloseHandle(port);
}

TEST_F(SerialPortApiTest, ClosingTheHandleWakesABlockedRead) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE port = OpenPort(L"COM1:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS forever{0, 0, 0, 0, 0}; // a read waits for all its bytes
    ASSERT_TRUE(SetCommTimeouts(port, &forever));

    // The reader stores its kernel thread number here, the one under which /proc lists it; 0 means
    // that it has not started yet.
    std::atomic<long> tid{0};
    auto reader = std::async(std::launch::async, [&] {
        tid = syscall(SYS_gettid);
        char buffer[32];
        DWORD read = 0;
        const BOOL ok = ReadFile(port, buffer, sizeof(buffer), &read, nullptr);
        // The last error is kept per thread, so it is fetched in the reader and handed over with
        // the result.
        return std::make_pair(ok, GetLastError());
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The close is meant to meet a read that is already waiting, so it is held back until the
    // reader sleeps, for 10 seconds at most.
    while ((tid == 0 || !ThreadIsBlocked(tid)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(ThreadIsBlocked(tid));
    ASSERT_TRUE(CloseHandle(port));
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    const auto [ok, error] = reader.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
}

TEST_F(SerialPortApiTest, AnUnpluggedPeerFailsReadsAndWrites) {
    PseudoTerminal line;
    line.Attach(L"COM1:");
    HANDLE port = OpenPort(L"COM1:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, 5000, 0, 1000};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    line.Unplug();
    char buffer[32];
    DWORD read = 0;
    // A time-out would count as success with 0 bytes, so the failure and its error are what tell a
    // lost peer from a silent one.
    EXPECT_FALSE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(port, "x", 1, &written, nullptr));
    CloseHandle(port);
}

} // namespace
