#pragma once
// The large button of the route manager view that shows the selected stop: its number, the
// first two lines of its address, and the length and driving time of the leg to it.

#include "navlib/TargetImpl.h"
#include "ui/controls/CCenteredListButton.h"

#include <cstdint>
#include <string>

class CRouteSummaryButton : public CCenteredListButton {
public:
    explicit CRouteSummaryButton(const std::wstring& name) : CCenteredListButton(name) {}

    // The texts of the stop with its number; none without a target.
    void SetTarget(const TargetHandle& target, int number);
    void DrawLabel(HDC dc, const CString& text, RECT& rect, bool pressed, bool disabled,
                   bool splitLabel) override;

    // A leg's driving time: "%Hh %M'" below a day, "%Dd %Hh %M'" from a day on, "0h 0'" for
    // none (the MFC time span's fields: days, hours of the day and minutes of the hour in two
    // digits).
    static std::wstring FormatLegTime(std::int32_t seconds);
    // The address up to its second line break: at most two lines.
    static std::wstring FirstTwoLines(const std::wstring& address);

    const std::wstring& GetNumberText() const { return number_; }
    const std::wstring& GetAddress() const { return address_; }
    const std::wstring& GetDistanceText() const { return distance_; }
    const std::wstring& GetTimeText() const { return time_; }

private:
    std::wstring address_;
    std::wstring distance_;
    std::wstring time_;
    std::wstring number_;
};
