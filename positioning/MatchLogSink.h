#pragma once
// Where the fix worker writes its match log: one line per batch of a live source, for the
// matched position of that batch. The GPS log implements it; the receiver object opens it
// when the log is enabled as the worker starts and closes it whenever its source goes.

#include "navlib/records/GPSPosition.h"

class GpsSource;

class MatchLogSink {
public:
    virtual ~MatchLogSink() = default;
    virtual void OpenMatchLog() = 0;
    virtual void CloseMatchLog() = 0;
    // `source` is the source whose fix was matched (its input sentences rebuild the line).
    virtual void WriteMatchLine(const GPSPosition& position, GpsSource& source) = 0;
};
