#pragma once
// The document of the class library's document/view model: the data that its views show.
// The single-document template creates it with its frame and first view; closing it
// destroys the frame (and with it the views) and then the document itself.

#include "platform/WinTypes.h"
#include "platform/mfc/CObject.h"

#include <vector>

class CView;
class CDocTemplate;

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL OnNewDocument() { return TRUE; }
    // Destroys the frames of the views and deletes the document.
    virtual void OnCloseDocument();

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return views_; }
    // Calls OnUpdate of every view except the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    CDocTemplate* m_pDocTemplate = nullptr;

private:
    std::vector<CView*> views_;
};
