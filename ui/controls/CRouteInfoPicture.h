#pragma once
// A remaining distance and the arrival time over the map ("nextinfo", "routeinfo"). A tap
// stops the speaker and has the routing manager speak the advices again.

#include "navlib/NavLibCore.h"
#include "ui/controls/COverlayPicture.h"

#include <cstdint>

class CRouteInfoPicture : public COverlayPicture {
public:
    static constexpr UINT_PTR kTimerId = 1;

    explicit CRouteInfoPicture(const std::wstring& name) : COverlayPicture(name) {}

    void SetMapCore(const NavLibCorePtr& core) { core_ = core; }
    void SetTwelveHourClock(bool twelveHour) { twelveHour_ = twelveHour; }
    void SetDistance(std::int32_t metres);
    void SetRemainingTime(std::int32_t seconds);
    // Formats both texts again (after a change of the clock or the units).
    void Refresh();

    const std::wstring& GetDistanceText() const { return distanceText_; }
    const std::wstring& GetArrivalText() const { return arrivalText_; }

protected:
    void RenderContent(HDC dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool twelveHour_ = false;
    bool force_ = false;
    std::int32_t lastDistance_ = 0;
    std::int32_t lastTime_ = 0;
    std::wstring distanceText_;
    std::wstring arrivalText_;
    NavLibCorePtr core_;
};
