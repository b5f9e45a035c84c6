#pragma once
// The shell's side of the status controls' interface: the current document's power-status
// event, the message box through the document's dialogs and the TMC dialog through the
// registered dialogs. The GPS and TMC sources and the GPS dialog come with their screens;
// until then they are null.

#include "ui/controls/IStatusServices.h"

class ShellStatusServices : public IStatusServices {
public:
    IStatusSource<PowerStatus>* GetPowerStatus() override;
    IGpsStatusSource* GetGPSManager() override { return nullptr; }
    ITmcStatusSource* GetTMCManager() override { return nullptr; }
    INT_PTR MessageBox(CWnd* parent, UINT textId) override;
    // The dialogs subsystem's GPS dialog once it has registered its factory.
    std::unique_ptr<IGpsDialog> CreateGpsDialog(CWnd* parent) override;
    using GpsDialogFactory = std::unique_ptr<IGpsDialog> (*)(CWnd* parent);
    static void SetGpsDialogFactory(GpsDialogFactory factory);
    // Through the registered dialogs (IShellDialogs).
    std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent, ITmcStatusSource* tmc) override;
};
