/*
 * Edits the home address on homeRecord_ across a trip to the destination screens. SetHome marks
 * the document with purpose 2 and opens the target view; Reload later sees the mark and fills the
 * record from the selected target. Apply and Discard both end the edit by dropping the record and
 * setting the purpose to 0.
 */
#include "ui/views/CHomePanel.h"

#include "navlib/StoredTargetRecord.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/IDocumentTargets.h"

CHomePanel::CHomePanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"homepanelt.ini", owner), document_(document) {}

CHomePanel::~CHomePanel() {
    DestroyControls();
}

void CHomePanel::CreateControls() {
    CreateRow(setHome_, kSetHomeId);
    texts_.push_back(&homeText_);
    UpdateSetHomeEnabled();
}

void CHomePanel::UpdateSetHomeEnabled() {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    setHome_.EnableWindow(!core.IsEmpty() && core->isMapOpen());
}

void CHomePanel::OnCommand(UINT id) {
    if (id == kSetHomeId)
        SetHome();
}

void CHomePanel::SetHome() {
    document_->destinationPurpose = kChoosingHome;
    if (homeRecord_) {
        // The destination screens start from the home address.
        CWaitCursor wait;
        vexo::IntfPtr<TargetImpl> selected = document_->GetSelectedTarget();
        IDocumentTargets::Get()->FillFromMapData(homeRecord_, selected, 1, 1);
    }
    CWinApp* app = AfxGetApp();
    if (auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr)
        frame->ShowTargetView(true);
    owner_->SetPanelChanged(true);
}

void CHomePanel::Reload() {
    IDocumentTargets* targets = IDocumentTargets::Get();
    // Both conditions count: purpose 2 without a record, or a record with purpose 0, leads to a
    // fresh record below.
    if (homeRecord_ && document_->destinationPurpose == kChoosingHome) {
        vexo::IntfPtr<TargetImpl> picked = document_->GetSelectedTarget();
        targets->AssignRecord(homeRecord_, picked);
        return;
    }
    homeRecord_.reset();
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (core.IsEmpty())
        return;
    core->StoredTargetFactory(homeRecord_);
    vexo::IntfPtr<StoredTargetRecord> home = document_->GetHomeTarget();
    // Copied by way of its text form, so edits leave the document's home address alone until
    // Apply. With no home stored, the record stays as the factory made it.
    if (homeRecord_ && home)
        targets->ParseRecord(homeRecord_, targets->FormatRecord(home));
}

void CHomePanel::Apply() {
    if (homeRecord_) {
        // The document gets its own copy, independent of the panel's record.
        vexo::IntfPtr<StoredTargetRecord> clone(
            StoredTargetPtr(new StoredTargetRecord(*homeRecord_)));
        document_->SetHomeTarget(clone);
    }
    homeRecord_.reset();
    document_->destinationPurpose = 0;
}

void CHomePanel::Discard() {
    homeRecord_.reset();
    document_->destinationPurpose = 0;
}

void CHomePanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(199);
}

void CHomePanel::RefreshRows() {
    std::wstring text = LoadText(197) + L"\r\n";
    // After Apply or Discard there is no record until the next Reload, and only text 197 is shown.
    if (homeRecord_)
        text += homeRecord_->getDetailText(true);
    homeText_.SetText(text);
    if (CWnd* view = owner_->GetPanelWindow(); view != nullptr && view->GetSafeHwnd() != nullptr)
        view->InvalidateRect(&homeText_.GetRect(), false);
    setHome_.SetWindowText(LoadText(198).c_str());
}
