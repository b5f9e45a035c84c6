#pragma once
// The dialogs as the shell and the views reach them (IShellDialogs): closing every open
// dialog and the skinned message box.

#include "ui/shell/ShellViewClasses.h"

class DialogServices : public IShellDialogs {
public:
    void CancelAllDialogs() override;
    INT_PTR MessageBox(CWnd* parent, UINT textId, UINT type) override;

    // Registers the one object of the process, and the document's dialogs (DocumentDialogs).
    static void Install();
};
