#pragma once
// The dialogs as the document reaches them (IDocumentDialogs): hints to the open dialogs,
// the skinned message box, the destination naming popup, the list of places a handed-over
// target may mean and the dialogs' skin style.

#include "ui/shell/IDocumentDialogs.h"

class DocumentDialogs : public IDocumentDialogs {
public:
    void UpdateAllDialogs(int hint) override;
    INT_PTR MessageBox(CWnd* parent, UINT textId) override;
    INT_PTR ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record, CWnd* parent,
                                 UINT titleId) override;
    // The list popup on "MultiResultPopup.ini": 4 rows, each entry's second text shown.
    int ShowMultiResultPopup(const std::wstring& title,
                             const std::vector<MultiResultEntry>& entries) override;
    void SetSkinStyle(CSkinStyle* style) override;
};
