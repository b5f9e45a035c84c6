/*
 * Runs the dialogs around a route calculation: waiting for a fix, showing progress and asking with
 * a composed text. WaitForGps and MessageBoxText are modal and return a result, while ShowProgress
 * returns at once with an open window that the caller holds and closes. Two small local classes
 * tie the GPS events and the progress dialog's window to the lifetime of an object.
 */
#include "ui/dialogs/RouteCalculationDialogs.h"

#include "framework/core/ConnectionList.h"
#include "navlib/GPSManagerImpl.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CMultiProgressDialog.h"
#include "ui/dialogs/CProgressDialog.h"
#include "ui/dialogs/CWaitForGpsDialog.h"

namespace {

// Hands the GPS manager's updates to the dialog for as long as it lives.
class FixListener {
public:
    FixListener(GPSManagerImpl& gps, CWaitForGpsDialog& dialog) : gps_(gps), dialog_(dialog) {
        gps_.statusEvent.connect(this, &FixListener::OnStatus);
    }
    ~FixListener() { gps_.statusEvent.disconnect(this); }
    // The event is connected to this very object's address, so a copy would never have been
    // connected itself.
    FixListener(const FixListener&) = delete;
    FixListener& operator=(const FixListener&) = delete;
    void OnStatus(const GPSInfo* info) {
        if (info != nullptr)
            dialog_.OnGpsInfo(*info);
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    vexo::ConnectionList connections_;
    GPSManagerImpl& gps_;
    CWaitForGpsDialog& dialog_;
};

class ProgressWindow : public IViewProgressDialog {
public:
    explicit ProgressWindow(std::unique_ptr<CProgressDialog> dialog) : dialog_(std::move(dialog)) {}
    // The pointer is borrowed: it stays usable after Close, but not after this object is
    // destroyed.
    IProgressCallback* Callback() override { return dialog_.get(); }
    void Close() override {
        // Makes Close harmless for a dialog whose window is already gone.
        if (dialog_->m_hWnd == nullptr)
            return;
        dialog_->ShowWindow(SW_HIDE);
        dialog_->DestroyWindow();
    }

private:
    std::unique_ptr<CProgressDialog> dialog_;
};

} // namespace

INT_PTR RouteCalculationDialogs::WaitForGps(CWnd* parent, UINT textId, GPSManagerImpl& gps) {
    CWaitForGpsDialog dialog(parent, textId);
    // Declared after the dialog and so destroyed before it: the updates are disconnected while the
    // dialog still exists. Connecting before the check below also leaves no gap in which a fix
    // could pass unseen.
    FixListener listener(gps, dialog);
    // A fix that came before the listener did is not waited for.
    if (gps.hasValidFix())
        return IDOK;
    return dialog.DoModal();
}

std::unique_ptr<IViewProgressDialog>
RouteCalculationDialogs::ShowProgress(CWnd* parent, UINT templateId, bool multiPart) {
    std::unique_ptr<CProgressDialog> dialog =
        multiPart ? std::make_unique<CMultiProgressDialog>(parent, templateId)
                  : std::make_unique<CProgressDialog>(parent, templateId);
    // When the window cannot be created the dialog is freed here and the caller gets null.
    if (!dialog->Create(templateId, parent))
        return nullptr;
    dialog->ShowWindow(SW_SHOW);
    // Paints the window now instead of at the next pass of a message loop, which a long
    // calculation could delay.
    dialog->UpdateWindow();
    return std::make_unique<ProgressWindow>(std::move(dialog));
}

INT_PTR RouteCalculationDialogs::MessageBoxText(CWnd* parent, const std::wstring& text,
                                                const std::wstring& caption, UINT type) {
    CMessageBoxDialog box(parent, text, caption, type);
    return box.DoModal();
}
