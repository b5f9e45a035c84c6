#pragma once
// The serial port through which the receiver object sends the receiver's start command,
// with its settings, and the event that tells whether the command went out. The sender
// runs on a thread of the receiver object.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GpsPortSettings.h"
#include "positioning/SerialPort.h"

#include <string>

// The line that puts the receiver into NMEA output.
extern const std::wstring ReceiverStartCommand;

class SerialGpsInput {
public:
    SerialGpsInput();
    ~SerialGpsInput();
    SerialGpsInput(const SerialGpsInput&) = delete;
    SerialGpsInput& operator=(const SerialGpsInput&) = delete;

    // Writes the start command line (the port then ends it with one more "\r\n") and
    // fires startResult with whether the write succeeded, on the calling thread.
    void SendStartCommand();
    // The sender is stopped by waiting for its thread; nothing to cancel here.
    void CancelStartCommand() {}

    SerialPort& Port() { return port_; }
    GpsPortSettings& Settings() { return settings_; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    vexo::EventPublisher<bool> startResult;

private:
    vexo::ConnectionList connections_;
    HANDLE event_ = nullptr;
    CountedCriticalSection firingLock_;
    SerialPort port_;
    GpsPortSettings settings_;
};
