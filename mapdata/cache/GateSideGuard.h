#pragma once
// Holds one side of a gate for a scope, so that every path of a gated operation leaves
// the side it entered.

#include "mapdata/cache/DatasetGate.h"

class GateSideGuard {
public:
    GateSideGuard(GateSide& self, GateSide& other) : self_(self) { EnterGateSide(self, other); }
    ~GateSideGuard() { LeaveGateSide(self_); }
    GateSideGuard(const GateSideGuard&) = delete;
    GateSideGuard& operator=(const GateSideGuard&) = delete;

    static GateSideGuard Reader(DatasetGate& gate) { return {gate.readers, gate.writer}; }
    static GateSideGuard Writer(DatasetGate& gate) { return {gate.writer, gate.readers}; }

private:
    GateSide& self_;
};
