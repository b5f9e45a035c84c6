/*
 * Shows two texts and two buttons and turns the choice into IDYES or IDNO. Only the buttons are
 * created as child windows here; the two texts are drawn by the paint handler. A press of the No
 * button is answered in OnCommand, while other commands go on to the base class.
 */
#include "ui/dialogs/COldMapDialog.h"

#include "framework/config/CProfileManager.h"

COldMapDialog::COldMapDialog(CWnd* parent, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule) {
    layoutFile_ = kLayout;
}

void COldMapDialog::OnOK() {
    // The base ends the dialog (IDOK); the answer it gives is Yes.
    CBaseDialog::OnOK();
    // This call must follow the base's, so that IDYES is the result set last.
    EndDialog(IDYES);
}

void COldMapDialog::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    ok_.Create(LoadText(kOkText, kTextSize).c_str(), style, provisional, this, kOkId);
    no_.Create(LoadText(kNoText, kTextSize).c_str(), style, provisional, this, kNoId);
    RegisterButton(&ok_);
    RegisterButton(&no_);
    notice_.SetText(LoadText(kNoticeText, kTextSize));
    question_.SetText(LoadText(kQuestionText, kTextSize));
    CBaseDialog::CreateControls();
    // The focus is set last, once the button exists and the base has finished its own controls.
    ok_.SetFocus();
}

void COldMapDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (CLinkedButton* button : {&ok_, &no_}) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
    notice_.ApplySkinStyle();
    question_.ApplySkinStyle();
}

void COldMapDialog::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // The file stays open while the base and all four elements read from it, and is closed after
    // the last read.
    profiles->OpenFile(path, true);
    CBaseDialog::ApplyLayout();
    ok_.ReadLayout(path);
    no_.ReadLayout(path);
    notice_.ReadLayout(path);
    question_.ReadLayout(path);
    profiles->CloseFile(path);
}

bool COldMapDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        // A failed BeginPaint only skips the drawing; the message still counts as handled.
        if (dc != nullptr) {
            notice_.Draw(dc);
            question_.Draw(dc);
        }
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool COldMapDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // "button_no" has the identifier of IDCANCEL but answers No; the Back key still cancels.
    if (LOWORD(wParam) == kNoId) {
        EndDialog(IDNO);
        return true;
    }
    return CBaseDialog::OnCommand(wParam, lParam);
}
