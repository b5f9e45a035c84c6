#include "maprender/DrawStyleSet.h"

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/MplDocument.h"
#include "maprender/StyleSurface.h"
#include "maprender/StyledLineDrawer.h"
#include "maprender/StyledShapeDrawer.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

namespace {

LineStyleEntry CompileLine(const LineStyle& r) {
    LineStyleEntry e;
    e.secondLine = r.Width2 != 0 ? 1 : 0;
    e.code = r.Code;
    e.Width1 = r.Width1;
    e.Colour1 = r.Colour1;
    e.Width2 = r.Width2;
    e.Colour2 = r.Colour2;
    return e;
}

SymbolEntry CompileSymbol(const SymbolStyle& r) {
    SymbolEntry e;
    e.width = 1;
    e.height = 1;
    if (!r.Image.IsEmpty()) {
        e.width = r.Image->width;
        e.height = r.Image->height;
        e.surface = r.surface;
        e.image = r.Image;
        e.mask = r.Mask;
    }
    return e;
}

// A stored size that is not a number, or too large for a height, is no height at all.
LONG FontHeight(float size) {
    if (!(size > -2147483520.0f))
        return 0;
    return static_cast<LONG>(size);
}

FontEntry CompileFont(const FontStyle& r) {
    FontEntry e;
    e.font.lfHeight = r.Size > 0.0f ? 0 : FontHeight(r.Size);
    e.font.lfWeight = (r.Flags & FontStyle::Bold) != 0 ? FW_BOLD : FW_NORMAL;
    e.font.lfItalic = (r.Flags & FontStyle::Italic) != 0 ? 1 : 0;
    // Longer names are cut so that the face name always ends in a zero.
    const std::size_t n = std::min<std::size_t>(r.Name.size(), LF_FACESIZE - 1);
    std::copy_n(r.Name.begin(), n, e.font.lfFaceName);
    e.font.lfFaceName[n] = L'\0';
    e.Colour1 = r.Colour1;
    e.Colour2 = r.Colour2;
    return e;
}

std::uint32_t CompileArea(const AreaStyle& r) {
    return r.Colour;
}

template <class List> std::uint32_t CodeSpan(const List& list) {
    return list.Count() == 0 ? 1 : list.HighestCode() + 1;
}

template <class List> void StoreLimits(const List& list, std::vector<ScaleLimits>& limits) {
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
        const auto& r = list.At(i);
        limits[r.Code] = {r.MaxScale != 0.0f ? r.MaxScale : FLT_MAX, r.DetailScale};
    }
}

} // namespace

DrawStyleSet::DrawStyleSet() : surface_(StyleSurface::Acquire()) {}

DrawStyleSet::~DrawStyleSet() {
    // The symbol entries hold the shared surface too: let go of them first, so that the
    // surface goes with the last set.
    symbols_ = SymbolTable();
    StyleSurface::Drop(surface_);
}

bool DrawStyleSet::Load(const wchar_t* path) {
    auto document = std::make_unique<MplDocument>();
    if (!document->Load(path))
        return false;
    lines_ = LineStyleTable();
    symbols_ = SymbolTable();
    fonts_ = FontTable();
    areas_ = AreaColourTable();
    Background = DefaultBackground;
    ResetLineCache();
    lines_.Compile(document->lines, CompileLine);
    symbols_.Compile(document->symbols, CompileSymbol);
    fonts_.Compile(document->fonts, CompileFont);
    areas_.Compile(document->areas, CompileArea);

    // One entry per code up to the highest styled symbol, line or area code; the area
    // limits win over the line limits, which win over the symbol limits.
    const std::uint32_t count = std::max(
        {CodeSpan(document->symbols), CodeSpan(document->lines), CodeSpan(document->areas)});
    scaleLimits_.assign(count, ScaleLimits{});
    StoreLimits(document->symbols, scaleLimits_);
    StoreLimits(document->lines, scaleLimits_);
    StoreLimits(document->areas, scaleLimits_);
    scaleTable_.entries = scaleLimits_.data();
    scaleTable_.count = count;
    Background = document->Background;
    return true;
}

void DrawStyleSet::FillBackground(IMapDrawContext& context) {
    eGML_Bitmap* surface = context.GetSurface();
    if (surface == nullptr)
        return;
    const RECT view = context.GetViewRect();
    surface->FillRect(view.right - view.left, view.bottom - view.top, view.left, view.top,
                      StyledLineDrawer::SurfaceColour(*surface, Background), 0);
}

const LineStyleEntry* DrawStyleSet::AddLineEntry(const LineStyle& record) {
    return lines_.Append(record.Code, CompileLine(record));
}

const ScaleLimits& DrawStyleSet::LimitsOf(std::uint32_t code) const {
    return code < scaleTable_.count ? scaleTable_.entries[code] : scaleTable_.defaults;
}

bool DrawStyleSet::IsLabelScale(std::uint32_t code, float scale) const {
    return LimitsOf(code).DetailScale > scale;
}

bool DrawStyleSet::IsRoadLabelScale(std::uint32_t code, float scale) const {
    return LimitsOf(code).DetailScale > scale && code >= FirstRoadLabelCode &&
           code <= LastRoadLabelCode && scale > RoadLabelMinScale && scale < RoadLabelMaxScale;
}

bool DrawStyleSet::UsesObjectStyle(std::uint32_t code, float scale) const {
    return LimitsOf(code).MaxScale > scale && code >= FirstRoadLabelCode &&
           code <= LastRoadLabelCode && scale > RoadLabelMinScale && scale < RoadLabelMaxScale;
}

bool DrawStyleSet::IsBeyondDetail(std::uint32_t code, float scale) const {
    return LimitsOf(code).DetailScale < scale;
}

void DrawStyleSet::DrawSymbolObject(IMapDrawContext& context, const IMapObject& object) {
    StyledShapeDrawer::DrawSymbolObject(*this, context, object);
}

bool DrawStyleSet::DrawLineObject(IMapDrawContext& context, const IMapObject& object,
                                  std::uint32_t pass, std::uint16_t direction) {
    return StyledLineDrawer::DrawLineObject(*this, context, object, pass, direction);
}

bool DrawStyleSet::DrawPolylineObject(IMapDrawContext& context, const IMapObject& object,
                                      IPointIterator& points, std::uint32_t pass,
                                      std::uint16_t direction) {
    return StyledLineDrawer::DrawPolylineObject(*this, context, object, points, pass, direction);
}

void DrawStyleSet::DrawAreaObject(IMapDrawContext& context, const IMapObject& object) {
    StyledShapeDrawer::DrawAreaObject(*this, context, object);
}

bool DrawStyleSet::DrawStyledPolyline(IMapDrawContext& context, const std::vector<GeoPoint>& points,
                                      std::uint16_t code, std::uint32_t pass) {
    return StyledLineDrawer::DrawStyledPolyline(*this, context, points, code, pass);
}

bool DrawStyleSet::DrawMarker(IMapDrawContext& context, const std::vector<GeoPoint>& points,
                              std::int32_t width, std::uint32_t colour) {
    return StyledShapeDrawer::DrawMarker(*this, context, points, width, colour);
}

void DrawStyleSet::DrawBatch(IMapDrawContext& context, std::uint16_t code, std::uint32_t pass,
                             std::uint16_t direction, PolylineBatcher& batcher) {
    StyledLineDrawer::DrawBatch(*this, context, code, pass, direction, batcher);
}

DrawStyleSetPtr CreateDrawStyleSet() {
    DrawStyleSet* set = new (std::nothrow) DrawStyleSet();
    if (set == nullptr)
        return {};
    DrawStyleSetPtr counted(set);
    if (counted.IsEmpty())
        delete set;
    return counted;
}
