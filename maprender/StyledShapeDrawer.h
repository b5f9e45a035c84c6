#pragma once
// The rest of a draw style set's drawing: point objects as their code's symbol with a
// label, area objects as polygons filled with their code's colour, and the context's
// markers (a dot, or a polyline of a given width and colour).

#include <cstdint>
#include <vector>

class DrawStyleSet;
class IMapDrawContext;
class IMapObject;
class eGML_Primitive;
struct GeoPoint;
struct PixelPoint;
struct SymbolEntry;

class StyledShapeDrawer {
public:
    // The line code markers are drawn with; its style follows the last marker.
    static constexpr std::uint16_t MarkerCode = 2000;
    static constexpr std::uint32_t AreaFlags = 4;
    static constexpr std::uint32_t CircleVertices = 72;
    static constexpr std::int32_t CircleStep = 5715; // about 5 degrees in 16.16 radians

    static void DrawSymbolObject(DrawStyleSet& set, IMapDrawContext& context,
                                 const IMapObject& object);
    // Draws the symbol centred at the pixel and answers its top-left corner; a symbol
    // without image draws nothing, one without mask is drawn opaque.
    static PixelPoint DrawSymbol(const SymbolEntry& entry, IMapDrawContext& context,
                                 PixelPoint centre);
    static void DrawAreaObject(DrawStyleSet& set, IMapDrawContext& context,
                               const IMapObject& object);
    // The batcher primitive loaded with the object's visible, clipped ring; null when
    // fewer than 3 points are left.
    static eGML_Primitive* BuildAreaPolygon(IMapDrawContext& context, const IMapObject& object);
    static bool DrawMarker(DrawStyleSet& set, IMapDrawContext& context,
                           const std::vector<GeoPoint>& points, std::int32_t width,
                           std::uint32_t colour);
    static bool DrawCircle(IMapDrawContext& context, const GeoPoint& point, std::int32_t width,
                           std::uint32_t colour);
    static bool DrawMarkerPolyline(DrawStyleSet& set, IMapDrawContext& context,
                                   const std::vector<GeoPoint>& points, std::int32_t width,
                                   std::uint32_t colour);
};
