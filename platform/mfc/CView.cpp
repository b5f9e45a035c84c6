/*
 * Ties a child window to a document for as long as the view lives. Create joins the document and
 * makes the window, WM_PAINT is turned into OnDraw, and WM_NCDESTROY leads to PostNcDestroy, which
 * deletes the view; its destructor then leaves the document.
 */
#include "platform/mfc/CView.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDocument.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

void RegisterViewClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = &CWnd::AfxWndProc;
        viewClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        viewClass.lpszClassName = CView::kClassName;
        RegisterClassW(&viewClass);
    });
}

} // namespace

CView::~CView() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

bool CView::Create(CWnd* parent, UINT id, CCreateContext* context) {
    RegisterViewClass();
    RECT rect{};
    if (parent != nullptr)
        parent->GetClientRect(&rect);
    // Joined before the window exists, so messages sent during creation already find the document.
    // If creation fails, the destructor takes the view out again.
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate();
}

bool CView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it the system would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(m_hWnd, &paint);
        CDC wrapper;
        wrapper.Attach(dc);
        OnDraw(&wrapper);
        // The device context belongs to the BeginPaint and EndPaint pair, so the wrapper lets go
        // of it first.
        wrapper.Detach();
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CView::PostNcDestroy() {
    delete this;
}
