#include "platform/mfc/CDialog.h"

#include "platform/resources/DialogTemplates.h"
#include "platform/user/CommonControls.h"
#include "platform/user/MessageBox.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

void RegisterDialogClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW dialogClass{};
        dialogClass.lpfnWndProc = &DefWindowProcW;
        dialogClass.lpszClassName = CDialog::kClassName;
        RegisterClassW(&dialogClass);
        platform::RegisterCommonControls();
    });
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::CDialog() : CDialog(0) {}

bool CDialog::CreateFromTemplate() {
    const std::optional<platform::DialogTemplate> dialog =
        platform::FindDialogTemplate(nullptr, templateId_);
    if (!dialog)
        return false;
    RegisterDialogClass();
    const RECT size = platform::DialogUnitsToPixels(RECT{0, 0, dialog->width, dialog->height});
    if (!CreateEx(0, kClassName, dialog->caption.c_str(), WS_POPUP, size, parent_, 0))
        return false;
    window_ = m_hWnd;
    for (const platform::DialogItemTemplate& item : dialog->items) {
        const RECT rect = platform::DialogUnitsToPixels(item.rect);
        if (CreateWindowExW(0, item.className.c_str(), item.text.c_str(), WS_CHILD | item.style,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                            nullptr, nullptr) == nullptr) {
            DestroyWindow();
            return false;
        }
    }
    return true;
}

INT_PTR CDialog::DoModal() {
    ended_ = false;
    if (!CreateFromTemplate())
        return -1;
    SendMessage(WM_INITDIALOG, 0, 0);
    if (!ended_)
        ShowWindow(SW_SHOW);
    while (!ended_) {
        MSG message{};
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the loop outside
            break;
        }
        if (got < 0)
            break;
        if (!WalkPreTranslateTree(nullptr, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    OnModalLoopEnded();
    window_ = nullptr;
    DestroyWindow();
    return ended_ ? result_.load() : IDCANCEL;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    templateId_ = templateId;
    parent_ = parent;
    ended_ = false;
    if (!CreateFromTemplate())
        return FALSE;
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (HWND window = window_.load())
        PostMessageW(window, WM_NULL, 0, 0); // wakes the dialog's loop
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

HWND CDialog::GetDlgItem(int id) const {
    return ::GetDlgItem(m_hWnd, id);
}

void CDialog::SetDlgItemText(int id, LPCWSTR text) {
    SetDlgItemTextW(m_hWnd, id, text);
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_INITDIALOG:
        *result = OnInitDialog();
        return true;
    case WM_CLOSE:
        OnCancel();
        *result = 0;
        return true;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}
