#pragma once
// The GPS receiver's COM port detection: runs the serial port scan on a detection thread
// of its own, waits for its verdict and on success writes the detected port and baud rate
// into the [Serial Port] section of the GPS configuration (in memory; the receiver's save
// stores it). The caller of detectPort blocks until the verdict; cancel, from any other
// thread (the receiver's stop), ends a running detection with the failure result.
//
// The detection thread waits for the scan's "port detected" event at most the number of
// baud rates x [Operation] OperationTimeOut x AttemptsNum milliseconds after the scan has
// run. With the missing-key values of "DUZED.ini" (1 and 3) that is a few milliseconds:
// a receiver the scan did not report by then counts as not found.

#include "onboardserver/geometry/EventHolder.h"
#include "positioning/ReceiverAutoDetection.h"

#include <cstdint>

class GPSReceiverSettings;
class IProgressListener;

class ComPortDetection {
public:
    // Results of detectPort.
    static constexpr std::int32_t kFound = 0;
    static constexpr std::int32_t kNotFound = 6;

    ComPortDetection();
    // Cancels a running detection and waits for its thread.
    ~ComPortDetection();
    ComPortDetection(const ComPortDetection&) = delete;
    ComPortDetection& operator=(const ComPortDetection&) = delete;

    // Probes the ports (each once, in the order given) at the baud rates, AttemptsNum
    // passes. kFound with the port and baud rate stored in the settings, or kNotFound.
    std::int32_t detectPort(GPSReceiverSettings& settings, IProgressListener* listener,
                            std::int32_t portCount, const std::int32_t* ports,
                            std::int32_t baudCount, const std::int32_t* baudRates);
    void cancel();

    ReceiverAutoDetection& autoDetect() { return autoDetect_; }

private:
    static DWORD detectionMain(LPVOID parameter);
    void detection();

    ReceiverAutoDetection autoDetect_;
    EventHolder comDetected_{false, false};
    EventHolder detectionSucceeded_{false, false};
    EventHolder detectionFailed_{false, false};
    GPSReceiverSettings* settings_ = nullptr; // during detectPort
};
