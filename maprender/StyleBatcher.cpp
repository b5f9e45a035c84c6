#include "maprender/StyleBatcher.h"

#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/IPointIterator.h"
#include "maprender/MapProjection.h"
#include "maprender/StyleBatchTarget.h"

StyleBatcher::~StyleBatcher() {
    if (primitive_ != nullptr)
        primitive_->Release();
}

eGML_Primitive* StyleBatcher::GetPrimitive(eGML_Screen* screen) {
    if (primitive_ == nullptr && screen != nullptr)
        primitive_ = screen->CreatePrimitive(eGML_Primitive::Vertex2D, PrimitiveVertices);
    return primitive_;
}

void StyleBatcher::AddSegment(IMapDrawContext& context, std::uint32_t style, ScreenPoint a,
                              ScreenPoint b, std::uint16_t id) {
    StyleBatchTarget target(context);
    const auto kept = static_cast<std::uint16_t>(target.HasStyleBits() ? style & 3 : 0);
    if (id != penId || kept != styleBits || (style >> 2) != (styleWord_ >> 2) ||
        points.size() > SegmentLimit)
        PolylineBatcher::Flush(target, styleWord_ >> 2);
    if (LastIs(a)) {
        Push(b);
    } else if (kept == 0 && LastIs(b)) {
        // Without a direction the segment may join the batch backwards.
        Push(a);
    } else {
        PolylineBatcher::Flush(target, styleWord_ >> 2);
        Push(a);
        Push(b);
    }
    styleWord_ = style;
    styleBits = kept;
    penId = id;
}

StyleBatcher::Run StyleBatcher::AddPolyline(IMapDrawContext& context, std::uint32_t style,
                                            IPointIterator& iterator, std::uint16_t id) {
    Run run;
    if (!iterator.IsValid())
        return run;
    const MapProjection& projection = context.GetProjection();
    ScreenPoint a{}, b{};
    GeoPoint previous = iterator.Next();
    bool visible = false;
    while (iterator.IsValid()) {
        const GeoPoint current = iterator.Next();
        visible = projection.SegmentToScreen(previous, current, a, b, 1) && !(a == b);
        previous = current;
        if (visible)
            break;
    }
    if (!visible)
        return run;

    StyleBatchTarget target(context);
    const auto word = static_cast<std::uint16_t>(style);
    if (PolylineBatcher::Add(target, &word, iterator.Count(), id, a.x, a.y)) {
        run.first = points.size() - 1;
    } else {
        run.first = points.size();
        Push(a);
    }
    styleWord_ = style;
    Push(b);
    while (iterator.IsValid()) {
        const GeoPoint current = iterator.Next();
        // Invisible pieces are bridged by the next visible one.
        if (projection.SegmentToScreen(previous, current, a, b, 1) && !(a == b))
            Push(b);
        previous = current;
    }
    run.count = static_cast<std::uint32_t>(points.size() - run.first);
    run.added = run.count >= 2;
    return run;
}

void StyleBatcher::Flush(IMapDrawContext& context, std::uint32_t pass) {
    StyleBatchTarget target(context);
    PolylineBatcher::Flush(target, pass);
}
