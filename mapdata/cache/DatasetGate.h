#pragma once
// The two-sided gate of a dataset (and of a map set): queries enter the reader side,
// opening and closing enter the writer side, so that a close waits until running
// queries have left and queries wait while an open or close runs. The gate is always
// entered before the map-data lock is taken and left after it is released.

#include "mapdata/cache/detail/GateSide.h"

struct DatasetGate {
    DatasetGate() = default;
    DatasetGate(const DatasetGate&) = delete;
    DatasetGate& operator=(const DatasetGate&) = delete;

    void EnterReader() { EnterGateSide(readers, writer); }
    void LeaveReader() { LeaveGateSide(readers); }
    void EnterWriter() { EnterGateSide(writer, readers); }
    void LeaveWriter() { LeaveGateSide(writer); }

    // Both events are created signalled with counts 0, and closed with the gate.
    GateSide readers{GateSide::Role::Readers};
    GateSide writer{GateSide::Role::Writer};
};
