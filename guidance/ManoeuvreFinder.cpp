/*
 * Walks the elements of a route once and turns changes of heading at their junctions into
 * manoeuvres. At the start of a one-way run it first tries to read the run as a ring; failing
 * that, it judges the single turn, and the arrival closes the list. Headings come from the shapes,
 * or from start points where a shape yields none. Turns are signed, right being positive, while
 * picture angles are relative to the arriving heading and lie in 0 to 360.
 */
#include "guidance/ManoeuvreFinder.h"

#include "guidance/AdviceItem.h"
#include "guidance/AdviceKind.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The heading of the first segment of the shape whose ends differ; false when all points
// coincide.
bool FirstHeading(const std::vector<GeoPointF>& shape, float& out) {
    for (std::size_t k = 1; k < shape.size(); ++k) {
        if (shape[k].x != shape[0].x || shape[k].y != shape[0].y) {
            out = ManoeuvreFinder::Heading(shape[0], shape[k]);
            return true;
        }
    }
    return false;
}

// Searches backwards for the nearest point that differs from the last one, so repeated end points
// do not yield a false heading. The empty check must come first, as size() - 1 would wrap around.
bool LastHeading(const std::vector<GeoPointF>& shape, float& out) {
    if (shape.empty()) {
        return false;
    }
    const GeoPointF& last = shape.back();
    for (std::size_t k = shape.size() - 1; k-- > 0;) {
        if (shape[k].x != last.x || shape[k].y != last.y) {
            out = ManoeuvreFinder::Heading(shape[k], last);
            return true;
        }
    }
    return false;
}

// A limit belongs to the larger class: 45 degrees is already a plain turn and 135 a sharp one, so
// -45 gives Left and 44 SlightRight.
std::int32_t TurnKind(float turn) {
    const float size = std::fabs(turn);
    const bool right = turn > 0.0f;
    if (size < ManoeuvreFinder::kSlight) {
        return right ? AdviceKind::SlightRight : AdviceKind::SlightLeft;
    }
    if (size < ManoeuvreFinder::kSharp) {
        return right ? AdviceKind::Right : AdviceKind::Left;
    }
    return right ? AdviceKind::SharpRight : AdviceKind::SharpLeft;
}

// Turns compass headings into picture angles: arriving at 90, a road heading 0 lies at 270, to the
// left.
std::vector<float> Relative(const std::vector<float>& headings, float reference) {
    std::vector<float> out;
    out.reserve(headings.size());
    for (float h : headings) {
        out.push_back(ManoeuvreFinder::Full(h - reference));
    }
    return out;
}

} // namespace

// Degrees of longitude shrink with the cosine of the latitude, so dx is scaled at the mean
// latitude. Passing dx before dy to atan2 makes north 0 and east 90. Coinciding points give 0.
float ManoeuvreFinder::Heading(const GeoPointF& a, const GeoPointF& b) {
    const double lat = (static_cast<double>(a.y) + b.y) * 0.5 * kPi / 180.0;
    const double dx = (static_cast<double>(b.x) - a.x) * std::cos(lat);
    const double dy = static_cast<double>(b.y) - a.y;
    return Full(static_cast<float>(std::atan2(dx, dy) * 180.0 / kPi));
}

// Flipping the lowest bit gives the other direction of a link, so 6 and 7 match but 7 and 8 do
// not. Id 0 matches nothing, not even itself.
bool ManoeuvreFinder::SameRoad(std::uint32_t a, std::uint32_t b) {
    return a != 0 && b != 0 && (a == b || (a ^ 1u) == b);
}

float ManoeuvreFinder::Full(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to
    // stay in range.
    return a >= 360.0f ? 0.0f : a;
}

// Gives the shorter way round: 350 becomes -10, while 180 stays positive.
float ManoeuvreFinder::Signed(float angle) {
    const float a = Full(angle);
    return a > 180.0f ? a - 360.0f : a;
}

// Needs i of at least 1, because it reads the element before the junction.
float ManoeuvreFinder::HeadingIn(const RouteSteps& route, std::size_t i) {
    const RouteStep& before = route.steps[i - 1];
    float h = 0.0f;
    if (LastHeading(before.shape, h)) {
        return h;
    }
    return Heading(before.start, route.steps[i].start);
}

float ManoeuvreFinder::HeadingOut(const RouteSteps& route, std::size_t i) {
    const RouteStep& step = route.steps[i];
    float h = 0.0f;
    if (FirstHeading(step.shape, h)) {
        return h;
    }
    const GeoPointF& next = i + 1 < route.steps.size() ? route.steps[i + 1].start : route.target;
    return Heading(step.start, next);
}

std::vector<Manoeuvre> ManoeuvreFinder::Find(const RouteSteps& route) {
    std::vector<Manoeuvre> found;
    const std::vector<RouteStep>& steps = route.steps;
    const std::size_t n = steps.size();
    if (n == 0) {
        return found;
    }
    // Distance and time from the start to where each element begins.
    std::vector<std::int32_t> distance(n + 1, 0);
    // The extra entry at n holds the totals for the whole route, which the arrival uses.
    std::vector<std::int32_t> time(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        distance[i + 1] = distance[i] + steps[i].length;
        time[i + 1] = time[i] + steps[i].travelTime;
    }

    std::size_t i = 1;
    while (i < n) {
        if (steps[i].oneWay && !steps[i - 1].oneWay) {
            // m ends on the first element after the run, the road that leaves the ring.
            std::size_t m = i + 1;
            while (m < n && steps[m].oneWay && m - i <= kRingElements) {
                ++m;
            }
            // Longer one-way runs (carriageways) are no rings; runs are only looked at from
            // their start, so the search stays linear in the route's length.
            if (m < n && !steps[m].oneWay && m - i >= 2) {
                float ring = 0.0f;
                bool oneSide = true;
                // Entering and leaving usually bend against the ring, so only the junctions
                // between its elements are summed. Three turns of -30 give -90, enough for a ring;
                // a turn of 0 does not spoil it.
                for (std::size_t j = i + 1; j < m; ++j) {
                    const float t = Signed(HeadingOut(route, j) - HeadingIn(route, j));
                    if ((ring < 0.0f && t > 0.0f) || (ring > 0.0f && t < 0.0f)) {
                        oneSide = false;
                    }
                    ring += t;
                }
                if (oneSide && std::fabs(ring) >= kRingTurn) {
                    const float entry = HeadingIn(route, i);
                    Manoeuvre r;
                    r.kind = AdviceKind::Roundabout;
                    r.itemType = AdviceItem::kRoundabout;
                    r.step = m;
                    r.distance = distance[m];
                    r.time = time[m];
                    r.exitAngle = Full(HeadingOut(route, m) - entry);
                    r.roundaboutDirection = ring < 0.0f ? 1 : 0;
                    // Leaving at m is itself an exit, so counting starts at 1 and each earlier
                    // junction with an allowed road adds one: two such junctions make it the third
                    // exit.
                    r.exit = 1;
                    for (std::size_t j = i + 1; j < m; ++j) {
                        if (steps[j].allowedRoads > 0) {
                            ++r.exit;
                        }
                        for (float a : Relative(steps[j].allowedHeadings, entry)) {
                            r.armAngles.push_back(a);
                        }
                    }
                    r.street = steps[m].streetName;
                    found.push_back(r);
                    // Skips the junction at m as well, since the roundabout advice already covers
                    // the turn out of the ring.
                    i = m + 1;
                    continue;
                }
            }
        }
        const float in = HeadingIn(route, i);
        const float turn = Signed(HeadingOut(route, i) - in);
        const bool back = ManoeuvreFinder::SameRoad(steps[i].linkId, steps[i - 1].linkId);
        const bool junction = steps[i].allowedRoads + steps[i].forbiddenRoads > 0;
        // Following one street through a slight bend needs no advice either.
        const bool sameStreet = !steps[i].streetName.empty() &&
                                steps[i].streetName == steps[i - 1].streetName &&
                                std::fabs(turn) < kSlight;
        // A U-turn is announced even where no other road leaves. Otherwise a turn of 30 degrees at
        // a junction is advised if the street changes, but not if the same named street goes on.
        if (back || std::fabs(turn) >= kUTurn ||
            (junction && !sameStreet && std::fabs(turn) >= kStraight)) {
            Manoeuvre t;
            t.step = i;
            t.distance = distance[i];
            t.time = time[i];
            t.street = steps[i].streetName;
            if (back || std::fabs(turn) >= kUTurn) {
                t.kind = AdviceKind::UTurn;
                t.itemType = AdviceItem::kUTurn;
                t.exitAngle = 180.0f;
                // Drivers on the right turn back to the left unless the road bends them right.
                t.uTurnValue = turn > 0.0f && turn < 180.0f ? turn : -std::fabs(turn);
                // Driving back with equal headings gives a turn of 0, which would have no side; it
                // is set to the left.
                if (t.uTurnValue == 0.0f) {
                    t.uTurnValue = -180.0f;
                }
            } else {
                t.kind = TurnKind(turn);
                t.itemType = AdviceItem::kJunction;
                t.exitAngle = Full(turn);
                t.armAngles = Relative(steps[i].allowedHeadings, in);
                t.forbiddenArmAngles = Relative(steps[i].forbiddenHeadings, in);
            }
            found.push_back(t);
        }
        ++i;
    }

    // No element starts at the target, so the arrival names the last element but takes the totals
    // at n. A route of one element skips the loop and yields just this.
    Manoeuvre arrival;
    arrival.kind = AdviceKind::Arrival;
    arrival.itemType = AdviceItem::kNoArms;
    arrival.step = n - 1;
    arrival.distance = distance[n];
    arrival.time = time[n];
    arrival.street = steps[n - 1].streetName;
    found.push_back(arrival);
    return found;
}
