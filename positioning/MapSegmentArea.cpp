#include "positioning/MapSegmentArea.h"

#include "positioning/MatchPosition.h"
#include "positioning/MetricFrame.h"
#include "positioning/PathContinuation.h"
#include "positioning/PositionHistory.h"
#include "positioning/RoadObjectSource.h"

#include <vector>

bool MapSegmentArea::Gather(const SegmentRef& previous, const GeoPointF& previousPoint,
                            std::int32_t side, const MatchPosition& position, bool ignoreOneWay,
                            bool satelliteFix) {
    Clear();
    if (!PositionHistory::IsNullPosition(position.fix)) {
        frame_.SetSquare(MetricFrame::SquareAround(position.FixPoint(), side));
        if (roads_ != nullptr) {
            std::vector<RoadObject> objects;
            roads_->QueryRoads(frame_.Square(), objects);
            for (const RoadObject& road : objects) {
                AddRoadSegments(road, false, kNoLimit, nullptr, nullptr);
            }
        }
    }
    if (Segments().empty()) {
        return false;
    }
    paths_.Decide(satelliteFix, previous, previousPoint, position.FixPoint(), position.fix.speed,
                  ignoreOneWay, *this);
    return true;
}
