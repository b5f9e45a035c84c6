#pragma once
// Reads the pixel under a map point from each frame the map control's overlays are drawn
// into (the frame as the driver would see it).

#include "framework/core/ConnectionList.h"
#include "navlib/MapControlImpl.h"

namespace test_support {

class OverlayPixelProbe {
public:
    OverlayPixelProbe(MapControlImpl& control, GeoPointF at) : control_(control), at_(at) {
        control.OverlayPainted().connect(this, &OverlayPixelProbe::OnOverlay);
    }
    ~OverlayPixelProbe() { control_.OverlayPainted().disconnect(this); }
    OverlayPixelProbe(const OverlayPixelProbe&) = delete;
    OverlayPixelProbe& operator=(const OverlayPixelProbe&) = delete;
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnOverlay(HDC dc) {
        const POINT p = control_.geoToScreen(at_);
        pixel = GetPixel(dc, p.x, p.y);
    }
    // The blocked roads' red, as the frame's depth keeps it.
    bool IsRed() const {
        return GetRValue(pixel) >= 0xF0 && GetGValue(pixel) < 0x10 && GetBValue(pixel) < 0x10;
    }
    COLORREF pixel = CLR_INVALID;

private:
    MapControlImpl& control_;
    GeoPointF at_;
    vexo::ConnectionList connections_;
};

} // namespace test_support
