#pragma once
// The overlays of one map window: traffic messages as highlighted road stretches with
// direction arrows and sign pictures, parking places coloured by their occupancy, and the
// text of a tapped traffic message in a popup. The map control creates one per map window
// (CreateOverlayProvider), attaches the window and the traffic message store, opens it on
// the overlay data folder, and detaches the store before the last release.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "maprender/ITrafficMessageFeed.h"

#include <cstdint>
#include <memory>
#include <string>

class IOverlayWindow;
class ITextPopup;

class IOverlayProvider {
public:
    virtual ~IOverlayProvider() = default;
    // Sets the signs folder and loads the parking files of the folder; true always (the
    // parts whose files are missing stay inert).
    virtual bool Open(const std::wstring& folder) = 0;
    // Subscribes to the store's events; every message already stored reaches the overlay.
    virtual void AttachTMCStore(TrafficMessageFeedPtr store) = 0;
    // Null detaches. Messages that arrive while no window is attached are dropped.
    virtual void AttachMapWindow(IOverlayWindow* window) = 0;
    // Mode 1 stops the paths and parking places from being drawn again.
    virtual void SetOverlayMode(std::uint32_t mode) = 0;
    virtual std::uint32_t GetOverlayMode() = 0;
    // Occupancy codes: 0 none, 1 free, 2 half full, 3 full.
    virtual void SetParkingOccupancy(std::uint32_t parkingId, std::uint32_t code) = 0;
    // Leaves the store's events; returns once no handler of this provider runs any more.
    virtual void DetachTMCStore(TrafficMessageFeedPtr store) = 0;
};

using OverlayProviderPtr = vexo::RefCntPtr<IOverlayProvider, vexo::MTModel>;

// A new provider with one reference; the popup (may be null: taps then show nothing) shows
// the texts of tapped messages. Null when out of memory.
OverlayProviderPtr CreateOverlayProvider(std::unique_ptr<ITextPopup> popup);
