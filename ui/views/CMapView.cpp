#include "ui/views/CMapView.h"

#include "platform/mfc/CWinApp.h"
#include "ui/shell/CMainFrame.h"

IMPLEMENT_DYNCREATE(CMapView, CBaseView)

void CMapView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    // The map view's first set-up is done: a close that arrived meanwhile is carried out.
    CWinApp* app = AfxGetApp();
    if (auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr) {
        frame->SetStartupComplete();
        if (frame->IsClosePending())
            frame->PostMessage(WM_CLOSE);
    }
}
