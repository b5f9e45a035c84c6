/*
 * Finds recorded logs on the device and replays the chosen one through the navigation core.
 * Commands arrive in OnCommand, which dispatches on the row id and then refreshes the rows. No
 * replay flag is kept here: RefreshRows asks the GPS manager for its state each time and enables
 * the rows from the answer. GetLogFileKind is used twice, first to filter the file search and then
 * to pick the manager that gets the chosen log.
 */
#include "ui/dialogs/CDeveloperPanel.h"

#include "framework/config/CFileFinder.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/TMCManagerImpl.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <cwctype>

namespace {

// Maps character by character, so the length stays the same and three-letter pieces can be
// compared with three-letter constants.
std::wstring Upper(const std::wstring& text) {
    std::wstring upper = text;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

} // namespace

std::unique_ptr<CDeveloperPanel>
CDeveloperPanel::Create(ISettingsPanelOwner* owner, CStrVanDoc* document, bool developerBuild) {
    // The null test must stand before the read of strVan, which goes through the pointer.
    if (!developerBuild || document == nullptr || !document->strVan.developerMode)
        return nullptr;
    return std::make_unique<CDeveloperPanel>(owner, document);
}

CDeveloperPanel::CDeveloperPanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"developerpanelt.ini", owner), document_(document) {
    title_ = L"developer";
}

CDeveloperPanel::~CDeveloperPanel() {
    // rows_ holds pointers to members of this class, so the controls go while those members still
    // exist.
    DestroyControls();
}

void CDeveloperPanel::CreateControls() {
    CreateRow(start_, kStartId);
    CreateRow(stop_, kStopId);
    CreateRow(speed_, kSpeedId);
    // Shown with the others when the panel is shown.
    position_.Create(L"", WS_CHILD, RECT{0, 0, 40, 20}, owner_->GetPanelWindow(), kPositionId);
    // position_ is created directly and not through CreateRow, so it is entered in rows_ by hand.
    rows_.push_back(&position_);
}

void CDeveloperPanel::OnCommand(UINT id) {
    if (id == kStartId)
        StartSimulation();
    else if (id == kStopId)
        StopSimulation();
    else if (id == kSpeedId)
        ChooseSimulationSpeed();
    // Also runs for ids without an action here, such as kPositionId, and after a cancelled popup.
    RefreshRows();
}

void CDeveloperPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = L"developer";
}

// An unknown id yields the start row, so the returned reference is valid for every id.
const CLinkedButton& CDeveloperPanel::Row(UINT id) const {
    switch (id) {
    case kStopId:
        return stop_;
    case kSpeedId:
        return speed_;
    case kPositionId:
        return position_;
    default:
        return start_;
    }
}

// An open port in the GPS manager counts as replaying. Without a core or a manager the answer is
// false, which leaves only the start row enabled.
bool CDeveloperPanel::IsReplaying() const {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (core.IsEmpty())
        return false;
    vexo::IntfPtr<GPSManagerImpl> gps;
    core->getGPSManager(gps, false);
    return gps && gps->isPortOpen();
}

void CDeveloperPanel::RefreshRows() {
    start_.SetWindowText(L"Simulation starten");
    stop_.SetWindowText(L"Simulation stoppen");
    speed_.SetWindowText(L"Simulationsgeschwindigkeit");
    position_.SetWindowText(L"Simulationsposition");
    const bool replaying = IsReplaying();
    start_.EnableWindow(!replaying);
    stop_.EnableWindow(replaying);
    speed_.EnableWindow(replaying);
    position_.EnableWindow(replaying);
}

// Looks only at the first and last three characters, ignoring case. Seven is the length of the
// shortest prefixed name, "GPS.TXT". So "gps_01.txt" gives kGpsLog by prefix and "drive.gps" by
// ending, while "notes.txt" and the too short "a.gps" give kNoLog.
int CDeveloperPanel::GetLogFileKind(const std::wstring& fileName) {
    if (fileName.size() < 7)
        return kNoLog;
    const std::wstring last = Upper(fileName.substr(fileName.size() - 3));
    const std::wstring first = Upper(fileName.substr(0, 3));
    if ((last == L"TXT" && first == L"GPS") || last == L"GPS")
        return kGpsLog;
    if ((last == L"TXT" && first == L"TMC") || last == L"TMC")
        return kTmcLog;
    if (last == L"RDS")
        return kRdsLog;
    return kNoLog;
}

void CDeveloperPanel::StartSimulation() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    // The whole file system, from the root down, but no further than the walk limit: a
    // storage card full of files must not hold the screen for long.
    std::size_t visited = 0;
    for (CFileFinder finder(L"", L"*.*", true);
         finder.handle != INVALID_HANDLE_VALUE && visited < walkLimit_; finder.FindNext()) {
        // Counted before the filters below, so folders and files of other kinds use up the limit
        // too.
        ++visited;
        const WIN32_FIND_DATAW& found = finder.findData;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        const std::wstring name = found.cFileName;
        if (GetLogFileKind(name) == kNoLog)
            continue;
        std::wstring folder;
        finder.RelativeFolder(folder);
        // The name is the item's m_text and the folder its m_text2; the full path is put together
        // from both after the choice.
        popup.AddItem(PopupListItemPtr(new PopupListItem(name, folder)));
    }
    popup.SortItems();
    if (popup.DoModal() != IDOK)
        return;
    PopupListItemPtr chosen = popup.GetSelectedItem();
    if (chosen.IsEmpty())
        return;
    CWaitCursor wait;
    lastLog_ = chosen->m_text2 + L"\\" + chosen->m_text;
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (!core.IsEmpty()) {
        // The item does not carry its kind, so it is worked out again from the name. TMC and RDS
        // logs share the other branch.
        if (GetLogFileKind(chosen->m_text) == kGpsLog) {
            vexo::IntfPtr<GPSManagerImpl> gps;
            if (core->getGPSManager(gps, true); gps)
                gps->startReplay(lastLog_);
        } else {
            vexo::IntfPtr<TMCManagerImpl> tmc;
            if (core->getTMCManager(tmc, true); tmc)
                tmc->simulateRDS(lastLog_);
        }
    }
    // Must come before the focus change: when the GPS port is now open, this call is what enables
    // stop_ and disables start_.
    RefreshRows();
    stop_.SetFocus();
}

void CDeveloperPanel::StopSimulation() {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (!core.IsEmpty()) {
        vexo::IntfPtr<GPSManagerImpl> gps;
        // The replay is ended by having the GPS manager apply its settings again; there is no
        // separate stop call.
        if (core->getGPSManager(gps, true); gps)
            gps->reapplySettings();
    }
    RefreshRows();
    start_.SetFocus();
}

void CDeveloperPanel::ChooseSimulationSpeed() {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (core.IsEmpty())
        return;
    vexo::IntfPtr<GPSManagerImpl> gps;
    if (core->getGPSManager(gps, true); !gps)
        return;
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (int rate = 1; rate <= 29; ++rate)
        popup.AddItem(PopupListItemPtr(new PopupListItem(std::to_wstring(rate))));
    // The fraction is cut off to match the whole-number entries: a speed of 4.5 preselects "4".
    // The conversion back after the popup can rely on a number, because the list holds nothing
    // else.
    popup.SelectItemByText(std::to_wstring(static_cast<int>(gps->getReplaySpeed())));
    if (popup.DoModal() != IDOK)
        return;
    if (PopupListItemPtr chosen = popup.GetSelectedItem(); !chosen.IsEmpty())
        gps->setReplaySpeed(static_cast<float>(std::stoi(chosen->m_text)));
}
