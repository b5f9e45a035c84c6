#include "maprender/StyledLineDrawer.h"

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "mapdata/dataset/IMapObject.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/MapProjection.h"
#include "maprender/MplErrors.h"
#include "maprender/StyleBatcher.h"
#include "maprender/VectorPointIterator.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cmath>

namespace {

constexpr eGML_Fixed Fixed(std::int32_t pixels) {
    return static_cast<eGML_Fixed>(static_cast<std::uint32_t>(pixels) << 16);
}

// The batch clip: x -1024..1023, y -4096..1023, margin 6.
void SetBatchClip() {
    eGML_Clip::SetClipRect(Fixed(-1024), Fixed(-4096), Fixed(1023), Fixed(1023), Fixed(6));
}

std::int32_t Perspective(IMapDrawContext& context) {
    return context.GetProjection().GetTilt();
}

ScreenPoint ToScreen(const eGML_Vector2& p) {
    return {p.x, p.y};
}

} // namespace

std::uint32_t StyledLineDrawer::SurfaceColour(eGML_Bitmap& surface, std::uint32_t colour) {
    return surface.MakeColor(static_cast<std::uint8_t>(colour & 0xFF),
                             static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                             static_cast<std::uint8_t>((colour >> 16) & 0xFF));
}

std::int32_t StyledLineDrawer::WideningFactor(float wideningScale, float scale) {
    return static_cast<std::int32_t>(wideningScale / scale + 0.5f);
}

bool StyledLineDrawer::DrawLineObject(DrawStyleSet& set, IMapDrawContext& context,
                                      const IMapObject& object, std::uint32_t pass,
                                      std::uint16_t direction) {
    const float s = context.GetScale();
    const float labelScale = s / context.GetViewParameters().labelFactor;
    const std::uint32_t id = object.GetId();
    const std::uint16_t code = object.GetTypeCode();
    // A line object is two points; one without both has nothing to draw.
    if (object.GetPointCount() < 2)
        return true;
    ScreenPoint segment[2]{};
    if (!context.GetProjection().SegmentToScreen(*object.GetPointRef(0), *object.GetPointRef(1),
                                                 segment[0], segment[1], 1) ||
        segment[0] == segment[1])
        return true;
    context.GetBatcher().AddSegment(context, (id & 3) | (pass << 2), segment[0], segment[1], code);
    if (pass == 1)
        return true;
    if (Perspective(context) < LabelPerspectiveLimit) {
        const std::uint32_t name = object.GetEntryRef()->nameRef;
        if (set.IsRoadLabelScale(code, s))
            context.DrawRoadLabel(name, segment, 2, direction, code);
        else if (set.IsLabelScale(code, labelScale))
            context.DrawLineLabel(name, segment, 2, code);
    }
    if (set.LineEntryFor(code).secondLine == 0)
        return true;
    return set.IsBeyondDetail(code, s);
}

bool StyledLineDrawer::DrawPolylineObject(DrawStyleSet& set, IMapDrawContext& context,
                                          const IMapObject& object, IPointIterator& points,
                                          std::uint32_t pass, std::uint16_t direction) {
    const float s = context.GetScale();
    const float labelScale = s / context.GetViewParameters().labelFactor;
    const std::uint32_t id = object.GetId();
    const std::uint16_t code = object.GetTypeCode();
    const bool labels = pass == 0 && Perspective(context) < LabelPerspectiveLimit;
    const bool roadLabel = labels && set.IsRoadLabelScale(code, s);
    const bool lineLabel = labels && set.IsLabelScale(code, labelScale);
    if (points.Count() < 2)
        return true;
    const std::uint32_t flags = (id & 3) | (pass << 2);
    StyleBatcher& batcher = context.GetBatcher();
    const StyleBatcher::Run run = batcher.AddPolyline(context, flags, points, code);
    if (run.added && (flags >> 2) == 0 && (roadLabel || lineLabel)) {
        std::vector<ScreenPoint> label;
        label.reserve(run.count);
        for (std::size_t i = run.first; i < run.first + run.count; ++i)
            label.push_back(ToScreen(batcher.points[i]));
        const std::uint32_t name = object.GetEntryRef()->nameRef;
        const auto count = static_cast<std::uint32_t>(label.size());
        if (roadLabel)
            context.DrawRoadLabel(name, label.data(), count, direction, code);
        else
            context.DrawLineLabel(name, label.data(), count, code);
    }
    if (pass == 1 || set.IsBeyondDetail(code, s))
        return true;
    return set.LineEntryFor(code).secondLine == 0;
}

bool StyledLineDrawer::DrawStyledPolyline(DrawStyleSet& set, IMapDrawContext& context,
                                          const std::vector<GeoPoint>& points, std::uint16_t code,
                                          std::uint32_t pass) {
    if (points.size() < 2)
        return true;
    VectorPointIterator iterator(points);
    context.GetBatcher().AddPolyline(context, pass << 2, iterator, code);
    if (pass == 1 || set.IsBeyondDetail(code, context.GetScale()))
        return true;
    return set.LineEntryFor(code).secondLine == 0;
}

void StyledLineDrawer::DrawBatch(DrawStyleSet& set, IMapDrawContext& context, std::uint16_t code,
                                 std::uint32_t pass, std::uint16_t direction,
                                 PolylineBatcher& batcher) {
    eGML_Bitmap* surface = context.GetSurface();
    eGML_Primitive* primitive =
        context.GetBatcher().GetPrimitive(surface != nullptr ? surface->GetScreen() : nullptr);
    if (primitive == nullptr) {
        MplError::Report(MplError::NoPrimitive, ErrorSeverity::Error);
        return;
    }
    const auto n = static_cast<std::uint16_t>(batcher.points.size());
    if (n < 2)
        return;
    SetBatchClip();
    if (!primitive->AllocateArray(eGML_Primitive::Coordinates, n))
        return;
    auto* vertices = static_cast<eGML_Vector2*>(primitive->Lock(eGML_Primitive::Coordinates, 0));
    if (vertices == nullptr) {
        primitive->Unlock(eGML_Primitive::Coordinates);
        return;
    }
    std::uint16_t count = 0;
    for (std::uint16_t i = 0; i + 1 < n; ++i) {
        const PixelPoint a = DividePointBy100(ToScreen(batcher.points[i]));
        const PixelPoint b = DividePointBy100(ToScreen(batcher.points[i + 1]));
        eGML_Vector2 p0{Fixed(a.x), Fixed(a.y)}, p1{Fixed(b.x), Fixed(b.y)};
        if (eGML_Clip::ClipLine(p0, p1) == 0)
            continue;
        // The first visible segment gives its start; every one its end.
        if (count == 0)
            vertices[count++] = p0;
        vertices[count++] = p1;
    }
    if (count < 2) {
        primitive->Unlock(eGML_Primitive::Coordinates);
        return;
    }
    primitive->AllocateArray(eGML_Primitive::Coordinates, count);
    primitive->Unlock(eGML_Primitive::Coordinates);
    if (pass != 1) {
        DrawFirstLine(set, context, code, *primitive);
        return;
    }
    if (DrawSecondLine(set, context, code, primitive) && set.GetArrows() != 0 &&
        (direction == 1 || direction == 2)) {
        std::vector<ScreenPoint> points;
        points.reserve(n);
        for (const eGML_Vector2& p : batcher.points)
            points.push_back(ToScreen(p));
        DrawArrows(set, context, direction, points);
    }
}

void StyledLineDrawer::DrawFirstLine(DrawStyleSet& set, IMapDrawContext& context,
                                     std::uint16_t code, eGML_Primitive& primitive) {
    const LineStyleEntry& entry = set.LineEntryFor(code);
    std::int32_t width = set.lastLineWidth;
    if (code != set.lastLineCode) {
        const float s = context.GetScale();
        const StyleDrawParameters& view = context.GetViewParameters();
        const bool beyond = set.IsBeyondDetail(code, s);
        if (view.widening != 0 && s <= view.wideningScale) {
            if (beyond) {
                width = 1;
            } else {
                const std::int32_t f = WideningFactor(view.wideningScale, s);
                width =
                    entry.secondLine != 0
                        ? f * entry.Width2 + static_cast<std::int16_t>(entry.Width1 - entry.Width2)
                        : f * entry.Width1;
            }
        } else {
            width = beyond ? 1 : entry.Width1;
        }
        set.lastLineCode = code;
        set.lastLineWidth = width;
    }
    DrawWithWidth(context, primitive, width, entry.Colour1);
}

bool StyledLineDrawer::DrawSecondLine(DrawStyleSet& set, IMapDrawContext& context,
                                      std::uint16_t code, eGML_Primitive* primitive) {
    const LineStyleEntry& entry = set.LineEntryFor(code);
    if (primitive == nullptr || entry.secondLine == 0)
        return false;
    std::int32_t width = set.lastLineWidth;
    if (code != set.lastLineCode) {
        const float s = context.GetScale();
        const StyleDrawParameters& view = context.GetViewParameters();
        width = view.widening != 0 && s <= view.wideningScale
                    ? WideningFactor(view.wideningScale, s) * entry.Width2
                    : entry.Width2;
        set.lastLineCode = code;
        set.lastLineWidth = width;
    }
    DrawWithWidth(context, *primitive, width, entry.Colour2);
    return true;
}

void StyledLineDrawer::DrawWithWidth(IMapDrawContext& context, eGML_Primitive& primitive,
                                     std::int32_t width, std::uint32_t colour) {
    eGML_Bitmap* surface = context.GetSurface();
    eGML_RenderStates* states = surface != nullptr ? surface->States() : nullptr;
    if (states == nullptr)
        return;
    states->SetState(eGML_RenderStates::LineWidth,
                     static_cast<eGML_StateValue>(static_cast<std::uint32_t>(width) << 16));
    states->SetState(eGML_RenderStates::Colour, SurfaceColour(*surface, colour));
    const bool perspective = Perspective(context) != 0;
    context.DrawPrimitive(primitive, perspective ? PerspectiveLineFlags : LineFlags, perspective);
}

void StyledLineDrawer::DrawArrows(DrawStyleSet& set, IMapDrawContext& context,
                                  std::uint16_t direction, const std::vector<ScreenPoint>& points) {
    set.BeginDraw();
    eGML_Bitmap* surface = context.GetSurface();
    eGML_Primitive* primitive =
        context.GetBatcher().GetPrimitive(surface != nullptr ? surface->GetScreen() : nullptr);
    if (primitive == nullptr)
        return;
    // Squared lengths in 64 bits: one long segment in 1/100 pixel passes 32 bits.
    std::uint64_t sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int64_t dx = std::int64_t{points[i].x} - points[i - 1].x;
        const std::int64_t dy = std::int64_t{points[i].y} - points[i - 1].y;
        sum += static_cast<std::uint64_t>(dx * dx + dy * dy);
        if (sum >= ArrowSpacing) {
            const PixelPoint from = DividePointBy100(points[i - 1]);
            const PixelPoint to = DividePointBy100(points[i]);
            DrawArrow(context, *primitive, {from.x, from.y}, {to.x, to.y}, direction == 1, 0xFFFFFF,
                      0);
            sum = 0;
        }
    }
}

void StyledLineDrawer::DrawArrow(IMapDrawContext& context, eGML_Primitive& primitive,
                                 ScreenPoint from, ScreenPoint to, bool forward, std::uint32_t fill,
                                 std::uint32_t outline) {
    eGML_Bitmap* surface = context.GetSurface();
    eGML_RenderStates* states = surface != nullptr ? surface->States() : nullptr;
    if (states == nullptr)
        return;
    const std::int64_t mx = (std::int64_t{from.x} + to.x) * 65536 / 2;
    const std::int64_t my = (std::int64_t{from.y} + to.y) * 65536 / 2;
    const auto a =
        static_cast<eGML_Fixed>(std::atan2(double(to.y) - from.y, double(to.x) - from.x) * 65536.0);
    const std::int64_t c = eGML_FixedCos(a), s = eGML_FixedSin(a);
    const std::int64_t cm = eGML_FixedCos(a - ArrowWing), sm = eGML_FixedSin(a - ArrowWing);
    const std::int64_t cp = eGML_FixedCos(a + ArrowWing), sp = eGML_FixedSin(a + ArrowWing);
    // Offsets from the mid point; the backward arrow is the same shape mirrored through it.
    const std::int64_t offsets[7][2] = {
        {-2 * s - 20 * c, 2 * c - 20 * s},
        {-2 * s - 10 * c, 2 * c - 10 * s},
        {-12 * cm, -12 * sm},
        {0, 0},
        {-12 * cp, -12 * sp},
        {2 * s - 10 * c, -2 * c - 10 * s},
        {2 * s - 20 * c, -2 * c - 20 * s},
    };
    if (!primitive.AllocateArray(eGML_Primitive::Coordinates, 7))
        return;
    auto* v = static_cast<eGML_Vector2*>(primitive.Lock(eGML_Primitive::Coordinates, 0));
    if (v == nullptr) {
        primitive.Unlock(eGML_Primitive::Coordinates);
        return;
    }
    const int sign = forward ? 1 : -1;
    for (int i = 0; i < 7; ++i)
        v[i] = {static_cast<eGML_Fixed>(mx + sign * offsets[i][0]),
                static_cast<eGML_Fixed>(my + sign * offsets[i][1])};
    primitive.Unlock(eGML_Primitive::Coordinates);
    const bool perspective = Perspective(context) != 0;
    states->SetState(eGML_RenderStates::Colour, SurfaceColour(*surface, fill));
    context.DrawPrimitive(primitive, FilledFlags, perspective);
    states->SetState(eGML_RenderStates::LineWidth, eGML_FixedOne);
    states->SetState(eGML_RenderStates::Colour, SurfaceColour(*surface, outline));
    context.DrawPrimitive(primitive, OutlineFlags, perspective);
}
