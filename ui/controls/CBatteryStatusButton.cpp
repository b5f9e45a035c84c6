#include "ui/controls/CBatteryStatusButton.h"

#include "framework/config/CProfileManager.h"
#include "platform/sound/Sound.h"
#include "ui/controls/CLayoutResolution.h"

std::atomic<bool> CBatteryStatusButton::rearmed_{true};
std::atomic<bool> CBatteryStatusButton::acknowledged_{true};

namespace {

constexpr int kOnBattery = 2;
constexpr int kExternalPower = 3;
constexpr int kCharging = 4;
constexpr int kHigh = 2;
constexpr int kLow = 4;
constexpr int kCritical = 5;

} // namespace

CBatteryStatusButton::CBatteryStatusButton(const std::wstring& name) : CStatusButton(name) {}

CBatteryStatusButton::~CBatteryStatusButton() {
    if (source_ != nullptr)
        source_->Unsubscribe(subscription_);
}

void CBatteryStatusButton::ResetWarningFlags() {
    rearmed_ = true;
    acknowledged_ = true;
}

void CBatteryStatusButton::PreSubclassWindow() {
    CStatusButton::PreSubclassWindow();
    IStatusServices* services = IStatusServices::Get();
    if (services == nullptr || source_ != nullptr)
        return;
    source_ = services->GetPowerStatus();
    if (source_ != nullptr)
        subscription_ =
            source_->Subscribe([this](const PowerStatus& status) { OnPowerState(status); });
}

void CBatteryStatusButton::OnPowerState(const PowerStatus& status) {
    if (WindowExists())
        PostMessage(kPowerStateChanged, static_cast<WPARAM>(status.powerState),
                    static_cast<LPARAM>(status.level));
}

std::wstring CBatteryStatusButton::PictureName() const {
    std::wstring name;
    if (powerState_ == kOnBattery)
        name = level_ == kHigh       ? L"Battery_Full"
               : level_ == kLow      ? L"Battery2"
               : level_ == kCritical ? L"Battery1"
                                     : L"";
    else if (powerState_ == kExternalPower)
        name = L"Battery_Full";
    else if (powerState_ == kCharging)
        name = L"Battery_Load";
    return name + (grey_ ? L"_g.bmp" : L".bmp");
}

void CBatteryStatusButton::ApplyPowerState(int powerState, int level) {
    if (powerState == powerState_ && level == level_)
        return;
    powerState_ = powerState;
    level_ = level;
    if (powerState == kOnBattery) {
        if (level == kHigh) {
            rearmed_ = true;
            SetStatus(2);
        } else if (level == kLow) {
            SetStatus(0);
            bool expected = true;
            // Both flags are cleared together, before the box opens: the next warning needs
            // a recharge and an OK.
            if (acknowledged_ && rearmed_.compare_exchange_strong(expected, false)) {
                acknowledged_ = false;
                PostMessage(kLowBatteryWarning);
            }
        }
    } else {
        if (powerState == kExternalPower || powerState == kCharging)
            rearmed_ = true;
        SetStatus(2);
    }
    SetPicture(PictureName(), kAllStates);
    Invalidate(false);
}

void CBatteryStatusButton::ShowBatteryState(bool grey) {
    grey_ = grey;
    SetPicture(PictureName(), kAllStates);
    if (m_hWnd != nullptr)
        Invalidate(false);
}

void CBatteryStatusButton::Warn() {
    // Synchronous: the box opens when the sound has ended.
    PlaySoundW(kLowBatterySound, nullptr, SND_FILENAME | SND_NODEFAULT);
    IStatusServices* services = IStatusServices::Get();
    if (services != nullptr && services->MessageBox(nullptr, kLowBatteryText) == 1) // OK
        acknowledged_ = true;
}

void CBatteryStatusButton::ReadLayout(const std::wstring& layoutFile) {
    textFlags_ = kDefaultTextFlags;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    auto readInt = [&](const wchar_t* key) {
        return profiles->ReadInt(layoutFile, name_, key, kAbsent);
    };
    auto readString = [&](const wchar_t* key) {
        return profiles->ReadString(layoutFile, name_, key, L"");
    };
    const int x = readInt(L"x");
    const int y = readInt(L"y");
    const int cx = readInt(L"cx");
    const int cy = readInt(L"cy");
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    if (x != kAbsent) {
        POINT point{x, y};
        resolution.ScalePoint(point);
        x_ = point.x;
        y_ = point.y;
    }
    if (cx != kAbsent) {
        SIZE size{cx, cy};
        resolution.ScaleSize(size);
        cx_ = size.cx;
        cy_ = size.cy;
    }
    SetFont(readString(L"font"));
    const std::wstring position = readString(L"PicPos");
    SetPicturePosition(position == L"Left"     ? kLeft
                       : position == L"Top"    ? kTop
                       : position == L"Right"  ? kRight
                       : position == L"Bottom" ? kBottom
                                               : -1,
                       false);
    SetTextFlags(ParseTextFlags(readString(L"TextFlags")));
    if ((x != kAbsent || cx != kAbsent) && m_hWnd != nullptr)
        MoveWindow(x_, y_, cx_, cy_, false);
    profiles->CloseFile(layoutFile);
}

LRESULT CBatteryStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kPowerStateChanged:
        ApplyPowerState(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case kLowBatteryWarning:
        Warn();
        return 0;
    case WM_DESTROY:
        // Subscribed with its window, unsubscribed with it: a control object that outlives
        // its window (the title bar's, shared by the views) never reaches a source that
        // went with the document.
        if (source_ != nullptr) {
            source_->Unsubscribe(subscription_);
            source_ = nullptr;
        }
        return CStatusButton::WindowProc(message, wParam, lParam);
    default:
        return CStatusButton::WindowProc(message, wParam, lParam);
    }
}
