#pragma once
// Outcomes of the route search's steps; 6 means the step succeeded.

#include <cstdint>

enum class SearchOutcome : std::int32_t {
    Cancelled = 0, // the observer asked to stop
    Seeded = 6,
    Found = 6,
    TableFull = 10,          // a crossing table or a queue refused a crossing
    StartClosed = 17,        // the only usable end of the start link is closed
    TargetClosed = 18,       // the same for the target link
    ForwardTableFull = 19,   // a crossing table refused a crossing in the forward phase
    NoRoute = 20,            // the searches did not meet
    StartNotPlaced = 21,     // no crossing for the start within 5000 m
    TargetNotPlaced = 22,    // the same for the target
    DeadEndStart = 23,       // with the start flag, the start link leads into a dead end
    StartUnusable = 24,      // start link with direction code 0 or above 3
    StartFreeUnusable = 25,  // the same on a class 24 link
    StartFerryUnusable = 26, // the same on a class 26 or 28 link
    TargetUnusable = 27,
    TargetFreeUnusable = 28,
    TargetFerryUnusable = 29,
    StartNoDirection = 31, // no end of the start link usable in the required direction
    TargetNoDirection = 32,
    StartLinkMissing = 33, // the start link is not at its crossing
    TargetLinkMissing = 34,
    SameEnds = 30,         // start and target are the same candidate
    TopSectionFailed = 35, // the backward phase failed even in the lowest section
};
