/*
 * The heading is loaded once in the constructor and reaches the title only after the base class
 * has made its controls; a cancel button is hidden.
 */
#include "ui/dialogs/CSimpleProgressDialog.h"

CSimpleProgressDialog::CSimpleProgressDialog(UINT textId, CWnd* parent, UINT templateId,
                                             HINSTANCE textModule)
    : CProgressDialog(parent, templateId, textModule) {
    layoutFile_ = L"simpleprogressdlg.ini";
    heading_ = LoadText(textId, 256);
}

void CSimpleProgressDialog::CreateControls() {
    CProgressDialog::CreateControls();
    title_.SetText(heading_);
    if (cancel_.m_hWnd != nullptr)
        cancel_.ShowWindow(SW_HIDE);
}
