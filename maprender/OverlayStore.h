#pragma once
// Everything the map overlays draw: one traffic item per traffic message and one parking
// overlay per parking id, under one lock shared by the traffic threads that add and remove
// messages and the window's thread that draws and hit-tests. Every operation releases the
// lock before it invalidates the window.
//
// Lock order: the overlay provider's lock, this store's lock, then whatever the window's
// map takes inside.

#include "framework/core/CountedCriticalSection.h"
#include "maprender/ParkingLotOverlay.h"
#include "maprender/TrafficOverlayItem.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IOverlayWindow;
class ITrafficMessage;
class ParkingData;
class SignBitmapCache;

class OverlayStore {
public:
    // Drawer styles of the traffic polylines: traffic-flow events, and all others.
    static constexpr std::uint32_t kFlowPolylineId = 1003;
    static constexpr std::uint32_t kOtherPolylineId = 1004;
    // Signs and arrows are drawn up to this many metres per pixel.
    static constexpr double kMaxSignScale = 400.0;

    OverlayStore() = default;
    OverlayStore(const OverlayStore&) = delete;
    OverlayStore& operator=(const OverlayStore&) = delete;

    // Builds and keeps the item of a message not stored yet and invalidates its area; a
    // message announced again is left as it is.
    void AddTrafficMessage(const ITrafficMessage& message, IOverlayWindow& window);
    void RemoveTrafficMessage(const ITrafficMessage& message, IOverlayWindow& window);
    // The text of the first item (by message id) that has a screen vertex inside the hit
    // rectangle (right and bottom edges excluded), or an empty text.
    std::wstring HitTest(IOverlayWindow& window, const RECT& hit);

    // The path pass: rebuilds each visible item's screen path and hands its road stretch to
    // the map drawer.
    void DrawTrafficPaths(IOverlayWindow& window, HDC dc);
    // The sign pass: arrows and sign pictures along each visible screen path.
    void DrawTrafficSigns(IOverlayWindow& window, HDC dc, SignBitmapCache& signs);

    // Creates the overlay of the parking id at its first code (its objects from the parking
    // data), else sets its occupancy; invalidates its bounds.
    void SetParkingOccupancy(std::uint32_t parkingId, std::uint32_t code, ParkingData& parking,
                             IOverlayWindow& window);
    void DrawParking(IOverlayWindow& window, HDC dc);

    std::size_t GetTrafficItemCount();
    // A copy of the item of the message id; false when there is none.
    bool GetTrafficItem(std::uint32_t id, TrafficOverlayItem& out);
    bool GetParkingOverlay(std::uint32_t parkingId, ParkingLotOverlay& out);

private:
    void DrawSigns(IOverlayWindow& window, HDC dc, SignBitmapCache& signs,
                   const TrafficOverlayItem& item, POINT at);
    void DrawArrow(IOverlayWindow& window, HDC dc, const TrafficOverlayItem& item, POINT from,
                   POINT tip);
    void DrawParkingObject(IOverlayWindow& window, HDC dc, const ParkingLotOverlay& overlay,
                           std::uint32_t colour, const GeoRectF& visible, std::uint32_t element);

    std::map<std::uint32_t, std::shared_ptr<ParkingLotOverlay>> parking_;
    std::map<std::uint32_t, TrafficOverlayItem> traffic_;
    CountedCriticalSection lock_;
};
