#include "ui/dialogs/DialogServices.h"

#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CGpsDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/shell/ShellStatusServices.h"

void DialogServices::CancelAllDialogs() {
    CBaseDialog::CancelAllDialogs();
}

INT_PTR DialogServices::MessageBox(CWnd* parent, UINT textId, UINT type) {
    CMessageBoxDialog box(parent, textId, type);
    return box.DoModal();
}

void DialogServices::Install() {
    static DialogServices services;
    IShellDialogs::Set(&services);
    ShellStatusServices::SetGpsDialogFactory([](CWnd* parent) -> std::unique_ptr<IGpsDialog> {
        return std::make_unique<CGpsDialog>(parent);
    });
}
