#pragma once
// Document templates: which document, frame and view classes belong together. The
// single-document template holds one document at a time.

#include "platform/mfc/CFrameWnd.h"

class CDocTemplate : public CObject {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                 CRuntimeClass* viewClass);

    // A new document with its frame and view, its OnNewDocument run and the frame's first
    // view updated; null (and nothing left behind) when a step fails.
    virtual CDocument* OpenDocumentFile(LPCWSTR path, bool makeVisible = true) = 0;
    // The document is going (called by its close step).
    virtual void RemoveDocument(CDocument* document) = 0;
    UINT GetResourceId() const { return resourceId_; }

protected:
    UINT resourceId_;
    CRuntimeClass* documentClass_;
    CRuntimeClass* frameClass_;
    CRuntimeClass* viewClass_;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCWSTR path, bool makeVisible = true) override;
    void RemoveDocument(CDocument* document) override;
    CDocument* GetDocument() const { return document_; }

private:
    CDocument* document_ = nullptr;
};
