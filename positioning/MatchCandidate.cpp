#include "positioning/MatchCandidate.h"

MatchCandidate MatchCandidate::RawPosition(const GPSFix& fix) {
    MatchCandidate c;
    c.matchedPoint = GeoPointF{fix.longitude, fix.latitude};
    c.heading = fix.course;
    c.speed = fix.speed;
    c.snapped = 0;
    return c;
}
