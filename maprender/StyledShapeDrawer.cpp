#include "maprender/StyledShapeDrawer.h"

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "mapdata/dataset/IMapObject.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/LineStyle.h"
#include "maprender/MapProjection.h"
#include "maprender/StyleBatcher.h"
#include "maprender/StyledLineDrawer.h"
#include "maprender/VectorPointIterator.h"
#include "navlib/geometry/CoordinateConversions.h"

namespace {

constexpr eGML_Fixed Fixed(std::int32_t pixels) {
    return static_cast<eGML_Fixed>(static_cast<std::uint32_t>(pixels) << 16);
}

eGML_Primitive* BatchPrimitive(IMapDrawContext& context) {
    eGML_Bitmap* surface = context.GetSurface();
    return context.GetBatcher().GetPrimitive(surface != nullptr ? surface->GetScreen() : nullptr);
}

bool Perspective(IMapDrawContext& context) {
    return context.GetProjection().GetTilt() != 0;
}

bool SetColour(IMapDrawContext& context, std::uint32_t colour) {
    eGML_Bitmap* surface = context.GetSurface();
    eGML_RenderStates* states = surface != nullptr ? surface->States() : nullptr;
    if (states == nullptr)
        return false;
    states->SetState(eGML_RenderStates::Colour, StyledLineDrawer::SurfaceColour(*surface, colour));
    return true;
}

} // namespace

void StyledShapeDrawer::DrawSymbolObject(DrawStyleSet& set, IMapDrawContext& context,
                                         const IMapObject& object) {
    if (object.GetPointCount() < 1)
        return;
    const std::uint16_t code = object.GetTypeCode();
    const SymbolEntry& entry = set.SymbolEntryFor(code);
    const SIZE screen = context.GetScreenDpi(), target = context.GetTargetDpi();
    if (screen.cx <= 0 || screen.cy <= 0)
        return;
    const auto w = static_cast<std::int32_t>(double(entry.width) * target.cx / screen.cx);
    const auto h = static_cast<std::int32_t>(double(entry.height) * target.cy / screen.cy);
    const MapProjection& projection = context.GetProjection();
    const ScreenPoint c = projection.GeoToScreen(*object.GetPointRef(0));
    const ScreenPoint t{c.x - w * 100 / 2, c.y - h * 100 / 2};
    const ScaleLimits& limits = set.LimitsOf(code);
    const std::int32_t cutOff = projection.DepthToRow(limits.MaxScale * 100.0f);
    if (t.y <= cutOff)
        return;
    if (!projection.IsPixelInView(DividePointBy100(t)))
        return;
    DrawSymbol(entry, context, DividePointBy100(c));
    if (set.IsLabelScale(code, context.GetScale())) {
        const FontEntry* font = set.FindFontEntry(code);
        const std::uint32_t name = object.GetEntryRef()->nameRef;
        if (font != nullptr)
            context.DrawPointLabel(name, t, code, font, font->Colour1, font->Colour2);
        else
            context.DrawPointLabel(name, t, code, nullptr, 0, 0xFFFFFF);
    }
}

PixelPoint StyledShapeDrawer::DrawSymbol(const SymbolEntry& entry, IMapDrawContext& context,
                                         PixelPoint centre) {
    const auto w = static_cast<std::int32_t>(entry.width);
    const auto h = static_cast<std::int32_t>(entry.height);
    const PixelPoint topLeft{centre.x - w / 2, centre.y - h / 2};
    eGML_Bitmap* surface = context.GetSurface();
    if (entry.image.IsEmpty() || surface == nullptr)
        return topLeft;
    eGML_Bitmap* image = entry.image.get();
    const auto iw = static_cast<std::int32_t>(image->width);
    const auto ih = static_cast<std::int32_t>(image->height);
    if (!entry.mask.IsEmpty())
        surface->StretchblitAlpha(image, entry.mask.get(), iw, ih, 0, 0, w, h, topLeft.x, topLeft.y,
                                  0, 255);
    else
        surface->Stretchblit(image, iw, ih, 0, 0, w, h, topLeft.x, topLeft.y, 0, 255);
    return topLeft;
}

void StyledShapeDrawer::DrawAreaObject(DrawStyleSet& set, IMapDrawContext& context,
                                       const IMapObject& object) {
    const std::uint32_t colour = set.AreaColourFor(object.GetTypeCode());
    eGML_Primitive* primitive = BuildAreaPolygon(context, object);
    if (primitive == nullptr || !SetColour(context, colour))
        return;
    context.DrawPrimitive(*primitive, AreaFlags, Perspective(context));
}

eGML_Primitive* StyledShapeDrawer::BuildAreaPolygon(IMapDrawContext& context,
                                                    const IMapObject& object) {
    const std::int32_t n = object.GetPointCount();
    if (n < 3)
        return nullptr;
    const MapProjection& projection = context.GetProjection();
    std::vector<eGML_Vector2> ring;
    ring.reserve(static_cast<std::size_t>(n));
    bool needStart = true;
    // The closing edge is left to the polygon clipper and filler.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        ScreenPoint a{}, b{};
        if (!projection.SegmentToScreen(*object.GetPointRef(static_cast<std::uint32_t>(i)),
                                        *object.GetPointRef(static_cast<std::uint32_t>(i + 1)), a,
                                        b, 1)) {
            needStart = true;
            continue;
        }
        const PixelPoint pa = DividePointBy100(a), pb = DividePointBy100(b);
        if (needStart)
            ring.push_back({Fixed(pa.x), Fixed(pa.y)});
        if (!(pb == pa))
            ring.push_back({Fixed(pb.x), Fixed(pb.y)});
        needStart = false;
    }
    if (ring.size() < 3)
        return nullptr;
    eGML_Clip::SetClipRect(Fixed(-1024), Fixed(-4096), Fixed(1023), Fixed(1023), Fixed(6));
    std::uint32_t count = 0;
    const eGML_Vector2* clipped = eGML_Clip::ClipPolygon(
        ring.data(), static_cast<std::uint32_t>(ring.size()), sizeof(eGML_Vector2), &count);
    if (clipped == nullptr || count < 3)
        return nullptr;
    eGML_Primitive* primitive = BatchPrimitive(context);
    if (primitive == nullptr || !primitive->AllocateArray(eGML_Primitive::Coordinates, count))
        return nullptr;
    auto* vertices = static_cast<eGML_Vector2*>(primitive->Lock(eGML_Primitive::Coordinates, 0));
    if (vertices != nullptr)
        for (std::uint32_t i = 0; i < count; ++i)
            vertices[i] = clipped[i];
    primitive->Unlock(eGML_Primitive::Coordinates);
    return vertices != nullptr ? primitive : nullptr;
}

bool StyledShapeDrawer::DrawMarker(DrawStyleSet& set, IMapDrawContext& context,
                                   const std::vector<GeoPoint>& points, std::int32_t width,
                                   std::uint32_t colour) {
    if (points.size() == 1)
        return DrawCircle(context, points[0], width, colour);
    return DrawMarkerPolyline(set, context, points, width, colour);
}

bool StyledShapeDrawer::DrawCircle(IMapDrawContext& context, const GeoPoint& point,
                                   std::int32_t width, std::uint32_t colour) {
    const MapProjection& projection = context.GetProjection();
    const ScreenPoint projected = projection.GeoToScreen(point);
    if (!projection.IsPixelInView(DividePointBy100(projected)))
        return false;
    std::int32_t r = width;
    const StyleDrawParameters& view = context.GetViewParameters();
    const float s = context.GetScale();
    if (view.widening != 0 && s < view.wideningScale)
        r = StyledLineDrawer::WideningFactor(view.wideningScale, s) * width;
    const PixelPoint centre = DividePointBy100(projection.FlatToPerspective(projected));
    eGML_Primitive* primitive = BatchPrimitive(context);
    if (primitive == nullptr ||
        !primitive->AllocateArray(eGML_Primitive::Coordinates, CircleVertices))
        return false;
    auto* v = static_cast<eGML_Vector2*>(primitive->Lock(eGML_Primitive::Coordinates, 0));
    if (v != nullptr)
        for (std::uint32_t k = 0; k < CircleVertices; ++k) {
            const auto a = static_cast<eGML_Fixed>(k * CircleStep);
            // From the top, clockwise on screen.
            v[k] = {Fixed(centre.x) + r * eGML_FixedSin(a), Fixed(centre.y) - r * eGML_FixedCos(a)};
        }
    primitive->Unlock(eGML_Primitive::Coordinates);
    if (v == nullptr || !SetColour(context, colour))
        return false;
    context.DrawPrimitive(*primitive, StyledLineDrawer::FilledFlags, Perspective(context));
    return true;
}

bool StyledShapeDrawer::DrawMarkerPolyline(DrawStyleSet& set, IMapDrawContext& context,
                                           const std::vector<GeoPoint>& points, std::int32_t width,
                                           std::uint32_t colour) {
    if (LineStyleEntry* entry = set.FindLineEntryToChange(MarkerCode)) {
        entry->secondLine = 1;
        entry->Width2 = static_cast<std::int16_t>(width);
        entry->Colour2 = colour;
    } else {
        LineStyle record;
        record.Code = MarkerCode;
        record.Width1 = 1;
        record.Width2 = static_cast<std::int16_t>(width);
        record.Colour2 = colour;
        record.Percent = 100;
        record.MaxScale = 10000.0f;
        record.DetailScale = 10000.0f;
        set.AddLineEntry(record);
    }
    VectorPointIterator iterator(points);
    StyleBatcher& batcher = context.GetBatcher();
    batcher.AddPolyline(context, 1u << 2, iterator, MarkerCode);
    batcher.Flush(context, 1);
    set.ResetLineCache();
    return true;
}
