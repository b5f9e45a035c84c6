#pragma once
// A window object of the class library. A CWnd is attached to its window when it creates
// it (CreateEx) or takes it over (SubclassWindow): from then on every message of the window
// goes through the object's virtual WindowProc, whose default hands it to OnWndMsg and,
// when nothing there handles it, to the window's own procedure (Default processing).
//
// A parent reflects the notifications of its child controls to them: WM_COMMAND and
// WM_DRAWITEM from a child that has a CWnd go first to that child's OnChildNotify; what the
// child does not handle reaches the parent's OnCommand or OnDrawItem. Reflected commands
// arrive at the child as WM_REFLECT_BASE + WM_COMMAND with the parent's wParam and lParam;
// a non-zero answer keeps the notification from the parent. WM_CTLCOLOREDIT arrives as
// WM_REFLECT_BASE + WM_CTLCOLOR: a non-zero answer is the brush the parent answers.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/user/Controls.h"
#include "platform/user/User.h"

#define WM_REFLECT_BASE 0xBC00

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    // Destroys the window when it still exists.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object attached to the window, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // The window procedure of windows made from classes the library registers.
    static LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Offers the message to PreTranslateMessage of the message's window and then of its
    // parents up to (not including) stop; true when one of them consumed it.
    static bool WalkPreTranslateTree(HWND stop, MSG* message);

    bool CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id);
    // CreateEx without extended style, as MFC's Create.
    bool Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id) {
        return CreateEx(0, className, windowName, style, rect, parent, id);
    }
    bool SubclassWindow(HWND window);
    HWND UnsubclassWindow();
    virtual bool DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    CWnd* GetParent() const;
    int GetDlgCtrlID() const { return static_cast<int>(GetWindowLongW(m_hWnd, GWL_ID)); }
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)); }
    // Removes and adds style bits; with flags, SetWindowPos is called with them as well.
    bool ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    void GetWindowText(CString& text) const;
    void SetWindowText(LPCWSTR text) { SetWindowTextW(m_hWnd, text); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void MoveWindow(int x, int y, int width, int height, bool repaint = true) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    bool ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    bool EnableWindow(bool enable = true) { return ::EnableWindow(m_hWnd, enable); }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }
    void InvalidateRect(LPCRECT rect, bool erase = true) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(m_hWnd, message, wParam, lParam);
    }
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return PostMessageW(m_hWnd, message, wParam, lParam);
    }

    virtual bool PreTranslateMessage(MSG* message);

    HWND m_hWnd = nullptr;

protected:
    // Called when the object takes over a window, before any message of it reaches the
    // object (and after creation for windows of classes the library did not register).
    virtual void PreSubclassWindow() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // True when the message was handled, with its result.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification of a child (WM_COMMAND, WM_DRAWITEM) to the child itself; true when
    // the child handled it and the parent must not.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // What the parent does with a command no child kept; true when handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // The window's own processing of a message.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being handled.
    LRESULT Default();
    virtual void PostNcDestroy() {}

private:
    void Attach(HWND window);
    void Detach();

    WNDPROC superProc_ = nullptr; // the window's procedure before it was subclassed
    MSG current_{};               // the message being handled, for Default
};

// Registers (once per set of arguments) a class of windows whose messages go to their CWnd
// and answers its name, which stays valid for the life of the process.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
