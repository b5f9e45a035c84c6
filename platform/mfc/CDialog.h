#pragma once
// A dialog of the class library, made from a dialog template of the program's resources
// (platform/resources/DialogTemplates.h). DoModal makes the window and its controls, calls
// OnInitDialog and runs the dialog's own message loop until EndDialog; IDOK and IDCANCEL
// commands and WM_CLOSE end it through OnOK and OnCancel.

#include "platform/mfc/CWnd.h"

#include <atomic>

#define WM_INITDIALOG 0x0110

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    // The window class of dialog windows.
    static constexpr const wchar_t* kClassName = L"#32770";

    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A dialog without a template yet: DoModal answers -1 until a subclass has one.
    CDialog();

    // The result handed to EndDialog, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless from the template (OnInitDialog called, the window not
    // shown): the caller shows it and ends it with DestroyWindow.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends the modal loop with the result once the current message is handled. Any thread
    // may call it.
    void EndDialog(int result);
    // Called once the controls exist; the base answers TRUE.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Whether EndDialog has been called since DoModal began.
    bool IsModalEnded() const { return ended_; }
    HWND GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCWSTR text);

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The dialog's message loop ended: the window still exists.
    virtual void OnModalLoopEnded() {}

private:
    bool CreateFromTemplate();

    UINT templateId_;
    CWnd* parent_;
    std::atomic<bool> ended_ = false;
    std::atomic<int> result_ = 0;
    std::atomic<HWND> window_ = nullptr; // for EndDialog on other threads
};
