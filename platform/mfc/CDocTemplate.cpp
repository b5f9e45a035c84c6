#include "platform/mfc/CDocTemplate.h"

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CObject)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : resourceId_(resourceId), documentClass_(documentClass), frameClass_(frameClass),
      viewClass_(viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    if (document_ != nullptr)
        document_->m_pDocTemplate = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR, bool makeVisible) {
    if (document_ != nullptr)
        return nullptr; // one document at a time
    auto* document = dynamic_cast<CDocument*>(documentClass_->CreateObject());
    auto* frame = dynamic_cast<CFrameWnd*>(frameClass_->CreateObject());
    if (document == nullptr || frame == nullptr) {
        delete document;
        delete frame;
        return nullptr;
    }
    document->m_pDocTemplate = this;
    document_ = document;
    CCreateContext context{viewClass_, document};
    const SIZE size = platform::GetScreenSize();
    RECT screen{0, 0, size.cx, size.cy};
    if (!frame->LoadFrame(L"", WS_POPUP, screen, &context)) {
        delete frame; // no window: PostNcDestroy never came
        document_ = nullptr;
        delete document;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = frame;
    if (!document->OnNewDocument()) {
        frame->DestroyWindow();
        if (document_ == document) {
            document_ = nullptr;
            delete document;
        }
        return nullptr;
    }
    frame->InitialUpdateFrame(document, makeVisible);
    return document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document) {
    if (document_ == document)
        document_ = nullptr;
}
