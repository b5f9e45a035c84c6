#pragma once
// The display switches of one map window, read by everything that draws into it, and the
// owner of the window's render record. Hosts hold the parameters through a counted
// reference.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "maprender/MapRenderRecord.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>

class MapViewParameters {
public:
    // The defaults below, and a new render record.
    MapViewParameters();
    ~MapViewParameters();
    MapViewParameters(const MapViewParameters&) = delete;
    MapViewParameters& operator=(const MapViewParameters&) = delete;

    MapRenderRecord* GetRenderRecord() const { return record_.get(); }
    // Empties the render record's labels: called when a switch that alters them changes.
    void ClearLabelCache() { record_->labels.ClearLabels(); }
    // The DC of the render record's surface; null before the first drawing made one.
    HDC GetRenderSurfaceDC() const;
    COLORREF GetBackgroundColor() const { return record_->backgroundColour; }

    std::uint8_t drawLabels = 1;
    std::uint8_t useOffscreenSurface = 1;
    std::uint8_t showNames = 1;
    std::uint8_t showHouseNumbers = 0;
    std::uint8_t namesAlongLines = 1;
    std::uint8_t showCompass = 0;
    std::array<COLORREF, 5> highlightColors{}; // 0 switches a highlight off
    float styleScaleDivisor = 1.0f;
    std::uint8_t perObjectStyles = 0;
    std::uint8_t widenLines = 1;
    float widenBelowScale = 4.0f;
    std::uint8_t presentAllowed = 0;
    std::uint8_t notifyZoom = 0;
    std::uint8_t notifyPan = 0;
    // Set by the host before each drawing: 0 for a window paint, which stops when input
    // arrives, 1 for an off-screen paint.
    std::uint8_t noAbortOnInput = 0;

private:
    std::unique_ptr<MapRenderRecord> record_;
};

using MapViewParametersPtr = vexo::RefCntPtr<MapViewParameters, vexo::MTModel>;
