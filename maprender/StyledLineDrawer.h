#pragma once
// Styled line drawing of a draw style set: two-point line objects, polylines of map
// objects and of the drawing context, in one or two lines (a wider first and a narrower
// second line, the look of a cased road), widened at close zoom, with one-way arrows and
// line labels. Points go through the context's batcher, which hands whole batches back to
// DrawBatch.

#include <cstdint>
#include <vector>

class DrawStyleSet;
class IMapDrawContext;
class IMapObject;
class IPointIterator;
class PolylineBatcher;
class eGML_Bitmap;
class eGML_Primitive;
struct GeoPoint;
struct ScreenPoint;

class StyledLineDrawer {
public:
    // Primitive flags of the surface's drawing.
    static constexpr std::uint32_t LineFlags = 0x10012;
    static constexpr std::uint32_t PerspectiveLineFlags = 0x810012;
    static constexpr std::uint32_t FilledFlags = 0x10104;
    static constexpr std::uint32_t OutlineFlags = 0x1000a;
    // Labels are left out of views tilted this far or more.
    static constexpr std::int32_t LabelPerspectiveLimit = 15;
    // An arrow is drawn each time the squared segment lengths (1/100 pixel) add up to this.
    static constexpr std::uint32_t ArrowSpacing = 6000000;
    static constexpr std::int32_t ArrowWing = 20588; // 18 degrees in 16.16 radians

    static bool DrawLineObject(DrawStyleSet& set, IMapDrawContext& context,
                               const IMapObject& object, std::uint32_t pass,
                               std::uint16_t direction);
    static bool DrawPolylineObject(DrawStyleSet& set, IMapDrawContext& context,
                                   const IMapObject& object, IPointIterator& points,
                                   std::uint32_t pass, std::uint16_t direction);
    static bool DrawStyledPolyline(DrawStyleSet& set, IMapDrawContext& context,
                                   const std::vector<GeoPoint>& points, std::uint16_t code,
                                   std::uint32_t pass);
    static void DrawBatch(DrawStyleSet& set, IMapDrawContext& context, std::uint16_t code,
                          std::uint32_t pass, std::uint16_t direction, PolylineBatcher& batcher);
    static void DrawFirstLine(DrawStyleSet& set, IMapDrawContext& context, std::uint16_t code,
                              eGML_Primitive& primitive);
    static bool DrawSecondLine(DrawStyleSet& set, IMapDrawContext& context, std::uint16_t code,
                               eGML_Primitive* primitive);
    // Points in 1/100 pixel.
    static void DrawArrows(DrawStyleSet& set, IMapDrawContext& context, std::uint16_t direction,
                           const std::vector<ScreenPoint>& points);
    // From and to in pixels; forward points the tip towards to.
    static void DrawArrow(IMapDrawContext& context, eGML_Primitive& primitive, ScreenPoint from,
                          ScreenPoint to, bool forward, std::uint32_t fill, std::uint32_t outline);

    // The colour (red in the low byte) in the surface's pixel format.
    static std::uint32_t SurfaceColour(eGML_Bitmap& surface, std::uint32_t colour);
    // The widening factor of the view: the integer part of W / s + 0.5.
    static std::int32_t WideningFactor(float wideningScale, float scale);

private:
    static void DrawWithWidth(IMapDrawContext& context, eGML_Primitive& primitive,
                              std::int32_t width, std::uint32_t colour);
};
