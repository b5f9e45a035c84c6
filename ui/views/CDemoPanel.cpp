/*
 * Lets the driver switch the demonstration's autostart on a working copy and start the
 * demonstration directly. OnCommand changes only copy_ and reports it; Apply carries the copy into
 * the section and sets the timer, while Discard and Reload fill the copy from the section again.
 */
#include "ui/views/CDemoPanel.h"

#include "platform/user/MessageBox.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/IDevicePanelServices.h"

CDemoPanel::CDemoPanel(ISettingsPanelOwner* owner, DemomodeSection* document)
    : CSettingsPanel(L"demopanelt.ini", owner), document_(document) {
    // The section is dereferenced here, so it must not be null.
    copy_.Assign(*document_);
}

CDemoPanel::~CDemoPanel() {
    DestroyControls();
}

void CDemoPanel::CreateControls() {
    CreateRow(show_, kShowId);
    CreateRow(autostart_, kAutostartId);
}

void CDemoPanel::OnCommand(UINT id) {
    if (id == kShowId) {
        StartDemoNow();
    } else if (id == kAutostartId) {
        copy_.demoMode = !copy_.demoMode;
        ReportChange();
    }
}

void CDemoPanel::Apply() {
    ApplyCopy(*document_, copy_);
    // The timer takes its value from the section, so ApplyCopy has to come first.
    if (IDevicePanelServices* services = IDevicePanelServices::Get(); services != nullptr)
        services->SetDemoTimer(document_->demoMode);
}

void CDemoPanel::Discard() {
    copy_.Assign(*document_);
}

void CDemoPanel::Reload() {
    copy_.Assign(*document_);
}

void CDemoPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(775);
}

void CDemoPanel::RefreshRows() {
    title_ = LoadText(775);
    show_.SetWindowText(LoadText(780).c_str());
    autostart_.SetLabel(LoadText(781));
    autostart_.SetValue(LoadText(copy_.demoMode ? 48 : 49, kValueRoom));
}

void CDemoPanel::StartDemoNow() {
    if (owner_->IsPanelChanged()) {
        // With false stored and true in the copy, Yes stores true and sets the timer, No turns the
        // copy back to false. Without a dialog service the answer counts as No.
        owner_->SetPanelChanged(false);
        IShellDialogs* dialogs = IShellDialogs::Get();
        const INT_PTR answer = dialogs != nullptr ? dialogs->MessageBox(owner_->GetPanelWindow(),
                                                                        kApplyQuestion, MB_YESNO)
                                                  : IDNO;
        if (answer == IDYES)
            Apply();
        else
            Discard();
    }
    if (IDevicePanelServices* services = IDevicePanelServices::Get(); services != nullptr)
        services->StartDemo();
}
