#pragma once
// A view of a document: a child window of the frame. Views are made by class (the frame's
// CreateView) and delete themselves when their window is gone.

#include "platform/mfc/CWnd.h"

class CDocument;
class CDC;

// What the frame needs to make a view: its class and the document it shows.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    // Creates the view's window as a child of the parent with the id, attached to the
    // context's document.
    virtual bool Create(CWnd* parent, UINT id, CCreateContext* context);
    CDocument* GetDocument() const { return m_pDocument; }

    // Once after the view was made.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // Called by the frame when the view becomes or stops being its active view.
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated) {
        (void)activate, (void)activated, (void)deactivated;
    }

    static constexpr const wchar_t* kClassName = L"AfxView";

    CDocument* m_pDocument = nullptr;

protected:
    CView() = default;
    // Paints the view (WM_PAINT); the default leaves it as erased.
    virtual void OnDraw(CDC* dc) { (void)dc; }
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;
};
