/*
 * Turns a distance and a remaining time into two texts and draws them one above the other,
 * right-aligned. The setters and Refresh work under the picture's lock and only store the texts;
 * they show with a later paint.
 */
#include "ui/controls/CRouteInfoPicture.h"

#include "framework/core/CriticalSectionGuard.h"
#include "navlib/RoutingImpl.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "ui/controls/CUnitFormatter.h"

#include <cwchar>

void CRouteInfoPicture::SetDistance(std::int32_t metres) {
    CriticalSectionGuard guard(lock_);
    if (metres == lastDistance_ && !force_)
        return;
    lastDistance_ = metres;
    std::wstring text = CUnitFormatter::FormatDistance(metres, Imperial(), Feet());
    // Puts a space before the first character that is not part of the number, so "1.5km" would
    // become "1.5 km".
    const std::size_t unit = text.find_first_not_of(L"1234567890.,");
    if (unit != std::wstring::npos)
        text.insert(unit, L" ");
    distanceText_ = text;
}

void CRouteInfoPicture::SetRemainingTime(std::int32_t seconds) {
    CriticalSectionGuard guard(lock_);
    if (seconds == lastTime_ && !force_)
        return;
    lastTime_ = seconds;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    constexpr long long kDay = 24 * 3600;
    long long at = now.wHour * 3600LL + now.wMinute * 60LL + now.wSecond + seconds;
    // Wraps past midnight: 23:30 plus 3600 s is 88200, which becomes 1800, or 0:30. Adding a day
    // before the second remainder keeps a negative sum within the day.
    at = ((at % kDay) + kDay) % kDay;
    const int h = static_cast<int>(at / 3600);
    const int m = static_cast<int>(at / 60 % 60);
    wchar_t buffer[64];
    // On the twelve-hour clock, hour 0 shows as 12 am, 12 as 12 pm and 13 as 1 pm.
    if (!twelveHour_)
        std::swprintf(buffer, 64, L"%d:%02d", h, m);
    else if (h < 12)
        std::swprintf(buffer, 64, L"%d:%02d am", h == 0 ? 12 : h, m);
    else
        std::swprintf(buffer, 64, L"%d:%02d pm", h == 12 ? 12 : h - 12, m);
    arrivalText_ = buffer;
}

void CRouteInfoPicture::Refresh() {
    CriticalSectionGuard guard(lock_);
    // The values are unchanged, so without the flag both setters would return early. They take
    // lock_ again while it is held here, so it has to be re-entrant.
    force_ = true;
    SetRemainingTime(lastTime_);
    SetDistance(lastDistance_);
    force_ = false;
}

void CRouteInfoPicture::RenderContent(HDC dc) {
    HFONT font = font_ != nullptr ? font_->font : nullptr;
    const UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    Text(dc, distanceText_, RECT{4, 2, 66, 18}, format, font, textColor_);
    Text(dc, arrivalText_, RECT{4, 20, 66, 36}, format, font, textColor_);
}

LRESULT CRouteInfoPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        if (core_) {
            vexo::IntfPtr<RoutingImpl> routing;
            if (core_->getRouting(routing, true))
                routing->stopSpeaker();
            routing.reset();
            if (core_->getRouting(routing, true))
                routing->RequestAdvices();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kTimerId) {
        ::KillTimer(m_hWnd, kTimerId);
        return 0;
    }
    return COverlayPicture::WindowProc(message, wParam, lParam);
}
