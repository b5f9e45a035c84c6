#include "ui/controls/CGpsStatusButton.h"

#include "framework/config/CProfileManager.h"
#include "platform/kernel/Kernel.h"
#include "ui/controls/CSkinStyle.h"

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

CGpsStatusButton::CGpsStatusButton(const std::wstring& name) : CStatusButton(name) {}

CGpsStatusButton::~CGpsStatusButton() {
    Disconnect();
}

bool CGpsStatusButton::IsPlausibleClock(const SYSTEMTIME& time) {
    if (time.wYear < kMinClockYear || time.wYear > kMaxClockYear)
        return false;
    if (time.wMonth < 1 || time.wMonth > 12)
        return false;
    if (time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth))
        return false;
    return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

void CGpsStatusButton::Connect() {
    IStatusServices* services = IStatusServices::Get();
    if (services == nullptr)
        return;
    Disconnect();
    gps_ = services->GetGPSManager();
    tmc_ = services->GetTMCManager();
    if (gps_ != nullptr)
        gpsSubscription_ = gps_->Subscribe([this](const GPSInfo& info) { OnGpsEvent(info); });
    if (tmc_ != nullptr) {
        tmcSubscription_ = tmc_->Subscribe([this](const TMCStatus& status) { OnTmcEvent(status); });
        SetNarrow(tmc_->getStatus().status);
    }
}

void CGpsStatusButton::Disconnect() {
    if (gps_ != nullptr)
        gps_->Unsubscribe(gpsSubscription_);
    if (tmc_ != nullptr)
        tmc_->Unsubscribe(tmcSubscription_);
    gps_ = nullptr;
    tmc_ = nullptr;
}

void CGpsStatusButton::ReadLayout(const std::wstring& layoutFile) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    CStatusButton::ReadLayout(layoutFile);
    const struct {
        const wchar_t* key;
        std::wstring& name;
    } keys[] = {{L"PicNormal", picNormal_},
                {L"PicDisabled", picDisabled_},
                {L"PicPressed", picPressed_},
                {L"PicNormal_Wide", picNormalWide_},
                {L"PicDisabled_Wide", picDisabledWide_},
                {L"PicPressed_Wide", picPressedWide_}};
    for (const auto& key : keys)
        key.name = profiles->ReadString(layoutFile, name_, key.key, key.name);
    profiles->CloseFile(layoutFile);
    if (IStatusServices* services = IStatusServices::Get())
        if (ITmcStatusSource* tmc = tmc_ != nullptr ? tmc_ : services->GetTMCManager())
            SetNarrow(tmc->getStatus().status);
}

void CGpsStatusButton::SetNarrow(int value) {
    const int right = x_ + cx_;
    if (value != 0) {
        SetPicture(picNormal_, kAllStates);
        SetPicture(picDisabled_, kDisabled);
        SetPicture(picPressed_, kPressed);
        if (m_hWnd != nullptr)
            MoveWindow(x_, y_, cx_, cy_, true);
    } else {
        SkinBitmapPtr wide = skinStyle_ != nullptr && !picNormalWide_.empty()
                                 ? skinStyle_->GetBitmap(picNormalWide_)
                                 : nullptr;
        if (wide == nullptr)
            return;
        SetPicture(picNormalWide_, kAllStates);
        SetPicture(picDisabledWide_, kDisabled);
        SetPicture(picPressedWide_, kPressed);
        if (m_hWnd != nullptr)
            MoveWindow(right - wide->width, y_, wide->width, cy_, true);
    }
    narrow_ = value;
}

void CGpsStatusButton::OnGpsEvent(const GPSInfo& info) {
    if (!WindowExists())
        return;
    const int status = info.status;
    PostMessage(kGpsStatusChanged, static_cast<WPARAM>(status),
                static_cast<LPARAM>(info.satellites));
    const int last = lastGpsStatus_.exchange(status);
    if (status != last)
        repaintNeeded_ = true;
    // The first fix sets the device clock, unless a recorded log replays (its time is not
    // now) or the receiver's date cannot be real.
    if (status == GPSInfo::kValidFix && last != GPSInfo::kValidFix && gps_ != nullptr &&
        !gps_->isPortOpen() && IsPlausibleClock(info.utcDateTime))
        SetSystemTime(&info.utcDateTime);
}

void CGpsStatusButton::OnTmcEvent(const TMCStatus& status) {
    if (WindowExists() && static_cast<int>(status.status) != narrow_)
        PostMessage(kNarrowChanged, static_cast<WPARAM>(status.status));
}

LRESULT CGpsStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kGpsStatusChanged: {
        const auto status = static_cast<int>(wParam);
        SetStatus(status == 0 ? 0 : status == 1 ? 1 : 2);
        if (repaintNeeded_.exchange(false)) {
            Invalidate(true);
            UpdateWindow();
        }
        return 0;
    }
    case kNarrowChanged:
        SetNarrow(static_cast<int>(wParam));
        return 0;
    default:
        return CStatusButton::WindowProc(message, wParam, lParam);
    }
}

void CGpsStatusButton::OnClicked() {
    IStatusServices* services = IStatusServices::Get();
    if (services == nullptr || gps_ == nullptr)
        return;
    const int state = gps_->getGPSInfo().status;
    if (state == GPSInfo::kNoData) {
        services->MessageBox(this, kNoDataText);
    } else if (state == GPSInfo::kNoFix) {
        services->MessageBox(this, kNoFixText);
    } else if (state == GPSInfo::kValidFix) {
        std::unique_ptr<IGpsDialog> dialog = services->CreateGpsDialog(this);
        if (dialog == nullptr)
            return;
        IGpsDialog* target = dialog.get();
        const int id = gps_->Subscribe([target](const GPSInfo& info) { target->SetGpsInfo(info); });
        for (const auto& handler : beforeDialog)
            handler();
        dialog->DoModal();
        for (const auto& handler : afterDialog)
            handler();
        gps_->Unsubscribe(id);
    }
}
