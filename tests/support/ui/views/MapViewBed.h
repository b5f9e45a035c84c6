#pragma once
// The map view on the program without its start-up, over a map control that records what
// the view asks of it and answers from plain state, with a flat projection and no window
// of its own, and a document whose route manager is a real one.

#include "navlib/MapControlImpl.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/views/CMapView.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

class FlatMapControl : public MapControlImpl {
public:
    // The calls that change the map, in order ("scrollUp", "setCentered(0)", ...).
    std::vector<std::string> calls;
    double scale = 100.0;
    bool follow = true;
    bool centered = true;
    bool autoZoom = false;
    bool view3D = false;
    bool night = false;
    std::int32_t horizon = 0;
    HWND window = nullptr;
    // What createTargetAtScreenPoint answers (a clone of it).
    TargetHandle targetAtPoint;
    // The projection: the screen's origin lies at (west, north), one pixel is step degrees.
    double west = 13.0;
    double north = 52.0;
    double step = 0.0001;
    RECT visible{0, 0, 320, 240};

    void setFollowPosition(bool on) override;
    bool getFollowPosition() override { return follow; }
    void setCentered(bool on) override;
    bool isCentered() override { return centered; }
    void setNorthUpBrowsing(bool on) override;
    void setNorthUpNavigating(bool on) override;
    void set3DView(bool on) override;
    bool is3DActive() override { return view3D; }
    void setAutoZoom(bool in2D, bool in3D) override;
    bool getAutoZoom() override { return autoZoom; }
    void setInterpolation(bool on) override;
    void setPositionAnchor(std::int32_t x, std::int32_t y) override;
    void scrollUp() override { calls.push_back("scrollUp"); }
    void scrollDown() override { calls.push_back("scrollDown"); }
    void scrollLeft() override { calls.push_back("scrollLeft"); }
    void scrollRight() override { calls.push_back("scrollRight"); }
    double getScale() override { return scale; }
    void setScale(double value) override;
    void invalidate() override { calls.push_back("invalidate"); }
    void clearRoute() override { calls.push_back("clearRoute"); }
    void resetRouteDisplay() override { calls.push_back("resetRouteDisplay"); }
    HWND getWindowHandle() override { return window; }
    bool createMapWindow(HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        return false;
    }
    bool getNightMode() override { return night; }
    std::int32_t getHorizonLine() override { return horizon; }
    TargetHandle createTargetAtScreenPoint(const POINT& point) override;
    GeoPointF screenToGeo(const POINT& point) override;
    POINT geoToScreen(const GeoPointF& point) override;
    bool isPointVisible(const GeoPointF& point) override;
    // The map point at the centre of the pixel.
    GeoPointF At(int x, int y) const;
};

class MapViewBed {
public:
    // With the companion library, the device has "\windows\commod02.dll" and the document
    // binds it.
    explicit MapViewBed(bool withCompanion = false);
    ~MapViewBed();
    MapViewBed(const MapViewBed&) = delete;
    MapViewBed& operator=(const MapViewBed&) = delete;

    ProgramBed& Bed() { return *bed_; }
    CMapView& View() { return *view_; }
    FlatMapControl& Map() { return *map_; }
    CStrVanDoc& Document() { return *bed_->Document(); }
    // What the facade answers to isMapOpen (no map at first).
    void SetMapOpen(bool open);
    // A target at the map point, appended to the document's route.
    void AddRouteTarget(const GeoPointF& point);

private:
    FlatMapControl* map_;
    vexo::RefCntPtr<MapControlImpl, vexo::MTModel> mapHandle_;
    std::unique_ptr<ProgramBed> bed_;
    CMapView* view_ = nullptr;
};

} // namespace test_support
