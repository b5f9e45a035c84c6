#include "positioning/SerialPort.h"

#include "framework/core/TraceHook.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr std::int32_t kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr DWORD kDeviceDcbLength = 28; // the device's DCB size
} // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::IsAllowedBaudRate(std::int32_t baud) {
    return std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) != std::end(kBaudRates);
}

bool SerialPort::Open(std::int32_t portNumber, const wchar_t* prefix) {
    if (state_ != SerialPortState::Closed)
        return false;
    // The name only selects an entry of the platform's table of allowed devices.
    const std::wstring name =
        std::wstring(prefix != nullptr ? prefix : L"COM") + std::to_wstring(portNumber) + L":";
    const HANDLE opened = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    handle_ = opened;
    state_ = SerialPortState::Ready;
    return true;
}

bool SerialPort::Configure(const GpsPortSettings& settings) {
    if (state_ == SerialPortState::Closed)
        return false;
    dcb_.DCBlength = kDeviceDcbLength;
    dcb_.ByteSize = 8;
    dcb_.Parity = NOPARITY;
    dcb_.StopBits = ONESTOPBIT;
    dcb_.XonLim = dcb_.XoffLim = 0;
    dcb_.wReserved = dcb_.wReserved1 = 0;
    dcb_.XonChar = dcb_.XoffChar = dcb_.ErrorChar = dcb_.EofChar = dcb_.EvtChar = 0;
    // Every flag off but binary mode; RTS as the owner asked.
    DCB fresh{};
    fresh.DCBlength = dcb_.DCBlength;
    fresh.BaudRate = dcb_.BaudRate;
    fresh.ByteSize = dcb_.ByteSize;
    fresh.Parity = dcb_.Parity;
    fresh.StopBits = dcb_.StopBits;
    dcb_ = fresh;
    dcb_.fBinary = 1;
    dcb_.fRtsControl = rtsOn_ != 0 ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb_.fTXContinueOnXoff = 0;
    // Any other rate keeps the one of the last configuration.
    if (IsAllowedBaudRate(settings.baudRate))
        dcb_.BaudRate = static_cast<DWORD>(settings.baudRate);
    if (!SetCommState(handle_, &dcb_)) {
        state_ = SerialPortState::Failed;
        return false;
    }
    state_ = SerialPortState::Ready;
    return SetTimeouts(settings.timeout);
}

bool SerialPort::OpenAndConfigure(const GpsPortSettings& settings) {
    if (!Open(settings.portNumber, settings.prefix.c_str()))
        return false;
    // A port that opens but refuses its configuration cannot be read as a receiver:
    // answering true would let callers read at the wrong line speed. It is closed again,
    // so the caller's next attempt opens it afresh.
    if (!Configure(settings)) {
        Close();
        return false;
    }
    return true;
}

bool SerialPort::SetTimeouts(std::int32_t seconds) {
    if (state_ == SerialPortState::Closed)
        return false;
    const DWORD milliseconds = static_cast<DWORD>(seconds) * 1000u;
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, milliseconds, 0, milliseconds};
    if (!SetCommTimeouts(handle_, &timeouts)) {
        state_ = SerialPortState::Failed;
        return false;
    }
    state_ = SerialPortState::Ready;
    return true;
}

std::int32_t SerialPort::Read(void* buffer, std::int32_t count) {
    if (state_ == SerialPortState::Closed)
        return -1;
    if (count < 0)
        count = 0;
    std::memset(buffer, 0, static_cast<size_t>(std::min(count, 4)));
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(count), &read, nullptr)) {
        TraceHook(L"\nReadFile(0x%p, 0x%p, %d, %d, %d) returned 0x0:\nLastError: %d\nThreadID: "
                  L"0x%X\n",
                  handle_.load(), buffer, count, static_cast<int>(read), 0,
                  static_cast<int>(GetLastError()), GetCurrentThreadId());
        state_ = SerialPortState::Failed;
        return -1;
    }
    if (read == 0) {
        state_ = SerialPortState::NoData;
        return 0;
    }
    if (read > static_cast<DWORD>(count)) {
        TraceHook(L"\nReadFile(0x%p, 0x%p, %d, %d, %d) BytesRead > BytesRequested:\nLastError: "
                  L"%d\nThreadID: 0x%X\n",
                  handle_.load(), buffer, count, static_cast<int>(read), 0,
                  static_cast<int>(GetLastError()), GetCurrentThreadId());
        state_ = SerialPortState::Overrun;
        return 0;
    }
    state_ = SerialPortState::Ready;
    return static_cast<std::int32_t>(read);
}

bool SerialPort::Write(const void* bytes, std::int32_t count) {
    if (state_ == SerialPortState::Closed)
        return false;
    DWORD written = 0;
    if (!WriteFile(handle_, bytes, static_cast<DWORD>(count < 0 ? 0 : count), &written, nullptr)) {
        state_ = SerialPortState::Failed;
        return false;
    }
    if (written < static_cast<DWORD>(count)) {
        state_ = SerialPortState::NoData;
        return false;
    }
    state_ = SerialPortState::Ready;
    return true;
}

bool SerialPort::WriteLine(const std::wstring& text) {
    if (state_ == SerialPortState::Closed)
        return false;
    auto narrow = [](const std::wstring& wide) {
        std::vector<char> bytes(wide.size() * 2 + 1);
        const size_t n = WideToAnsi(bytes.data(), wide.c_str(), bytes.size());
        return std::string(bytes.data(), n);
    };
    const std::string line = narrow(text);
    const std::string terminator = narrow(lineTerminator_);
    if (Write(line.data(), static_cast<std::int32_t>(line.size())))
        Write(terminator.data(), static_cast<std::int32_t>(terminator.size()));
    return state_ == SerialPortState::Ready;
}

void SerialPort::Close() {
    const HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    state_ = SerialPortState::Closed;
}

void SerialPort::Abort() {
    const HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}
