#pragma once
// The zones the driver chooses from: every readable zone of the registry's "Time Zones",
// in the order of their offset from UTC. Rebuilt each time the choice opens.

#include "ui/shell/TimeZoneEntry.h"

#include <vector>

class TimeZoneSection;

class TimeZoneList {
public:
    // Reads the zones again. A subkey that is not a whole zone (no 44-byte "TZI", no
    // "Display" or "Dlt") is left out and the zones after it are read; without "Time Zones"
    // the list is empty. No key stays open.
    void Rebuild();

    const std::vector<TimeZoneEntry>& Zones() const { return zones_; }
    // The position of the last zone equal to the section's zone, -1 when none is.
    int FindLast(const TimeZoneSection& section) const;

private:
    std::vector<TimeZoneEntry> zones_;
};
