#include "ui/views/CMapView.h"

#include "platform/mfc/CWinApp.h"
#include "ui/shell/CMainFrame.h"

IMPLEMENT_DYNCREATE(CMapView, CBaseView)

std::atomic<std::uint8_t> g_scrollMode{0};

namespace {

// The flag picture for as long as the mask is being made from it.
struct OwnedBitmap {
    HBITMAP handle;
    ~OwnedBitmap() {
        if (handle != nullptr)
            DeleteObject(handle);
    }
};

} // namespace

CMapView::CMapView()
    : m_flagBitmap(OwnedBitmap{LoadFlagPicture()}.handle, MaskedBitmap::kTopLeftColour) {
    m_answerEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CMapView::~CMapView() {
    if (m_answerEvent != nullptr)
        CloseHandle(m_answerEvent);
}

void CMapView::OnInitialUpdate() {
    CBaseView::OnInitialUpdate();
    OnStartupDialogs();
}

void CMapView::OnStartupDialogs() {
    // The map view's first set-up is done: a close that arrived meanwhile is carried out.
    if (CMainFrame* frame = GetFrame()) {
        frame->SetStartupComplete();
        if (frame->IsClosePending())
            frame->PostMessage(WM_CLOSE);
    }
}

void CMapView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    CBaseView::OnUpdate(sender, hint, hintObject);
}
void CMapView::Refresh() {}
void CMapView::OnSkinChanged() {
    CBaseView::OnSkinChanged();
}
void CMapView::ApplySkin() {
    CBaseView::ApplySkin();
}
void CMapView::OnLanguageChanged(HINSTANCE module) {
    (void)module;
}
void CMapView::OnActivating() {}
void CMapView::OnDeactivating() {}
void CMapView::Activate(bool active) {
    CBaseView::Activate(active);
}
void CMapView::OnMapOpened() {}
void CMapView::OnExternalTarget() {}
void CMapView::ReturnToMap() {}
void CMapView::OnDraw(CDC* dc) {
    CBaseView::OnDraw(dc);
}
bool CMapView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CBaseView::OnWndMsg(message, wParam, lParam, result);
}
bool CMapView::OnCommand(WPARAM wParam, LPARAM lParam) {
    return CBaseView::OnCommand(wParam, lParam);
}
