#pragma once
// The map view state with every operation taken under one counted, re-entrant critical
// section, so the window's thread and the map control's interpolation thread can share it.
// Events fire inside the operations, under the lock; subscribe and unsubscribe through
// Connect and Disconnect, which take the lock too, so a subscriber gone from Disconnect is
// called no more.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "maprender/MapViewState.h"
#include "platform/kernel/Kernel.h"

#include <atomic>
#include <cstdint>

class MapViewTransform : public MapViewState {
public:
    explicit MapViewTransform(const GeoRect& world);
    // Releases the projection lock when this thread still holds it from LockProjection.
    ~MapViewTransform() override;

    PixelPoint GeoToPixel(const GeoPoint& point) override;
    GeoPoint PixelToGeo(const PixelPoint& pixel) override;
    GeoRect GetWorldRect() override;
    void SetScale(double metresPerPixel) override;
    double GetScale() override;
    void SetCenter(const GeoPoint& center) override;
    GeoPoint GetCenter() override;
    void SetHeading(double heading) override;
    double GetHeading() override;

    void SetProjection(std::unique_ptr<MapProjection> projection) override;
    void SetViewportSize(std::int32_t width, std::int32_t height) override;
    ViewportSize GetViewportSize() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomToRect(const GeoRect& rect) override;
    GeoRect GetVisibleArea() override;
    void ScrollX(std::int32_t amount, std::int32_t direction) override;
    void ScrollY(std::int32_t amount, std::int32_t direction) override;
    void ScrollAlongHeadingX(std::int32_t amount, std::int32_t direction) override;
    void ScrollAlongHeadingY(std::int32_t amount, std::int32_t direction) override;
    void SetProjectionType(std::int32_t code) override;
    std::int32_t GetProjectionType() override;
    void SetPerspectiveSettings(const PerspectiveSettings& settings) override;
    PerspectiveSettings GetPerspectiveSettings() override;
    bool TiltUp() override;
    bool TiltDown() override;

    // ZoomToRect of the world's vertical (horizontal) centre line: the whole height
    // (width) of the world fills the viewport.
    void FitWorldHeight();
    void FitWorldWidth();

    // The first set-up of a new view: a linear projection for the world rectangle, the
    // centre at the middle of the world, scale 10 metres per pixel.
    void InitDefaults();

    // Enters the lock and hands out the projection for direct calls; other threads wait in
    // every operation of this transform until UnlockProjection. Calls nest on one thread.
    MapProjection* LockProjection();
    void UnlockProjection();
    // ProjectionChanged with the current projection, under the lock.
    void NotifyProjectionChanged();

    // How deeply the lock is held; 0 when free. Read without the lock: a stale value only
    // delays a commit to the next paint.
    std::uint32_t HolderCount() const { return lock_.Count(); }

    template <class Arg, class T, class MemberFunction>
    bool Connect(vexo::Event<Arg>* event, T* target, MemberFunction memberFunction) {
        CriticalSectionGuard guard(lock_);
        return event != nullptr && event->connect(target, memberFunction);
    }

    template <class Arg, class T> void Disconnect(vexo::Event<Arg>* event, T* target) {
        CriticalSectionGuard guard(lock_);
        if (event != nullptr) {
            event->disconnect(target);
        }
    }

private:
    CountedCriticalSection lock_;
    // Outstanding LockProjection holds and the thread that has them; changed only by the
    // thread holding the lock.
    std::uint32_t projectionHolds_ = 0;
    std::atomic<DWORD> projectionHolder_ = 0;
};
