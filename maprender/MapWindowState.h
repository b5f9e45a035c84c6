#pragma once
// What a map window keeps beside its events: its hidden message window with the handler
// table, the view pair, the scroll bar sync, the scale limits, the erase and click modes
// and the painting event, which is signalled exactly while a paint runs.

#include "framework/core/ConnectionList.h"
#include "framework/core/MessageWindow.h"
#include "maprender/CountedEventHandle.h"
#include "maprender/MapViewPair.h"
#include "maprender/ScrollBarSync.h"

#include <cstdint>

class MapWindowState {
public:
    // Registers the window class once per process, makes the handler table, sets the
    // defaults and creates the painting event (not signalled).
    MapWindowState();
    // Releases the painting event, then the scroll bar sync and the view pair, then ends
    // the message window (handlers first, then the window).
    ~MapWindowState();
    MapWindowState(const MapWindowState&) = delete;
    MapWindowState& operator=(const MapWindowState&) = delete;

    vexo::ConnectionList& GetConnectionList() { return connections; }

    // The class the map windows are made of.
    static LPCWSTR ClassName();

    static constexpr double kDefaultMaxScale = 100000.0;

    vexo::ConnectionList connections;
    MessageWindow messageWindow;
    MapViewPair* viewPair = nullptr;
    ScrollBarSync* scrollBarSync = nullptr;
    double minScale = 0.0;
    double maxScale = kDefaultMaxScale;
    std::uint8_t eraseBackground = 0;
    // 0: a left click starts a rubber band zoom; 1: clicks go to the compositor.
    std::uint32_t clickMode = 0;
    CountedEventHandle paintingEvent;
};
