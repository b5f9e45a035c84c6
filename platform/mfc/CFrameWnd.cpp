/*
 * Makes a top-level window, fills it with a view built from a runtime class and handles its
 * closing. LoadFrame creates the window and the first view; InitialUpdateFrame then updates that
 * view and makes it active. WM_CLOSE goes to the active view's document when there is one, and
 * WM_NCDESTROY finally deletes the frame, so a frame must be allocated with new.
 */
#include "platform/mfc/CFrameWnd.h"

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/CommonControls.h"

#include <memory>
#include <mutex>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// A class name can be registered only once, so frames after the first skip this.
void RegisterFrameClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &CWnd::AfxWndProc;
        frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        frameClass.lpszClassName = CFrameWnd::kClassName;
        RegisterClassW(&frameClass);
    });
}

} // namespace

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(LPCWSTR title, DWORD style, const RECT& rect, CCreateContext* context) {
    RegisterFrameClass();
    if (!CreateEx(0, kClassName, title, style, rect, nullptr, 0))
        return false;
    if (context != nullptr && context->m_pNewViewClass != nullptr &&
        CreateView(context, AFX_IDW_PANE_FIRST) == nullptr) {
        // Destroying the window also deletes this frame through PostNcDestroy, so no member may be
        // used afterwards.
        DestroyWindow();
        return false;
    }
    return true;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    // The class check makes the static_cast below valid. A class without a factory, such as CView
    // itself, passes it but gets null from CreateObject.
    if (context == nullptr || context->m_pNewViewClass == nullptr ||
        !context->m_pNewViewClass->IsDerivedFrom(RUNTIME_CLASS(CView)))
        return nullptr;
    auto* view = static_cast<CView*>(context->m_pNewViewClass->CreateObject());
    if (view == nullptr)
        return nullptr;
    if (!view->Create(this, id, context)) {
        delete view; // no window: PostNcDestroy never comes
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* view, bool notify) {
    CView* previous = activeView_;
    if (view == previous)
        return;
    // Stored before the callbacks, so GetActiveView answers the new view during both; the old view
    // is told first.
    activeView_ = view;
    if (!notify)
        return;
    if (previous != nullptr)
        previous->OnActivateView(false, view, previous);
    if (view != nullptr)
        view->OnActivateView(true, view, previous);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return activeView_ != nullptr ? activeView_->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
    // The first view is found by its child id, not through the document; without one the frame is
    // merely shown.
    HWND first = GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(first));
    if (view != nullptr) {
        view->OnInitialUpdate();
        SetActiveView(view, false);
    }
    if (makeVisible) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

bool CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CLOSE:
        OnClose();
        *result = 0;
        // The frame may be deleted by now, so the message must not go on to default processing,
        // which would use its members.
        return true;
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its children, and the views delete themselves as their
        // windows go, so the pointer is dropped here.
        activeView_ = nullptr;
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        return false;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void CFrameWnd::OnClose() {
    if (CDocument* document = GetActiveDocument())
        document->OnCloseDocument();
    else
        DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    delete this;
}
