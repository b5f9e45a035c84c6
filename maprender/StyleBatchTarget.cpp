#include "maprender/StyleBatchTarget.h"

#include "maprender/DrawStyleSet.h"
#include "maprender/IMapDrawContext.h"

bool StyleBatchTarget::HasStyleBits() {
    const DrawStyleSet* set = context_.GetStyleSet();
    return set != nullptr && set->GetArrows() != 0;
}

void StyleBatchTarget::DrawPolylineBatch(std::uint16_t code, std::uint32_t pen,
                                         std::uint16_t styleBits, PolylineBatcher& batcher) {
    DrawStyleSet* set = context_.GetStyleSet();
    if (set != nullptr)
        set->DrawBatch(context_, code, pen, styleBits, batcher);
}
