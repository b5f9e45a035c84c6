#pragma once
// The polyline batcher of the map drawing: collects the screen points (1/100 pixel) of
// consecutive lines of one code and one direction, and owns the one primitive into which
// the style set loads the vertices of batches, areas and markers.
//
// The style word handed in holds the direction in bits 0-1 and the pass in bits 2 and up.

#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>

class IMapDrawContext;
class IPointIterator;
class eGML_Primitive;
class eGML_Screen;

class StyleBatcher : public PolylineBatcher {
public:
    static constexpr std::uint32_t PrimitiveVertices = 1024;
    // A segment that would pass this many queued points starts a new batch.
    static constexpr std::size_t SegmentLimit = 1021;

    // What AddPolyline added: the first point of the run in points (the shared last point
    // of the batch when the run continues it) and the number of points from there.
    struct Run {
        bool added = false;
        std::size_t first = 0;
        std::uint32_t count = 0;
    };

    StyleBatcher() = default;
    ~StyleBatcher();
    StyleBatcher(const StyleBatcher&) = delete;
    StyleBatcher& operator=(const StyleBatcher&) = delete;

    // The batch primitive, created on the screen on first use; null when it cannot be made.
    eGML_Primitive* GetPrimitive(eGML_Screen* screen);

    void AddSegment(IMapDrawContext& context, std::uint32_t style, ScreenPoint a, ScreenPoint b,
                    std::uint16_t id);
    // Projects the iterator's points with the context's projection, skipping invisible
    // and zero-length pieces, and queues the visible ones.
    Run AddPolyline(IMapDrawContext& context, std::uint32_t style, IPointIterator& points,
                    std::uint16_t id);
    // Draws the queued batch through the context's style set with the pass.
    void Flush(IMapDrawContext& context, std::uint32_t pass);

private:
    void Push(ScreenPoint p) { points.push_back({p.x, p.y}); }
    bool LastIs(ScreenPoint p) const {
        return !points.empty() && points.back().x == p.x && points.back().y == p.y;
    }

    eGML_Primitive* primitive_ = nullptr;
    std::uint32_t styleWord_ = 0;
};
