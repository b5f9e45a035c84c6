#pragma once
// The shell's side of the status controls' interface: the current document's power-status
// event, GPS and TMC managers, the message box through the document's dialogs and the TMC
// dialog through the registered dialogs; the GPS dialog through the factory the dialogs
// register.

#include "ui/controls/IStatusServices.h"
#include "ui/shell/GpsStatusSource.h"
#include "ui/shell/TmcStatusSource.h"

#include <memory>
#include <mutex>
#include <vector>

class ShellStatusServices : public IStatusServices {
public:
    IStatusSource<PowerStatus>* GetPowerStatus() override;
    // The current document's managers (null without a document, a facade or the manager);
    // a source lives as long as these services.
    IGpsStatusSource* GetGPSManager() override;
    ITmcStatusSource* GetTMCManager() override;
    INT_PTR MessageBox(CWnd* parent, UINT textId) override;
    // The dialogs subsystem's GPS dialog once it has registered its factory.
    std::unique_ptr<IGpsDialog> CreateGpsDialog(CWnd* parent) override;
    using GpsDialogFactory = std::unique_ptr<IGpsDialog> (*)(CWnd* parent);
    static void SetGpsDialogFactory(GpsDialogFactory factory);
    // Through the registered dialogs (IShellDialogs).
    std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent, ITmcStatusSource* tmc) override;

private:
    std::mutex sourcesLock_;
    std::vector<std::unique_ptr<GpsStatusSource>> gpsSources_;
    std::vector<std::unique_ptr<TmcStatusSource>> tmcSources_;
};
