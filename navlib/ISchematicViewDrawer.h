#pragma once
// The schematic junction pictures of the map view, as the view sees them: where to draw, with
// which styles and at what scale, and whether there is a picture to draw. The changed event
// carries {low byte: the second picture is present, high byte: the first advice item is the
// arrival's, without arms}.

#include "framework/core/EventPublisher.h"
#include "navlib/records/SchematicStyle.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class ISchematicViewDrawer {
public:
    virtual ~ISchematicViewDrawer() = default;
    virtual void setMainRect(const RECT& rect) = 0;
    virtual void setSecondRect(const RECT& rect) = 0;
    virtual void drawMain(HDC dc) = 0;
    virtual void drawSecond(HDC dc) = 0;
    virtual bool hasMain() = 0;
    virtual bool hasSecond() = 0;
    // Scales the sizes of both styles by the factor's ratio to the previous one.
    virtual void setScale(float factor) = 0;
    // The style of the second picture when second is set, else of the main one; its sizes
    // are scaled by the current factor.
    virtual void setStyle(const SchematicStyle& style, bool second) = 0;

    vexo::EventPublisher<std::uint16_t> schematicChangedEvent;
};
