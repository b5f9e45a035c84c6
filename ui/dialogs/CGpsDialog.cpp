/*
 * Shows the latest GPS record and lets the driver store the position. SetGpsInfo keeps a copy
 * under lock_ and posts kRefresh; the window's thread then runs Refresh, which takes its own copy
 * and writes the texts of the statics, and WM_PAINT draws them. Posts are made only while window_
 * is set, from the end of CreateControls until OnModalLoopEnded. OnSave does not use the displayed
 * record but asks the GPS manager again.
 */
#include "ui/dialogs/CGpsDialog.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/dialogs/detail/LanguageFormat.h"
#include "ui/shell/CStrVanDoc.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kTextSize = 128;
constexpr UINT kCloseText = 118;
constexpr UINT kSaveText = 119;
constexpr UINT kStreetText = 129;
constexpr UINT kCityText = 130;
constexpr UINT kCountryText = 131;
constexpr int kSecondsPerDay = 86400;

// The statics in drawing order, and the texts of the labels.
struct StaticText {
    const wchar_t* name;
    UINT text; // 0: a value
};
// The constructor builds statics_ in this order and CreateControls walks both by the same index,
// so the order here is also the order there. Refresh looks its statics up by these names without a
// null test, so a name it uses must stay in the table.
constexpr StaticText kStatics[] = {
    {L"title", 120},         {L"statustitle", 121},
    {L"GMT", 122},           {L"GMTvalue", 0},
    {L"long", 123},          {L"longvalue", 0},
    {L"lat", 124},           {L"latvalue", 0},
    {L"satellites", 125},    {L"satellitesvalue", 0},
    {L"hdop", 126},          {L"hdopvalue", 0},
    {L"speed", 127},         {L"speedvalue", 0},
    {L"positiontitle", 128}, {L"street", kStreetText},
    {L"city", kCityText},    {L"country", kCountryText},
};

// The result must fit into 63 characters plus the terminator, which the short formats used here
// do.
std::wstring Printf(const wchar_t* format, auto... values) {
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0], format, values...);
    return text;
}

} // namespace

CGpsDialog::CGpsDialog(CWnd* parent, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule) {
    layoutFile_ = L"gpsdlglt.ini";
    for (const StaticText& entry : kStatics)
        statics_.push_back(std::make_unique<CSkinStatic>(entry.name));
}

CSkinStatic* CGpsDialog::Static(const std::wstring& name) {
    for (const auto& control : statics_)
        if (control->GetName() == name)
            return control.get();
    return nullptr;
}

GPSInfo CGpsDialog::GetGpsInfo() {
    CriticalSectionGuard guard(lock_);
    return info_;
}

void CGpsDialog::SetGpsInfo(const GPSInfo& info) {
    CriticalSectionGuard guard(lock_);
    info_ = info;
    // Posting returns at once. Waiting for the window's thread here would block both sides,
    // because Refresh needs lock_, which is still held. If several posts queue up, each refresh
    // shows the newest record.
    if (HWND window = window_.load())
        ::PostMessageW(window, kRefresh, 0, 0);
}

std::wstring CGpsDialog::LocalFixTime(const GPSInfo& info, const TIME_ZONE_INFORMATION& zone) {
    int t = info.utcTime % kSecondsPerDay;
    // The remainder keeps the sign of its left operand, so a negative time is moved into the day:
    // -3600 becomes 82800, which is 23:00:00.
    if (t < 0)
        t += kSecondsPerDay;
    SYSTEMTIME utc = info.utcDateTime;
    // A year of 0 marks a record without a date. Only the date of the device clock matters, since
    // the time fields are overwritten next.
    if (utc.wYear == 0)
        GetSystemTime(&utc);
    utc.wHour = static_cast<WORD>(t / 3600);
    utc.wMinute = static_cast<WORD>(t % 3600 / 60);
    utc.wSecond = static_cast<WORD>(t % 60);
    utc.wMilliseconds = 0;
    SYSTEMTIME local{};
    if (SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
        return Printf(L"%.2d:%.2d:%.2d", local.wHour, local.wMinute, local.wSecond);
    // A date the conversion refuses: the standard offset alone.
    t = (t - zone.Bias * 60) % kSecondsPerDay;
    // Bias is UTC minus local time in minutes, so subtracting it can lead into the previous day.
    // With t = 1800 and a bias of 300, the result is -16200, then 70200, shown as 19:30:00.
    if (t < 0)
        t += kSecondsPerDay;
    return Printf(L"%.2d:%.2d:%.2d", t / 3600, t % 3600 / 60, t % 60);
}

std::wstring CGpsDialog::FormatAngle(float value, float limit, const wchar_t* positive,
                                     const wchar_t* negative) {
    const wchar_t* letter = L"";
    if (value > 0 && value < limit)
        letter = positive;
    else if (value < 0 && value > -limit)
        letter = negative;
    // The sign lives only in the letter from here on. Each part is cut, not rounded: -8.2578125
    // with limit 180 leaves 15.46875 minutes and then 28.125 seconds, giving 08°15'28" and the
    // negative letter. The leading zeros are added by hand for values below 10.
    const float a = std::fabs(value);
    const int d = static_cast<int>(a);
    const float minutes = (a - static_cast<float>(d)) * 60.0f;
    const int m = static_cast<int>(minutes);
    const int s = static_cast<int>((minutes - static_cast<float>(m)) * 60.0f);
    return Printf(L"%ls%d\u00b0%ls%d'%ls%d\"%ls", d < 10 ? L"0" : L"", d, m < 10 ? L"0" : L"", m,
                  s < 10 ? L"0" : L"", s, letter);
}

std::wstring CGpsDialog::FormatText(const std::wstring& format, const std::wstring& text) {
    return dialogs_detail::FillLanguageFormat(format, L's', text);
}

void CGpsDialog::CreateControls() {
    // Only a first rectangle; ApplyLayout has the buttons read their layout from the file.
    const RECT provisional{0, 0, 40, 20};
    close_.Create(LoadText(kCloseText, kTextSize).c_str(), WS_CHILD | WS_VISIBLE, provisional, this,
                  kCloseId);
    save_.Create(LoadText(kSaveText, kTextSize).c_str(), WS_CHILD | WS_VISIBLE, provisional, this,
                 kSaveId);
    RegisterButton(&close_);
    RegisterButton(&save_);
    for (std::size_t i = 0; i < statics_.size(); ++i)
        if (kStatics[i].text != 0)
            statics_[i]->SetText(LoadText(kStatics[i].text, kTextSize));
    // These three texts serve twice: as the first content of their statics, set above, and as the
    // formats into which Refresh puts the place names.
    streetFormat_ = LoadText(kStreetText, kTextSize);
    cityFormat_ = LoadText(kCityText, kTextSize);
    countryFormat_ = LoadText(kCountryText, kTextSize);
    CBaseDialog::CreateControls();
    close_.SetFocus();
    // Set only now, when the controls and formats are ready, because any post makes Refresh use
    // them.
    window_ = m_hWnd;
    // An empty record triggers the first refresh, so the value fields are filled and save_ is set
    // without waiting for a GPS update. It replaces a record set earlier.
    SetGpsInfo(GPSInfo{});
}

void CGpsDialog::ApplyLayout() {
    CBaseDialog::ApplyLayout();
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // The file is held open across all the reads below and must be closed again with the same
    // path.
    profiles->OpenFile(path, true);
    // Buttons without a window are skipped. The statics need no such test, as the dialog paints
    // them itself.
    for (CLinkedButton* button : {&close_, &save_})
        if (button->m_hWnd != nullptr)
            button->ReadLayout(path);
    for (const auto& control : statics_)
        control->ReadLayout(path);
    profiles->CloseFile(path);
}

void CGpsDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (const auto& control : statics_)
        control->ApplySkinStyle();
    for (CLinkedButton* button : {&close_, &save_}) {
        if (button->m_hWnd != nullptr) {
            button->ApplySkinStyle();
            button->Invalidate(true);
        }
    }
}

TIME_ZONE_INFORMATION CGpsDialog::Zone() const {
    // The document's zone takes precedence; the system's zone serves only when there is no
    // document.
    if (CStrVanDoc* document = GetDocument())
        return document->timeZone.ToZoneInformation();
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return zone;
}

void CGpsDialog::Refresh() {
    if (m_hWnd == nullptr)
        return;
    // One copy for the whole refresh, so that all fields come from the same record even if an
    // update arrives meanwhile.
    const GPSInfo info = GetGpsInfo();
    // Read before EnableWindow changes it. The focus moves to close_ only when the fix is lost, so
    // that it does not stay on a disabled button; later refreshes without a fix leave it alone.
    const bool wasEnabled = save_.IsWindowEnabled();
    const bool valid = info.status == GPSInfo::kValidFix;
    save_.EnableWindow(valid);
    if (!valid && wasEnabled)
        close_.SetFocus();
    Static(L"GMTvalue")->SetText(LocalFixTime(info, Zone()));
    Static(L"longvalue")->SetText(FormatAngle(info.longitude, 180.0f, L"E", L"W"));
    Static(L"latvalue")->SetText(FormatAngle(info.latitude, 90.0f, L"N", L"S"));
    Static(L"satellitesvalue")->SetText(Printf(L"%d", info.satellites));
    Static(L"hdopvalue")->SetText(Printf(L"%.1f", static_cast<double>(info.hdop)));
    CStrVanDoc* document = GetDocument();
    const bool imperial = document != nullptr && !document->format.meters;
    Static(L"speedvalue")->SetText(CUnitFormatter::FormatSpeed(info.speed, imperial));
    Static(L"street")->SetText(FormatText(streetFormat_, info.street));
    Static(L"city")->SetText(FormatText(cityFormat_, info.city));
    Static(L"country")->SetText(FormatText(countryFormat_, info.country));
    // The statics appear through WM_PAINT, so the new texts show only after a repaint.
    Invalidate(true);
}

void CGpsDialog::OnSave() {
    CStrVanDoc* document = GetDocument();
    if (!core_ || document == nullptr)
        return;
    GPSInfo info;
    vexo::IntfPtr<GPSManagerImpl> gps;
    // The position is fetched at the moment of saving and may be newer than the one on the screen.
    core_->getGPSManager(gps, false);
    if (gps)
        gps->getGPSInfo(info);
    vexo::IntfPtr<StoredTargetRecord> record;
    core_->StoredTargetFactory(record);
    if (!record)
        return;
    // Must precede the assignments, which it would otherwise wipe out.
    record->clear();
    record->cityName = info.city;
    record->streetName = info.street;
    record->x = info.longitude;
    record->y = info.latitude;
    document->ShowStoreTargetPopup(record, this);
}

void CGpsDialog::OnModalLoopEnded() {
    // From here on SetGpsInfo finds no window and only stores the record.
    window_ = nullptr;
    CBaseDialog::OnModalLoopEnded();
}

bool CGpsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case kRefresh:
        Refresh();
        *result = 0;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            for (const auto& control : statics_)
                control->Draw(dc);
        // Needed even when no device context was obtained: the BeginPaint and EndPaint pair is
        // what settles the paint request, and the base class does not see this message.
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    default:
        return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CGpsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCloseId:
        OnOK();
        return true;
    case kSaveId:
        OnSave();
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
