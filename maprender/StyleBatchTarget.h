#pragma once
// Connects the polyline batcher to the style set of a drawing context: the batcher keeps
// the direction bits while the set draws arrows, and its batches go to the set's
// DrawBatch.

#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"

class IMapDrawContext;

class StyleBatchTarget : public PolylineBatchTarget {
public:
    explicit StyleBatchTarget(IMapDrawContext& context) : context_(context) {}

    bool HasStyleBits() override;
    // pen is the pass, styleBits the direction.
    void DrawPolylineBatch(std::uint16_t code, std::uint32_t pen, std::uint16_t styleBits,
                           PolylineBatcher& batcher) override;

private:
    IMapDrawContext& context_;
};
