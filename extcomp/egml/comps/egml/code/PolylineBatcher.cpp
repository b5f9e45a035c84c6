#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"

PolylineBatcher::PolylineBatcher() {
    points.reserve(Limit);
}

bool PolylineBatcher::Add(PolylineBatchTarget& target, const std::uint16_t* style,
                          std::uint32_t count, std::uint16_t id, eGML_Fixed x, eGML_Fixed y) {
    const std::uint16_t bits = target.HasStyleBits() ? static_cast<std::uint16_t>(style[0] & 3) : 0;
    if (!points.empty()) {
        const eGML_Vector2& last = points.back();
        if (last.x == x && last.y == y && id == penId && bits == styleBits &&
            count + points.size() < Limit)
            return true;
        Flush(target, style[0] >> 2);
    }
    styleBits = bits;
    penId = id;
    return false;
}

void PolylineBatcher::Flush(PolylineBatchTarget& target, std::uint32_t pen) {
    if (points.size() > 1)
        target.DrawPolylineBatch(penId, pen, styleBits, *this);
    points.clear();
}
