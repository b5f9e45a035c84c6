#pragma once
// The dialogs as the shell and the views reach them (IShellDialogs): closing every open
// dialog, the skinned message box, the traffic screen and the start-up's mark.

#include "ui/shell/ShellViewClasses.h"

class DialogServices : public IShellDialogs {
public:
    void CancelAllDialogs() override;
    INT_PTR MessageBox(CWnd* parent, UINT textId, UINT type) override;
    // On the TMC manager the current document's library already has.
    std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent) override;
    void MarkStarted() override;

    // Registers the one object of the process, and the document's dialogs (DocumentDialogs).
    static void Install();
};
