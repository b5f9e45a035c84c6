/*
 * Opens the traffic dialogs and connects the title bar's one to the map view. The view is looked
 * up through the application's main window each time it is needed, so no pointer to it is kept.
 * The modal dialogs are run by their caller or within the call, while the progress dialog is
 * handed out in a wrapper that owns it.
 */
#include "ui/dialogs/TrafficDialogs.h"

#include "platform/mfc/CWinApp.h"
#include "ui/dialogs/CTmcDialog.h"
#include "ui/dialogs/CTmcOnRouteDialog.h"
#include "ui/dialogs/CTmcProgressDialog.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/CMapView.h"

namespace {

// Owns the dialog; the pointer from Callback is borrowed and ends with this object.
class TmcProgressWindow : public IViewProgressDialog {
public:
    explicit TmcProgressWindow(std::unique_ptr<CTmcProgressDialog> dialog)
        : dialog_(std::move(dialog)) {}
    IProgressCallback* Callback() override { return dialog_.get(); }
    void Close() override {
        // A second Close does nothing, since DestroyWindow leaves the handle null.
        if (dialog_->m_hWnd == nullptr)
            return;
        dialog_->ShowWindow(SW_HIDE);
        dialog_->DestroyWindow();
    }

private:
    std::unique_ptr<CTmcProgressDialog> dialog_;
};

// The TMC dialog whose close hands what it committed to the map view.
class MapTmcDialog : public CTmcDialog {
public:
    using CTmcDialog::CTmcDialog;
    INT_PTR DoModal() override {
        const INT_PTR result = CTmcDialog::DoModal();
        // Runs whatever the result was, and is skipped when there is no map view.
        if (CMapView* view = TrafficDialogs::MapView())
            view->ShowTmcSummary(GetCommittedCollisions());
        return result;
    }
};

} // namespace

CMapView* TrafficDialogs::MapView() {
    CWinApp* app = AfxGetApp();
    // Null at any stage, or a main window of another type, gives null in the end.
    auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    return frame != nullptr ? dynamic_cast<CMapView*>(frame->GetMapView()) : nullptr;
}

std::unique_ptr<IModalDialog>
TrafficDialogs::CreateTmcDialog(CWnd* parent, const vexo::IntfPtr<TMCManagerImpl>& tmc) {
    return std::make_unique<MapTmcDialog>(parent, tmc);
}

INT_PTR TrafficDialogs::AskTmcOnRoute(CWnd* parent, const TMCCollisionEntry& entry) {
    CTmcOnRouteDialog dialog(parent, &entry);
    return dialog.DoModal();
}

std::unique_ptr<IViewProgressDialog>
TrafficDialogs::ShowTmcProgress(CWnd* parent, UINT templateId, const TMCCollisionList& entries) {
    auto dialog = std::make_unique<CTmcProgressDialog>(parent, templateId);
    // Set before Create, so the messages are there when the window is made.
    dialog->SetMessages(entries);
    if (!dialog->Create(templateId, parent))
        return nullptr;
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    return std::make_unique<TmcProgressWindow>(std::move(dialog));
}
