#pragma once
// The overlay provider: the glue between the traffic message store (its events tell which
// messages exist), the map window (its drawing lists say when to draw, its left-button-down
// event brings taps) and the overlay store, which keeps what is drawn.
//
// The traffic handlers run on the store's threads under the provider's lock; the drawing
// and tap handlers run on the window's thread and take only the overlay store's lock.
// Leaving the store's events waits until a handler of this provider that runs at that
// moment has returned, so the provider may be released right after DetachTMCStore.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "mapdata/cache/BlockCache.h"
#include "maprender/IOverlayProvider.h"
#include "maprender/IOverlayWindow.h"
#include "maprender/ITextPopup.h"
#include "maprender/OverlayStore.h"
#include "maprender/ParkingData.h"
#include "maprender/SignBitmapCache.h"

#include <cstdint>
#include <memory>

class OverlayProvider final : public IOverlayProvider {
public:
    // Budget of the parking files' block cache, in KB.
    static constexpr std::uint32_t kParkingCacheKB = 2;
    static constexpr DWORD kPopupTime = 5000;
    // Flags of the begin-draw word: ask for the end-draw call and a closing begin-group.
    static constexpr DWORD kDrawFlags = 6;
    // Half the side of the square a tap hits, in pixels.
    static constexpr LONG kHitRadius = 3;

    explicit OverlayProvider(std::unique_ptr<ITextPopup> popup);
    ~OverlayProvider() override;
    OverlayProvider(const OverlayProvider&) = delete;
    OverlayProvider& operator=(const OverlayProvider&) = delete;

    bool Open(const std::wstring& folder) override;
    void AttachTMCStore(TrafficMessageFeedPtr store) override;
    void AttachMapWindow(IOverlayWindow* window) override;
    void SetOverlayMode(std::uint32_t mode) override;
    std::uint32_t GetOverlayMode() override { return mode_; }
    void SetParkingOccupancy(std::uint32_t parkingId, std::uint32_t code) override;
    void DetachTMCStore(TrafficMessageFeedPtr store) override;

    void OnMessageAdded(const ITrafficMessage* message);
    void OnMessageListed(const ITrafficMessage* message);
    void OnMessageRemoved(const ITrafficMessage* message);
    void OnMessageReplaced(const ITrafficMessage* old, const ITrafficMessage* replacement);
    void OnBeginDraw(HDC dc, DWORD* flags);
    void OnBeginGroup(HDC dc, DWORD group);
    void OnEndDraw(HDC dc);
    void OnStylusDown(const MapStylusArgs& args);

    vexo::ConnectionList& GetConnectionList() { return connections_; }
    OverlayStore& GetStore() { return *store_; }
    SignBitmapCache& GetSigns() { return signs_; }

private:
    void LeaveWindow();
    void LeaveStore(ITrafficMessageFeed& store);

    vexo::ConnectionList connections_;
    IOverlayWindow* window_ = nullptr;
    BlockCachePtr cache_;
    std::unique_ptr<ParkingData> parking_;
    CountedCriticalSection lock_;
    std::unique_ptr<OverlayStore> store_;
    std::unique_ptr<ITextPopup> popup_;
    std::uint8_t drawn_ = 0;
    std::uint32_t mode_ = 0;
    SignBitmapCache signs_;
    // The store whose events reach this provider, until it is detached.
    TrafficMessageFeedPtr attached_;
};
