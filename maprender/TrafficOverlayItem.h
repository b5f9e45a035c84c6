#pragma once
// What the overlays draw of one traffic message: the affected road stretch as one path in
// the order of travel, its visible part in client pixels from the last path drawing, the
// bounds of the message's map objects, the sign names, the text of the tap popup and the
// flags that choose the arrows and the drawer's overlay style.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class IOverlayWindow;
class ITrafficMessage;

class TrafficOverlayItem {
public:
    // Start of the bounds: an item without map objects intersects nothing.
    static constexpr float kLargest = 3.4028235e38f;

    std::deque<GeoPointF> path;
    std::vector<POINT> screenPath;
    GeoRectF bounds{kLargest, kLargest, -kLargest, -kLargest};
    std::vector<std::wstring> signNames;
    std::wstring text;
    std::uint8_t singleDirection = 0;
    std::uint8_t styleFlag = 0;

    // Builds the item from the message. The message's map objects are chained into one
    // path: edges run along each object as its direction allows, the walk starts at the
    // first edge (by start point, x then y) that no other object's edge leads into and
    // follows the objects end to start, each joint point once. Objects the window's map
    // lacks add neither bounds nor points; a ring of objects gives an empty path.
    void Build(const ITrafficMessage& message, IOverlayWindow& window);
};
