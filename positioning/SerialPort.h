#pragma once
// A GPS receiver's COM port: opened by number and prefix ("COM3:", "USB3:"), configured
// for 8 data bits, no parity, one stop bit at a whitelisted baud rate, read in chunks
// with a fixed time-out and written as bytes or text lines. No lock: one thread uses a
// port at a time; only Abort may come from another.

#include "platform/files/Files.h"
#include "platform/serial/Serial.h"
#include "positioning/GpsPortSettings.h"

#include <atomic>
#include <cstdint>
#include <string>

enum class SerialPortState : std::int32_t {
    Ready = 0,   // opened, configured, or the last read or write succeeded
    Closed = 1,  // after construction and after Close
    NoData = 2,  // a read returned nothing, or a write wrote fewer bytes than asked
    Overrun = 3, // a read reported more bytes than the buffer holds
    Failed = 4,  // ReadFile, WriteFile, SetCommState or SetCommTimeouts failed
};

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Only from Closed. The device name is the prefix ("COM" when null), the decimal port
    // number and ":".
    bool Open(std::int32_t portNumber, const wchar_t* prefix);
    bool Configure(const GpsPortSettings& settings);
    // Open, then Configure. False when either fails; a port whose configuration was
    // refused is closed again.
    bool OpenAndConfigure(const GpsPortSettings& settings);
    bool SetTimeouts(std::int32_t seconds);
    // Bytes read; 0 on a time-out (NoData) or an impossible count (Overrun); -1 when
    // closed or failed.
    std::int32_t Read(void* buffer, std::int32_t count);
    bool Write(const void* bytes, std::int32_t count);
    bool WriteLine(const std::wstring& text);
    void Close();
    // Closes the handle from another thread, which ends a read or write blocked on it;
    // the owner's operations then fail until its Close, which only resets the state.
    void Abort();

    SerialPortState State() const { return state_; }
    void SetRtsOn(bool on) { rtsOn_ = on ? 1 : 0; }
    void SetLineTerminator(const std::wstring& terminator) { lineTerminator_ = terminator; }
    const DCB& Dcb() const { return dcb_; }

    // The baud rates a port takes from its settings.
    static bool IsAllowedBaudRate(std::int32_t baud);

private:
    std::atomic<HANDLE> handle_{INVALID_HANDLE_VALUE};
    DCB dcb_{};
    std::uint8_t rtsOn_ = 0;
    SerialPortState state_ = SerialPortState::Closed;
    std::wstring lineTerminator_ = L"\r\n";
};
