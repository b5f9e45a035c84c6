#pragma once
// The base of every skinned dialog and popup. Its modal loop takes the hardware keys over
// as hot keys while the dialog is shown (the main frame's key table) and hands them back
// when it ends; the arrow keys move the focus along the neighbour links of the registered
// buttons. Size, position and background come from the dialog's layout file, colours from
// the skin style. Every dialog is in the process-wide list of live dialogs from its
// construction to its destruction, through which all open dialogs are re-coloured, laid
// out again or closed at once.

#include "navlib/NavLibCore.h"
#include "platform/mfc/CDialog.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/SkinBitmap.h"

#include <map>
#include <string>
#include <vector>

class CMainFrame;
class CSkinStyle;
class CStrVanDoc;

class CBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CBaseDialog)

public:
    // Closes the dialog as cancelled.
    static constexpr UINT kRequestClose = WM_USER + 123;
    // The empty popup template shared by the popups and the message box.
    static constexpr UINT kPopupTemplate = 148;

    // Without a text module the document's language library is taken.
    CBaseDialog(CWnd* parent, UINT templateId, HINSTANCE textModule = nullptr);
    // For a dialog made later: no template and no text module; a subclass sets what it needs.
    CBaseDialog();
    ~CBaseDialog() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    virtual void ApplyColors();
    virtual void ApplyLayout();
    virtual void ApplyBackground();
    // The focused, visible and enabled linked button, or null.
    virtual CLinkedButton* GetFocusedButton();
    // With a visible, enabled edit focused: moves its caret one place and answers true
    // (also when it cannot move); false without such an edit.
    virtual bool MoveEditCaret(bool left);
    virtual void OnHotKeyUp();
    virtual void OnHotKeyDown();
    virtual void OnHotKeyRight();
    virtual void OnHotKeyLeft();
    virtual void OnHotKeyReturn();
    virtual void OnHotKeyBack();
    virtual void OnHotKeyZoomIn() {}
    virtual void OnHotKeyZoomOut() {}
    virtual void OnHotKeySettings() {}
    virtual void OnHotKeyDestination() {}
    virtual void OnHotKeyLouder();
    virtual void OnHotKeyQuieter();
    virtual void OnHotKeyInfo() {}
    // Ends the dialog as cancelled.
    virtual void Close();
    // Subclasses create their controls, then call this: key table, layout, colours.
    virtual void CreateControls();

    CStrVanDoc* GetDocument() const;
    // A name already registered keeps its first button (a message box says so).
    void RegisterButton(CLinkedButton* button);
    // The button the focus moves to; skips at most ten hidden or disabled ones.
    CLinkedButton* FindNeighbourButton(CLinkedButton* button, int direction, int depth);
    bool SetBackgroundColor(COLORREF colour);
    void SetBackgroundBitmap(const SkinBitmapPtr& bitmap);

    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();
    // Marked by the program once it is started: before that, dialogs touch neither the
    // main frame nor the document.
    static void SetStarted(bool started = true);
    static bool IsStarted();
    // 1 colours again, 2 layout again, 8 close every dialog (the newest first); dialogs
    // without a window are left alone.
    static void UpdateAllDialogs(int hint);
    // Closes every dialog that has a window, the newest first, by its own Close.
    static void CancelAllDialogs();
    static const std::vector<CBaseDialog*>& LiveDialogs();

    const std::map<std::wstring, int>& GetHotKeyTable() const { return hotKeys_; }
    const RECT& GetLayoutRect() const { return layoutRect_; }
    bool IsFramed() const { return framed_; }
    bool IsFullScreen() const { return fullScreen_; }
    COLORREF GetBackgroundColor() const { return backgroundColor_; }
    const SkinBitmapPtr& GetBackgroundBitmap() const { return background_; }
    HINSTANCE GetTextModule() const { return textModule_; }
    const std::wstring& GetLayoutFileName() const { return layoutFile_; }
    // The layout folder and the layout file's name.
    std::wstring LayoutPath() const;
    // A text of the text module (empty when there is none).
    std::wstring LoadText(UINT id, int bufferSize = 256) const;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnModalLoopEnded() override;
    // Paints the background into the DC (WM_ERASEBKGND).
    void EraseBackground(HDC dc);
    static CMainFrame* GetMainFrame();

    bool fullScreen_ = false;
    std::wstring layoutFile_;
    NavLibCorePtr core_;
    std::map<std::wstring, CLinkedButton*> buttons_;

    // The main frame's key table, copied by CreateControls.
    std::map<std::wstring, int> hotKeys_;

private:
    void Initialise();
    void RegisterHotKeys();
    void UnregisterHotKeys();
    LRESULT OnHotKey(WPARAM id, LPARAM modifiers);
    void DisconnectCommandLine();
    // Whether the window is one of the dialog's child windows, at any depth.
    bool IsOwnChild(HWND window) const;

    RECT layoutRect_{};
    HINSTANCE textModule_ = nullptr;
    COLORREF backgroundColor_ = 0;
    HBRUSH backgroundBrush_ = nullptr;
    UINT templateId_ = 0;
    bool framed_ = false;
    bool keysRegistered_ = false;
    int commandLineConnection_ = 0;
    CWnd* parent_ = nullptr;
    // The window disabled beneath the dialog while its modal loop runs.
    HWND owner_ = nullptr;
    SkinBitmapPtr background_;
};
