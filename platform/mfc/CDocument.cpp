/*
 * Keeps the views of a document in a list and sets or clears each view's back pointer along with
 * it. Closing runs through the windows: destroying a frame destroys its views, whose destructors
 * call RemoveView, until the list is empty and the document deletes itself.
 */
#include "platform/mfc/CDocument.h"

#include "platform/mfc/CDocTemplate.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CObject)

CDocument::~CDocument() {
    // A view that outlives the document must not call RemoveView on it from its destructor.
    for (CView* view : views_)
        view->m_pDocument = nullptr;
}

void CDocument::OnCloseDocument() {
    // The frames go first: their views leave the document as their windows are destroyed.
    while (!views_.empty()) {
        CView* view = views_.front();
        CWnd* frame = view->GetParent();
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // The view may be deleted by now, so it is only compared; one that is still listed is
        // taken out, or the loop would not end.
        if (!views_.empty() && views_.front() == view)
            RemoveView(view);
    }
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
    delete this;
}

void CDocument::AddView(CView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    // A view that has joined another document in the meantime keeps its pointer to that one.
    if (view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    const std::vector<CView*> views = views_; // a view may leave while updated
    for (CView* view : views) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}
