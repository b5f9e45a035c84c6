/*
 * Composes the text block with product name, version, build stamp and firmware version, and runs
 * the first-run assistant from the panel's one button. RefreshRows builds the whole block anew
 * through BuildInformationText, which asks the device for its firmware version each time. Both the
 * device and the services behind the button may be absent; the panel then shows a fallback text or
 * ignores the press.
 */
#include "ui/views/CProductInfoPanel.h"

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWnd.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IDevicePanelServices.h"

#include <cwchar>
#include <utility>

namespace {

constexpr const wchar_t* kFirmwareLabel = L"Firmware Version:";
constexpr const wchar_t* kNoticeLines[] = {L"Navigation software by the Ruvato developers.",
                                           L"Map data by their publishers, used with permission."};

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. Callers pass a non-empty from.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    for (std::size_t at = text.find(from); at != std::wstring::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

CProductInfoPanel::CProductInfoPanel(ISettingsPanelOwner* owner)
    : CSettingsPanel(L"productinfopanelt.ini", owner) {}

// Called here because intro_ and information_ are already destroyed when the base destructor runs.
CProductInfoPanel::~CProductInfoPanel() {
    DestroyControls();
}

void CProductInfoPanel::CreateControls() {
    CreateRow(intro_, kIntroId);
    texts_.push_back(&information_);
}

void CProductInfoPanel::OnCommand(UINT id) {
    if (id != kIntroId)
        return;
    // Without services the press does nothing; without a document the assistant still runs, with
    // an empty core pointer.
    IDevicePanelServices* services = IDevicePanelServices::Get();
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    if (services != nullptr)
        services->RunFirstRunAssistant(
            document != nullptr ? document->GetNavLibCore() : NavLibCorePtr(), resourceModule_);
}

// Only the title changes at once; the information block and the button get their texts in
// RefreshRows.
void CProductInfoPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(241);
}

void CProductInfoPanel::RefreshRows() {
    title_ = LoadText(241);
    information_.SetText(BuildInformationText());
    if (CWnd* view = owner_->GetPanelWindow(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->InvalidateRect(&information_.GetRect(), false);
    intro_.SetWindowText(LoadText(399).c_str());
}

// "Apr  2 2006" becomes "04  2 2006", then "04..2.2006", then "04.2.2006". The last pass is needed
// because __DATE__ pads a one-digit day with a space.
std::wstring CProductInfoPanel::ConvertBuildDate(const std::wstring& date) {
    static const std::pair<const wchar_t*, const wchar_t*> kMonths[] = {
        {L"Jan", L"01"}, {L"Feb", L"02"}, {L"Mar", L"03"}, {L"Apr", L"04"},
        {L"May", L"05"}, {L"Jun", L"06"}, {L"Jul", L"07"}, {L"Aug", L"08"},
        {L"Sep", L"09"}, {L"Oct", L"10"}, {L"Nov", L"11"}, {L"Dec", L"12"}};
    std::wstring text = date;
    for (const auto& [name, number] : kMonths)
        ReplaceAll(text, name, number);
    ReplaceAll(text, L" ", L".");
    ReplaceAll(text, L"..", L".");
    return text;
}

std::wstring CProductInfoPanel::ReadFirmwareVersion() {
    std::wstring text = kUnknownFirmware;
    HANDLE device =
        CreateFileW(L"INF1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return text;
    DWORD version = 0;
    DWORD returned = 0;
    // An answer of any other size counts as none. 0x00010005 gives "1.5"; 12 and 34567 give
    // "12.34567", cut to "12.345".
    if (DeviceIoControl(device, 0, nullptr, 0, &version, sizeof(version), &returned, nullptr) &&
        returned == sizeof(version)) {
        text = std::to_wstring(version >> 16) + L"." + std::to_wstring(version & 0xFFFF);
        if (text.size() > kFirmwareChars)
            text.resize(kFirmwareChars);
    }
    CloseHandle(device);
    return text;
}

std::wstring CProductInfoPanel::BuildInformationText() const {
    // Both macros are fixed when this source is compiled, so rebuilding only other sources leaves
    // the stamp unchanged.
    const std::wstring buildDate = ConvertBuildDate(platform::Utf8ToWide(__DATE__));
    const std::wstring buildTime = platform::Utf8ToWide(__TIME__);
    return std::wstring(kProductName) + L"\n\n" + LoadText(238) + L" " + kVersion + L"\n" +
           LoadText(239) + L" " + buildDate + L", " + buildTime + L"\n" + kFirmwareLabel + L" " +
           ReadFirmwareVersion() + L"\n\n" + kNoticeLines[0] + L"\n" + kNoticeLines[1] + L"\n";
}
