/*
 * Keeps the "nearest" button in step with the GPS fix along two paths. Refresh asks the GPS
 * manager for the present state and applies it directly, while OnGpsInfo turns each report into a
 * posted kGpsState message that OnWndMsg applies later. The event connection is made in
 * OnActivating and ended in OnDeactivating or, at the latest, in the destructor.
 */
#include "ui/views/CPOIMainView.h"

#include "navlib/GPSManagerImpl.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/CPOIPickView.h"

IMPLEMENT_DYNCREATE(CPOIMainView, CBaseView)

CPOIMainView::CPOIMainView() {
    layoutFile_ = L"PoiMainViewlt.ini";
    pending_ = {&nearest_, &national_, &other_};
}

CPOIMainView::~CPOIMainView() {
    Disconnect();
}

void CPOIMainView::OnInitialUpdate() {
    const std::pair<CLinkedButton*, UINT> ids[] = {
        {&nearest_, kNearestId}, {&national_, kNationalId}, {&other_, kOtherId}};
    for (const auto& [button, id] : ids)
        button->Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, id);
    CBaseView::OnInitialUpdate();
    // ApplyGpsRule skips a button without a window, so the first state is applied only after the
    // buttons are created.
    Refresh();
}

void CPOIMainView::Activate(bool active) {
    CBaseView::Activate(active);
    if (active)
        Refresh();
}

void CPOIMainView::Refresh() {
    vexo::IntfPtr<GPSManagerImpl> gps;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getGPSManager(gps, true);
    // Without a manager the status of a freshly built GPSInfo decides.
    GPSInfo info;
    if (gps)
        gps->getGPSInfo(info);
    // On the user interface thread the rule applies at once.
    ApplyGpsRule(info.status == GPSInfo::kValidFix);
}

void CPOIMainView::ApplyGpsRule(bool validFix) {
    if (nearest_.m_hWnd != nullptr)
        nearest_.EnableWindow(validFix);
}

void CPOIMainView::OnActivating() {
    // Ending an earlier connection first keeps a repeated activation from connecting twice.
    Disconnect();
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getGPSManager(gps_, true);
    if (gps_)
        gps_->statusEvent.connect(this, &CPOIMainView::OnGpsInfo);
}

void CPOIMainView::OnDeactivating() {
    Disconnect();
}

void CPOIMainView::Disconnect() {
    // The handler is taken off while the manager is still held. After the reset a further call
    // does nothing, so the destructor may follow OnDeactivating.
    if (gps_)
        gps_->statusEvent.disconnect(this);
    gps_.reset();
}

void CPOIMainView::OnLanguageChanged(HINSTANCE module) {
    const RECT& area = title_.GetRect();
    if (m_hWnd != nullptr)
        InvalidateRect(&area, true);
    nearest_.SetWindowText(LoadLanguageText(module, 22).c_str());
    national_.SetWindowText(LoadLanguageText(module, 23).c_str());
    other_.SetWindowText(LoadLanguageText(module, 24).c_str());
    title_.SetText(LoadLanguageText(module, kTitle));
}

void CPOIMainView::OnGpsInfo(const GPSInfo* info) {
    // Only posted: the GPS manager's thread must never wait for the user interface, which
    // may at that moment be disconnecting this view from it.
    const bool valid = info != nullptr && info->status == GPSInfo::kValidFix;
    // For example, a lost fix posts wParam 0, and OnWndMsg then disables "nearest". A null report
    // counts as no fix too.
    if (m_hWnd != nullptr)
        PostMessage(kGpsState, valid ? 1 : 0, 0);
}

bool CPOIMainView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == kGpsState) {
        // A report posted before the view was left reaches it no more.
        if (IsActive())
            ApplyGpsRule(wParam != 0);
        *result = 0;
        // The message counts as handled even when the inactive view ignores its content.
        return true;
    }
    return CBaseView::OnWndMsg(message, wParam, lParam, result);
}

bool CPOIMainView::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMainFrame* frame = GetFrame();
    switch (LOWORD(wParam)) {
    case kNearestId:
        if (frame != nullptr)
            frame->ShowPOINearestView(true);
        return true;
    case kNationalId:
        if (frame != nullptr)
            frame->ShowPOINationalView(true);
        return true;
    case kOtherId:
        if (frame != nullptr)
            frame->ShowPOIOtherView(true);
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
