#pragma once
// The frame window of the document/view model: a top-level window holding the active
// view. Closing it (WM_CLOSE) closes its document; a frame that is the application's main
// window ends the message loop when it is destroyed. Frames made by class delete
// themselves when their window is gone.

#include "platform/mfc/CView.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    ~CFrameWnd() override;

    // Creates the frame's top-level window with the title; the context's view class, when
    // set, becomes its first view (id AFX_IDW_PANE_FIRST).
    virtual bool LoadFrame(LPCWSTR title, DWORD style, const RECT& rect, CCreateContext* context);
    // A new view of the context's class, as a child with the id; null when it cannot be made.
    CWnd* CreateView(CCreateContext* context, UINT id);
    CView* GetActiveView() const { return activeView_; }
    void SetActiveView(CView* view, bool notify = true);
    CDocument* GetActiveDocument() const;
    // OnInitialUpdate of the first view, which becomes the active view.
    void InitialUpdateFrame(CDocument* document, bool makeVisible);

    static constexpr const wchar_t* kClassName = L"AfxFrameOrView";

protected:
    CFrameWnd() = default;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // WM_CLOSE: closes the document (or destroys the frame when it has none).
    virtual void OnClose();
    void PostNcDestroy() override;

private:
    CView* activeView_ = nullptr;
};

#define AFX_IDW_PANE_FIRST 0xE900
