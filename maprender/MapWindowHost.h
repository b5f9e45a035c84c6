#pragma once
// The map window bound to a map drawer: on every paint it makes a draw target on the
// window's off-screen surface and has the drawer draw the visible map onto it, answers the
// drawer's questions during drawing through its drawing lists, and is the window the map
// overlays draw into. Without a loaded map it paints white.

#include "framework/core/EventPublisher.h"
#include "maprender/IMapDrawCallback.h"
#include "maprender/IMapDrawer.h"
#include "maprender/IOverlayWindow.h"
#include "maprender/MapViewParameters.h"
#include "maprender/MapWindow.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapWindowHost : public MapWindow, public IOverlayWindow, private IMapDrawCallback {
public:
    // Begin-draw answers this when no subscriber changes it.
    static constexpr DWORD kBeginDrawDefault = 2;

    struct FilterTypeArgs {
        HDC dc;
        std::uint32_t typeCode;
        DWORD* result;
    };
    struct GroupFilterArgs {
        HDC dc;
        DWORD group;
        std::uint32_t* filter;
        DWORD* result;
    };
    struct FilterObjectArgs {
        HDC dc;
        MapObjectPtr object;
        DWORD* result;
    };

    MapWindowHost();
    ~MapWindowHost() override;
    MapWindowHost(const MapWindowHost&) = delete;
    MapWindowHost& operator=(const MapWindowHost&) = delete;

    // Binds the drawer (null unbinds), starting from new default view parameters; the view
    // is reset to the map when one is loaded.
    bool SetMapDrawer(std::shared_ptr<IMapDrawer> drawer);
    std::shared_ptr<IMapDrawer> GetMapDrawer() const { return drawer_; }
    bool HasMap() const;
    void ResetViewToMap();
    // The drawer's notices that a map was opened or closed.
    void OnMapOpened();
    void OnMapClosed();
    vexo::EventPublisher<std::uint32_t>& GetMapOpenedEvent() { return mapOpened_; }
    vexo::EventPublisher<std::uint32_t>& GetMapClosedEvent() { return mapClosed_; }
    vexo::EventPublisher<GroupFilterArgs>& GetGroupFilterList() { return beginGroupFilter_; }
    vexo::EventPublisher<FilterTypeArgs>& GetFilterObjectTypeList() { return filterObjectType_; }
    vexo::EventPublisher<FilterObjectArgs>& GetFilterObjectList() { return filterObject_; }
    vexo::EventPublisher<std::pair<HDC, DWORD>>& GetEndGroupList() { return endGroup_; }

    const MapViewParametersPtr& GetViewParameters() const { return parameters_; }
    void EnableCompositor(bool on, HCURSOR dragCursor);
    std::int32_t SetNightMode(bool night);
    std::int32_t DrawOverlayObjects(const std::vector<std::uint32_t>& ids, std::uint32_t styleCode,
                                    std::uint32_t flag);
    void SetNamesAlongLines(std::uint8_t flag);
    void SetDrawFlag(std::uint8_t flag);
    bool SetCompositorFlags(std::uint8_t zoom, std::uint8_t pan);
    std::uint8_t GetForceFullRedraw() const { return forceFullRedraw_; }

    // IOverlayWindow
    HWND GetHandle() override { return GetHwnd(); }
    BeginDrawList& GetBeginDrawList() override { return beginDraw_; }
    BeginGroupList& GetBeginGroupList() override { return beginGroup_; }
    EndDrawEvent& GetEndDrawEvent() override { return endDraw_; }
    StylusEvent& GetLeftButtonDownEvent() override { return stylus_; }
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override;
    POINT GeoToScreen(const GeoPointF& point) override;
    GeoPointF ScreenToGeo(const POINT& point) override;
    bool GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                            POINT& outB) override;
    GeoRectF GetVisibleArea() override { return MapWindow::GetVisibleArea(); }
    double GetScale() override { return MapWindow::GetScale(); }
    bool IsPerspective() override { return GetPerspectiveSettings().enabled != 0; }
    MapProjection* LockProjection() override { return MapWindow::LockProjection(); }
    void UnlockProjection(bool notify) override { MapWindow::UnlockProjection(notify); }
    using MapWindow::Invalidate;
    void Invalidate(const RECT* rect) override;
    void SetOverlayPolyline(std::uint32_t id, const std::vector<GeoPointF>& points) override;

private:
    void DrawMap(HDC* dc);
    void DrawMapOffscreen(MapTargetPaintArgs args);
    void Paint(HDC dc, const RECT& rect);
    void RelayLeftButtonDown(MapMessageArgs args);

    // IMapDrawCallback
    std::uint32_t BeginDraw(MapDrawTarget& target) override;
    std::uint32_t BeginGroup(MapDrawTarget& target, std::uint32_t group,
                             std::uint32_t* filter) override;
    std::uint32_t FilterObjectType(MapDrawTarget& target, std::uint32_t typeCode) override;
    std::uint32_t FilterObject(MapDrawTarget& target, const MapObjectPtr& object) override;
    void EndGroup(MapDrawTarget& target, std::uint32_t group) override;
    void EndDraw(MapDrawTarget& target) override;

    BeginDrawList beginDraw_;
    BeginGroupList beginGroup_;
    vexo::EventPublisher<GroupFilterArgs> beginGroupFilter_;
    vexo::EventPublisher<FilterTypeArgs> filterObjectType_;
    vexo::EventPublisher<FilterObjectArgs> filterObject_;
    vexo::EventPublisher<std::pair<HDC, DWORD>> endGroup_;
    EndDrawEvent endDraw_;
    vexo::EventPublisher<std::uint32_t> mapOpened_;
    vexo::EventPublisher<std::uint32_t> mapClosed_;
    StylusEvent stylus_;
    std::shared_ptr<IMapDrawer> drawer_;
    MapViewParametersPtr parameters_;
    CRITICAL_SECTION drawLock_;
    std::uint8_t forceFullRedraw_ = 0;
};
