#pragma once
// A map window for the overlays' tests: a north-up view whose top-left pixel lies at
// (west, north) with a fixed number of pixels per degree, the map objects the test puts in,
// and records of the invalidations and of the polylines handed to the drawer.

#include "maprender/IOverlayWindow.h"

#include "framework/core/ConnectionList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class FakeOverlayWindow : public IOverlayWindow {
public:
    FakeOverlayWindow(float west, float north, double pixelsPerDegree, int width, int height);

    // A line object (type class 1) through the points; attributeWord bits 9-10 give its own
    // direction code.
    void AddLine(std::uint32_t id, std::vector<GeoPointF> points, std::uint32_t attributeWord = 0);
    void AddObject(std::uint32_t id, std::uint32_t typeClass, std::vector<GeoPointF> points);
    void ClearObjects() { objects_.clear(); }
    // The degrees of a pixel position (the inverse of GeoToScreen).
    GeoPointF At(int x, int y) const;

    HWND GetHandle() override { return nullptr; }
    BeginDrawList& GetBeginDrawList() override { return beginDraw_; }
    BeginGroupList& GetBeginGroupList() override { return beginGroup_; }
    EndDrawEvent& GetEndDrawEvent() override { return endDraw_; }
    StylusEvent& GetLeftButtonDownEvent() override { return stylus_; }
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override;
    POINT GeoToScreen(const GeoPointF& point) override;
    GeoPointF ScreenToGeo(const POINT& point) override { return At(point.x, point.y); }
    bool GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                            POINT& outB) override;
    GeoRectF GetVisibleArea() override;
    double GetScale() override { return scale; }
    bool IsPerspective() override { return perspective != nullptr; }
    MapProjection* LockProjection() override {
        ++locks;
        return perspective;
    }
    void UnlockProjection(bool) override { --locks; }
    void Invalidate(const RECT* rect) override;
    void SetOverlayPolyline(std::uint32_t id, const std::vector<GeoPointF>& points) override;

    // One map drawing as the map set runs it: begin-draw, the groups of type classes 0, 1
    // and 2 and, when asked for, the closing group and end-draw. Answers the flags word.
    DWORD Draw(HDC dc);
    // A tap at the pixel; answers the handled byte.
    BYTE Tap(int x, int y);

    double scale = 10.0;
    // A tilted projection makes the view perspective; LockProjection hands it out.
    MapProjection* perspective = nullptr;
    // Locks not yet unlocked.
    int locks = 0;
    std::vector<RECT> invalidated;
    int wholeInvalidations = 0;
    std::vector<std::pair<std::uint32_t, std::vector<GeoPointF>>> polylines;
    // Runs at each object lookup, before the answer (tests block a lookup with it).
    std::function<void(std::uint32_t)> onLookup;

private:
    float west_;
    float north_;
    double pixelsPerDegree_;
    int width_;
    int height_;
    std::map<std::uint32_t, OverlayDrawObject> objects_;
    BeginDrawList beginDraw_;
    BeginGroupList beginGroup_;
    EndDrawEvent endDraw_;
    StylusEvent stylus_;
};
