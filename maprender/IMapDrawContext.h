#pragma once
// The drawing context of one map draw, as the style set's drawing sees it: the style set,
// the projection and scale of the view, the batcher, the view parameters, the surface and
// the label calls of the line and region drawer. The paint pipeline implements it.

#include "framework/geo/GeoPoint.h"
#include "maprender/StyleDrawParameters.h"
#include "navlib/geometry/ScreenPoint.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class DrawStyleSet;
class MapProjection;
class StyleBatcher;
class eGML_Bitmap;
class eGML_Primitive;
struct FontEntry;

class IMapDrawContext {
public:
    virtual ~IMapDrawContext() = default;

    virtual DrawStyleSet* GetStyleSet() = 0;
    virtual const MapProjection& GetProjection() = 0;
    // Larger means a larger area on screen.
    virtual float GetScale() = 0;
    virtual StyleBatcher& GetBatcher() = 0;
    virtual const StyleDrawParameters& GetViewParameters() = 0;
    // In pixels.
    virtual RECT GetViewRect() = 0;
    // Pixels per inch of the screen and of the target; symbol boxes scale by their ratio.
    virtual SIZE GetScreenDpi() = 0;
    virtual SIZE GetTargetDpi() = 0;
    virtual eGML_Bitmap* GetSurface() = 0;
    // Draws the primitive on the surface with the flags; through the perspective drawing
    // with the view's two perspective parameters when perspective is set.
    virtual void DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags,
                               bool perspective) = 0;

    // Labels are offered to the label layer; points in 1/100 pixel.
    virtual void DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points,
                               std::uint32_t count, std::uint16_t code) = 0;
    virtual void DrawPointLabel(std::uint32_t nameRef, ScreenPoint point, std::uint16_t code,
                                const FontEntry* font, std::uint32_t textColour,
                                std::uint32_t secondColour) = 0;
    virtual void DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points,
                               std::uint32_t count, std::uint16_t direction,
                               std::uint16_t code) = 0;
};
