#pragma once
// Gathers consecutive polylines of one pen and style into one point list, so that the map
// renderer hands them to its style set in large batches. A batch ends when the pen or the
// style changes, when the next polyline does not start at the batch's last point, and
// before it would reach 1024 points.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>
#include <vector>

class PolylineBatcher;

// What the batcher needs of the map renderer's drawing context: its style set's two
// answers. The renderer implements it (it lives above eGML).
class PolylineBatchTarget {
public:
    virtual ~PolylineBatchTarget() = default;
    // DrawStyleSet::HasStyleBits of the current style set: the batcher then keeps the low
    // two bits of the style word.
    virtual bool HasStyleBits() = 0;
    // DrawStyleSet::DrawPolylineBatch: draws the batcher's queued points.
    virtual void DrawPolylineBatch(std::uint16_t penId, std::uint32_t pen, std::uint16_t styleBits,
                                   PolylineBatcher& batcher) = 0;
};

class PolylineBatcher {
public:
    static constexpr std::size_t Limit = 1024;

    PolylineBatcher();

    // Whether a polyline of count points starting at (x, y), drawn with style[0] and pen
    // id, joins the batch (true; the caller appends its points after the shared first
    // one) or a new batch was started (false; the caller appends all its points).
    bool Add(PolylineBatchTarget& target, const std::uint16_t* style, std::uint32_t count,
             std::uint16_t id, eGML_Fixed x, eGML_Fixed y);
    // Hands a batch of more than one point to the target and empties it.
    void Flush(PolylineBatchTarget& target, std::uint32_t pen);

    std::vector<eGML_Vector2> points;
    std::uint16_t penId = 0;
    std::uint16_t styleBits = 0;
};
