#pragma once
// Listens on one COM port for NMEA text: opens the port at each baud rate of its list in
// turn (the whole list `passes` times), collects what arrives for up to 6000 ms per baud
// rate and stops at the first "$GP". A silent receiver is nudged with a wake-up sequence
// after every read that brought nothing. Runs on a thread of its own and reports through
// the port scan's events: found, one baud rate silent, port not openable.
//
// Only ports of the platform's table of allowed devices can be opened: a candidate port
// outside it fails at once and is never written to. The probe listens on its own COM port,
// or on a line it is given (IProbePort), whose clock times the listening.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/WorkerThread.h"
#include "positioning/GpsPortSettings.h"
#include "positioning/IProbePort.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EventHolder;

class NmeaPortProbe : public WorkerThread {
public:
    static constexpr DWORD kListenTime = 6000; // milliseconds per baud rate
    static constexpr DWORD kStopWait = 2000;   // milliseconds before stop closes the port
    static constexpr std::int32_t kReadSize = 32;
    // Written to a port after a read that brought nothing.
    static constexpr unsigned char kWakeUp[5] = {0xFF, 'V', 'V', 'V', 'V'};

    // state
    static constexpr std::int32_t kNotStarted = 0;
    static constexpr std::int32_t kStopped = 1; // stopped, or the port cannot be opened
    static constexpr std::int32_t kProbing = 2;
    static constexpr std::int32_t kSilent = 3; // the last baud rate stayed silent
    static constexpr std::int32_t kDetected = 4;

    // Results of probe.
    static constexpr std::int32_t kFound = 0;
    static constexpr std::int32_t kStopRequested = 3;
    static constexpr std::int32_t kNotOpenable = 4;
    static constexpr std::int32_t kNotFound = 5;

    // The events belong to the port scan and outlive the probe.
    NmeaPortProbe(std::int32_t port, EventHolder* foundEvent, EventHolder* silentEvent,
                  EventHolder* failedEvent);
    // Listens on the given line instead of the COM port; the line outlives the probe.
    NmeaPortProbe(std::int32_t port, EventHolder* foundEvent, EventHolder* silentEvent,
                  EventHolder* failedEvent, IProbePort& line);
    // Copies the events, state, baud rates, passes and port settings; the copy has a closed
    // COM port and a thread part of its own.
    NmeaPortProbe(const NmeaPortProbe& other);
    NmeaPortProbe& operator=(const NmeaPortProbe&) = delete;
    // Stops and waits for a thread that is still running.
    ~NmeaPortProbe() override;

    // Starts the thread; false when it cannot be created.
    virtual bool start();
    // Asks the thread to stop; when it has not ended within kStopWait, closes the port,
    // which ends a blocked read. Does not wait for the end (Join does).
    virtual void stop();
    virtual void setBaudRates(const std::vector<std::int32_t>& baudRates);
    virtual std::int32_t getPort();
    // The baud rate probed last.
    virtual std::int32_t getBaudRate();
    virtual std::int32_t getState();

    void setPasses(std::int32_t passes);

    // The probe itself, on the calling thread: kFound, kStopRequested, kNotOpenable or
    // kNotFound.
    std::int32_t probe();

private:
    static DWORD probeMain(LPVOID parameter);
    void SetPort(std::int32_t port);

    EventHolder* foundEvent_;
    EventHolder* silentEvent_;
    EventHolder* failedEvent_;
    std::atomic<std::int32_t> state_ = kNotStarted;
    std::vector<std::int32_t> baudRates_;
    std::int32_t passes_ = 0;
    std::unique_ptr<IProbePort> ownPort_; // the COM port, unless a line was given
    IProbePort* port_;
    GpsPortSettings portSettings_;
    std::atomic<std::int32_t> baudRate_{0}; // portSettings_.baudRate, for other threads
    std::wstring received_;
};
