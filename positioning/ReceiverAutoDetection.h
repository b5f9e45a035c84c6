#pragma once
// The serial port scan: one NmeaPortProbe per candidate port, all listening at once, and
// the first that hears NMEA gives the detected port and baud rate. Progress goes to a
// listener in percent: a step for every baud rate a probe heard nothing on, a larger one
// for every port that could not be opened, 100 when a receiver was found. The listener's
// cancel and a Cancel from any thread end a running scan at once.
//
// Run runs on the receiver's detection thread, whose record this object's WorkerThread
// part is; Cancel may come from that thread, from inside Run and from the receiver's
// caller at the same time, so the probe list is kept under a lock and a second Cancel
// finds nothing left to do.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/WorkerThread.h"
#include "onboardserver/geometry/EventHolder.h"
#include "positioning/NmeaPortProbe.h"

#include <cstdint>
#include <vector>

class IProgressListener;

class ReceiverAutoDetection : public WorkerThread {
public:
    // Results of Run.
    static constexpr std::int32_t kDetected = 0;
    static constexpr std::int32_t kAborted = 18;
    static constexpr std::int32_t kTimedOut = -1;

    ReceiverAutoDetection();
    // Cancels the probes that are still running; the listener is not owned.
    ~ReceiverAutoDetection() override;

    virtual std::int32_t Run();
    virtual std::int32_t DetectedPort();
    virtual std::int32_t DetectedBaudRate();
    virtual std::int32_t BaudRateCount();
    // Appends the baud rates and one probe per port not seen before in this call, with
    // the baud list and the passes; sets the progress steps. Clears an earlier Cancel and
    // the listener of an earlier scan.
    // Answers 0.
    virtual std::int32_t Setup(std::int32_t passes, std::int32_t portCount,
                               const std::int32_t* ports, std::int32_t baudCount,
                               const std::int32_t* baudRates);
    // Stops every probe and waits for its thread, empties the list and signals this
    // object's stop event.
    virtual void Cancel();
    // The receiver's "port detected" event, signalled when a probe found a receiver.
    virtual void SetDetectedEvent(EventHolder* detected);

    // Stored and told progress 0 when not null.
    void SetProgressListener(IProgressListener* listener);

    std::int32_t Progress() const { return progress_; }
    std::int32_t FailedPortStep() const { return failedStep_; }
    std::int32_t SilentBaudStep() const { return silentStep_; }
    std::size_t ProbeCount();

private:
    void CollectWinner();
    void Advance(std::int32_t step);

    CountedCriticalSection lock_; // the probe list and the cancel flag
    std::vector<NmeaPortProbe> probes_;
    std::vector<std::int32_t> baudRates_;
    std::int32_t detectedPort_ = 0;
    std::int32_t detectedBaudRate_ = 0;
    EventHolder abortEvent_{false, false};
    EventHolder foundEvent_{false, false};
    EventHolder* detectedEvent_ = nullptr;
    EventHolder silentEvent_{false, false};
    EventHolder failedEvent_{false, false};
    IProgressListener* listener_ = nullptr;
    std::int32_t progress_ = 0;
    std::int32_t silentStep_ = 0;
    std::int32_t failedStep_ = 0;
    bool cancelled_ = false;
};
