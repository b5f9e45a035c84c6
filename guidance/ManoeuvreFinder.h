#pragma once
// Finds the manoeuvres of a route: turns at junctions, roundabout exits, U-turns and the
// arrival, from the headings of the roads where they meet.
//
// A junction where no other road leaves is a bend and needs no advice, nor does one the route
// passes within kStraight degrees of straight on, or within kSlight degrees when it stays on
// the same named street. Turns are slight up to kSlight degrees,
// plain up to kSharp, sharp up to kUTurn, and U-turns beyond; driving back along the link just
// driven is a U-turn too. A roundabout is a run of two to kRingElements one-way elements
// between two-way roads whose junctions all turn the same way, kRingTurn degrees or more in all;
// its exits are counted at the junctions of the ring where another road leaves.

#include "guidance/Manoeuvre.h"
#include "guidance/RouteStep.h"

#include <vector>

class ManoeuvreFinder {
public:
    static constexpr float kStraight = 20.0f;
    static constexpr float kSlight = 45.0f;
    static constexpr float kSharp = 135.0f;
    static constexpr float kUTurn = 170.0f;
    static constexpr float kRingTurn = 60.0f;
    static constexpr std::size_t kRingElements = 16; // elements of the longest ring

    // The manoeuvres in route order, the arrival last; none for a route without steps.
    static std::vector<Manoeuvre> Find(const RouteSteps& route);

    // Heading from a to b in degrees clockwise from north, 0 <= h < 360, on a plane scaled to
    // the latitude.
    static float Heading(const GeoPointF& a, const GeoPointF& b);
    // The heading arriving at step i's junction, and the heading leaving it.
    static float HeadingIn(const RouteSteps& route, std::size_t i);
    static float HeadingOut(const RouteSteps& route, std::size_t i);
    // Whether two link ids are one road: equal, or its two directions (ids 2k and 2k + 1).
    static bool SameRoad(std::uint32_t a, std::uint32_t b);
    // The angle into 0 <= a < 360, and into -180 < a <= 180.
    static float Full(float angle);
    static float Signed(float angle);
};
