#pragma once
// [Serial Port] of the GPS configuration: port number, baud rate and time-out, and the
// device-name prefix that is kept only in memory.

#include "positioning/GpsSettingsSection.h"

#include <cstdint>
#include <string>

class SerialPortSection : public GpsSettingsSection {
public:
    SerialPortSection();
    SerialPortSection(const SerialPortSection&) = default;
    SerialPortSection& operator=(const SerialPortSection&) = default;

    void read() override;
    void write() override;

    // The prefix holds at most three characters; a longer one is cut there.
    static constexpr std::size_t kMaxPrefixChars = 3;

    std::int32_t portNum = 1;
    std::int32_t baudRate = 4800;
    std::int32_t timeout = 5000; // seconds once loaded (5 when the key is missing)
    std::wstring prefix = L"COM";
};
