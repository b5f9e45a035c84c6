#pragma once
// The two events of every receiver source: fixes (a pointer to the fix, valid during the
// call) and status codes. Handlers run on the source's reader thread.

#include "framework/core/EventPublisher.h"
#include "navlib/records/GPSFix.h"
#include "positioning/GpsSource.h"
#include "positioning/ReceiverStatus.h"

class GpsSourceBase : public GpsSource {
public:
    vexo::EventPublisher<const GPSFix*> fixEvent;
    vexo::EventPublisher<ReceiverValue> statusEvent;

    // Called on the starting thread before the read loop's thread is made (true), and again
    // (false) when it could not be made: a source reading a device tells it at once that it
    // is read, so that what the device has meanwhile counts as work.
    virtual void AnnounceReader(bool reading) { static_cast<void>(reading); }

protected:
    void PublishFix(const GPSFix& fix) { fixEvent.emit(&fix); }
    void PublishStatus(ReceiverValue code) { statusEvent.emit(code); }
    // The status (unless -1), then an empty fix whose HDOP says "no data".
    void PublishEmptyFix(ReceiverValue code) {
        if (code != -1)
            PublishStatus(code);
        GPSFix fix;
        fix.hdop = GPSFix::kHdopNoData;
        PublishFix(fix);
    }
};
