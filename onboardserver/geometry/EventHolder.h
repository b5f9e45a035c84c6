#pragma once
// Holds one Win32 event, created with the given manual-reset and initial-state flags, and
// closes it on destruction.

#include "platform/WinTypes.h"

class EventHolder {
public:
    EventHolder(bool manualReset, bool initialState);
    ~EventHolder();
    EventHolder(const EventHolder&) = delete;
    EventHolder& operator=(const EventHolder&) = delete;

    // Null when the event could not be created.
    HANDLE Get() const { return event_; }

private:
    HANDLE event_;
};
