#pragma once
// The serial ports the device's drivers have loaded, from the registry of active drivers,
// in ascending port order behind a cursor.

#include "platform/WinTypes.h"

#include <cstdint>
#include <map>
#include <string>

struct SerialPortInfo {
    std::wstring keyName;      // last component of the driver's registry key path, or empty
    std::wstring friendlyName; // the driver's "FriendlyName", or empty
};

class SerialPortList {
public:
    // Enumerates at once; the cursor stands on the lowest port.
    SerialPortList();
    ~SerialPortList();
    SerialPortList(const SerialPortList&) = delete;
    SerialPortList& operator=(const SerialPortList&) = delete;

    // Lists the ports afresh and puts the cursor on the lowest. Answers the error of
    // opening the active-drivers key, else that of closing it (0).
    LONG Enumerate();
    void Clear();

    // At the cursor; -1 and empty texts at the end.
    int GetPortNumber() const;
    std::wstring GetKeyName() const;
    std::wstring GetFriendlyName() const;
    // False at the end; otherwise steps on and answers true, also when that step reaches
    // the end.
    bool Next();

private:
    using PortMap = std::map<std::int32_t, SerialPortInfo>;

    PortMap ports;
    PortMap::const_iterator cursor;
};
