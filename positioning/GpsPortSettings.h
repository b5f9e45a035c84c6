#pragma once
// What opening a receiver's serial port needs: port number, time-out (seconds), baud
// rate and device-name prefix, with the defaults COM1, 4800 baud, 5 s. The other fields
// are carried for other owners.

#include <cstdint>
#include <string>

struct GpsPortSettings {
    std::int32_t portNumber = 1;
    std::int32_t timeout = 5; // seconds, for reads and writes
    std::int32_t baudRate = 4800;
    std::int32_t reserved1[4] = {};
    std::wstring firstControl = L"enable";
    std::int32_t reserved2[6] = {};
    std::wstring secondControl = L"enable";
    std::int32_t reserved3[3] = {};
    std::int32_t dataBits = 8;
    std::wstring parity = L"N";
    std::wstring stopBits = L"1";
    std::int32_t reserved4[5] = {};
    std::wstring prefix = L"COM";
    // What the preferences' receiver settings carry beyond the port opener's needs: the
    // receiver type (0, 1 or 2), the port of an external TMC receiver, and whether the prefix
    // is to be used.
    std::int32_t receiverType = 1;
    std::int32_t extTmcPort = 2;
    bool usePrefix = false;
};
