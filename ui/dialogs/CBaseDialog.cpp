/*
 * Carries a skinned dialog from construction to its end. DoModal disables the window beneath and
 * runs the loop; within it OnInitDialog calls CreateControls, which copies the frame's key table
 * and then sets place, background and colour. Showing the window registers the keys, hiding it
 * gives them up, and a WM_HOTKEY id is matched through the key table to a virtual handler. Skin,
 * started flag and dialog list are shared by the dialogs of the process, so SetStarted has to come
 * before the construction of a dialog that needs the frame or the document.
 */
#include "ui/dialogs/CBaseDialog.h"

#include "framework/config/CProfileManager.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWinApp.h"
#include "platform/resources/Resources.h"
#include "platform/user/CommonControls.h"
#include "platform/user/MessageBox.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBaseDialog, CDialog)

namespace {

// In order of construction, so walking it backwards meets the newest dialog first. The list does
// not own its entries; constructor and destructor keep it in step.
std::vector<CBaseDialog*> liveDialogs;
CSkinStyle* skinStyle = nullptr;
bool started = false;

constexpr int kNavigationKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN};

// Relies on the arrow codes being consecutive: VK_LEFT 0x25, VK_UP 0x26, VK_RIGHT 0x27, VK_DOWN
// 0x28. It has to accept the same keys as kNavigationKeys, since RegisterHotKeys gives up a fixed
// id for the keys accepted here.
bool IsNavigationKey(int code) {
    return code == VK_RETURN || (code >= VK_LEFT && code <= VK_DOWN);
}

// Hot key ids of an application end at 0xBFFF, so counting down from there keeps these ids apart
// from the table's, which are the small key codes themselves. VK_UP (0x26) gives 0xBFD9, VK_RETURN
// (0x0D) gives 0xBFF2.
int FixedId(int code) {
    return 0xBFFF - code;
}

using KeyHandler = void (CBaseDialog::*)();
// Ties a name of the frame's key table to a handler. The handlers are virtual, so a call through
// the member pointer reaches a subclass's override.
struct KeyOperation {
    const wchar_t* name;
    KeyHandler handler;
};
// In the order of comparison; "Mute" has no handler.
constexpr KeyOperation kKeyOperations[] = {
    {L"Return", &CBaseDialog::OnHotKeyReturn},
    {L"Up", &CBaseDialog::OnHotKeyUp},
    {L"Right", &CBaseDialog::OnHotKeyRight},
    {L"Down", &CBaseDialog::OnHotKeyDown},
    {L"Left", &CBaseDialog::OnHotKeyLeft},
    {L"Back", &CBaseDialog::OnHotKeyBack},
    {L"ZoomIn", &CBaseDialog::OnHotKeyZoomIn},
    {L"ZoomOut", &CBaseDialog::OnHotKeyZoomOut},
    {L"Settings", &CBaseDialog::OnHotKeySettings},
    {L"Destination", &CBaseDialog::OnHotKeyDestination},
    {L"Louder", &CBaseDialog::OnHotKeyLouder},
    {L"Quieter", &CBaseDialog::OnHotKeyQuieter},
    {L"Info", &CBaseDialog::OnHotKeyInfo},
};

// Compares addresses without dereferencing them, so it may be asked about a dialog that has been
// destroyed meanwhile.
bool IsLive(CBaseDialog* dialog) {
    return std::find(liveDialogs.begin(), liveDialogs.end(), dialog) != liveDialogs.end();
}

// Stops at the first window without WS_CHILD. Going on would be wrong, because GetParent returns
// the owner for a popup. A null window gives null.
HWND TopLevelOf(HWND window) {
    while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0)
        window = GetParent(window);
    return window;
}

} // namespace

CBaseDialog::CBaseDialog(CWnd* parent, UINT templateId, HINSTANCE textModule)
    : CDialog(templateId, parent), textModule_(textModule), templateId_(templateId),
      parent_(parent) {
    // A module passed in wins. Otherwise the shell is asked, but not before the program is
    // started; the module then stays null and LoadText answers with empty texts.
    if (textModule_ == nullptr && started) {
        if (IShellServices* shell = IShellServices::Get())
            textModule_ = shell->GetLanguageModule();
    }
    Initialise();
}

CBaseDialog::CBaseDialog() {
    Initialise();
}

// Shared by both constructors. Core and command-line connection are fetched just here, so a dialog
// constructed before SetStarted stays without them even if it is opened later.
void CBaseDialog::Initialise() {
    backgroundBrush_ = CreateSolidBrush(backgroundColor_);
    if (CStrVanDoc* document = GetDocument())
        core_ = document->GetNavLibCore();
    // The callback holds a bare pointer to this dialog, so the connection has to be cut before the
    // dialog is gone; the destructor sees to that if neither OnOK nor OnCancel did.
    if (CMainFrame* frame = GetMainFrame(); frame != nullptr && started)
        commandLineConnection_ = frame->ConnectCommandLine([this](int) { Close(); });
    liveDialogs.push_back(this);
}

// Leaves the list first, so that IsLive answers false from here on, then cuts the command line and
// hands back keys that are still registered.
CBaseDialog::~CBaseDialog() {
    if (auto it = std::find(liveDialogs.begin(), liveDialogs.end(), this); it != liveDialogs.end())
        liveDialogs.erase(it);
    DisconnectCommandLine();
    if (m_hWnd != nullptr && keysRegistered_)
        UnregisterHotKeys();
    DeleteObject(backgroundBrush_);
}

// Null without an application object, without a main window, or when the main window is of another
// class. Callers have to test the result.
CMainFrame* CBaseDialog::GetMainFrame() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

CStrVanDoc* CBaseDialog::GetDocument() const {
    CMainFrame* frame = started ? GetMainFrame() : nullptr;
    return frame != nullptr ? frame->GetDocument() : nullptr;
}

// May be called repeatedly: 0 means not connected, and the number is cleared after the first call.
// OnOK, OnCancel and the destructor rely on this.
void CBaseDialog::DisconnectCommandLine() {
    if (commandLineConnection_ == 0)
        return;
    if (CMainFrame* frame = GetMainFrame())
        frame->DisconnectCommandLine(commandLineConnection_);
    commandLineConnection_ = 0;
}

INT_PTR CBaseDialog::DoModal() {
    // The frame outlives every modal loop: a close of the program asked for while one runs
    // closes the open dialogs and is carried out once the outermost loop has returned. A
    // dialog asked for while that close is pending does not open.
    CMainFrame* frame = GetMainFrame();
    if (frame != nullptr && frame->IsClosePending())
        return IDCANCEL;
    // The window beneath takes no input while the dialog is up: the top-level window of the
    // parent, or without one the window active when the dialog opens (a popup beneath).
    owner_ = TopLevelOf(parent_ != nullptr ? parent_->m_hWnd : ::GetActiveWindow());
    if (owner_ == nullptr && frame != nullptr)
        owner_ = frame->m_hWnd;
    // Notes whether this call did the disabling. If an outer dialog has already disabled the
    // window, it must stay disabled when this inner one returns.
    const bool disabledOwner = owner_ != nullptr && ::IsWindowEnabled(owner_);
    if (disabledOwner)
        ::EnableWindow(owner_, FALSE);
    if (frame != nullptr)
        frame->BeginModalWait();
    const INT_PTR result = CDialog::DoModal();
    // The owner may have been destroyed while the loop ran, hence the IsWindow test.
    if (disabledOwner && IsWindow(owner_))
        ::EnableWindow(owner_, TRUE);
    owner_ = nullptr;
    // Pairs with BeginModalWait above. The early return for a pending close lies before both, so
    // the frame's count of waits stays balanced.
    if (frame != nullptr)
        frame->EndModalWait();
    return result;
}

void CBaseDialog::OnModalLoopEnded() {
    // Hidden before it goes: the keys are handed back, and the window below is active again.
    ShowWindow(SW_HIDE);
    // Activation is passed on just when this dialog holds it; a different window that is already
    // active is left alone. Without a noted owner the main frame is taken.
    if (GetActiveWindow() == m_hWnd) {
        HWND below = owner_;
        if (below == nullptr) {
            if (CMainFrame* frame = GetMainFrame())
                below = frame->m_hWnd;
        }
        if (below != nullptr && IsWindow(below))
            SetActiveWindow(below);
    }
}

BOOL CBaseDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateControls();
    Invalidate(true);
    // Arrives once the modal loop runs; no dialog handles it.
    if (!IsModalEnded())
        PostMessage(WM_SYSKEYDOWN, 0, 0);
    // FALSE tells Windows not to set the focus to the first control, so a focus set in
    // CreateControls stays.
    return FALSE;
}

// The connection is cut before the dialog ends, so a command-line event can no longer call Close
// on a dialog that is already finishing.
void CBaseDialog::OnOK() {
    DisconnectCommandLine();
    CDialog::OnOK();
}

void CBaseDialog::OnCancel() {
    DisconnectCommandLine();
    CDialog::OnCancel();
}

// Goes through the virtual OnCancel, so a subclass's own cancel handling also runs when the frame,
// the command line or UpdateAllDialogs closes the dialog.
void CBaseDialog::Close() {
    OnCancel();
}

// The key table has to be filled before the window is shown, because WM_SHOWWINDOW registers from
// it. Before the program is started it stays empty, and then no keys are registered at all.
void CBaseDialog::CreateControls() {
    if (started) {
        if (CMainFrame* frame = GetMainFrame())
            hotKeys_ = frame->GetHardwareKeys();
    }
    ApplyLayout();
    ApplyColors();
}

std::wstring CBaseDialog::LayoutPath() const {
    return GetLayoutFolder() + layoutFile_;
}

// The buffer size includes the terminator: with the default of 256, a resource of 300 characters
// comes back as its first 255. LoadStringW returns the length without terminator and 0 for an
// unknown id, which gives an empty text.
std::wstring CBaseDialog::LoadText(UINT id, int bufferSize) const {
    if (textModule_ == nullptr)
        return {};
    std::wstring text(static_cast<std::size_t>(bufferSize), L'\0');
    const int length = LoadStringW(textModule_, id, text.data(), bufferSize);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void CBaseDialog::ApplyColors() {
    if (skinStyle != nullptr)
        SetBackgroundColor(skinStyle->windowPopup.surface);
}

// Runs at creation and again on hint 2 of UpdateAllDialogs, so it works from the file's values
// each time and never scales an already scaled rectangle.
void CBaseDialog::ApplyLayout() {
    CLayoutResolution& resolution = CLayoutResolution::Instance();
    if (!fullScreen_) {
        SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) & ~0x100);
        const std::wstring path = LayoutPath();
        auto profiles = CProfileManager::GetInstance();
        profiles->OpenFile(path, true);
        const int x = profiles->ReadInt(path, L"size", L"x", 0);
        const int y = profiles->ReadInt(path, L"size", L"y", 0);
        const int cx = profiles->ReadInt(path, L"size", L"cx", 240);
        const int cy = profiles->ReadInt(path, L"size", L"cy", 320);
        // The file holds position and size, the rectangle holds edges: x 10, y 20, cx 200, cy 100
        // become 10, 20, 210, 120. Missing entries give 0, 0, 240, 320.
        layoutRect_ = RECT{x, y, x + cx, y + cy};
        ApplyBackground();
        profiles->CloseFile(path);
        // Scales in place, so MoveWindow and later callers of GetLayoutRect see screen coordinates
        // and not those of the file.
        resolution.ScaleRect(layoutRect_);
        MoveWindow(layoutRect_.left, layoutRect_.top, layoutRect_.right - layoutRect_.left,
                   layoutRect_.bottom - layoutRect_.top, true);
        framed_ = true;
    } else {
        // Full screen takes the whole screen without scaling, and EraseBackground draws no border
        // for it.
        framed_ = false;
        layoutRect_ = RECT{0, 0, resolution.GetScreenWidth(), resolution.GetScreenHeight()};
        MoveWindow(0, 0, resolution.GetScreenWidth(), resolution.GetScreenHeight(), true);
        ApplyBackground();
    }
}

// A bitmap named in the layout file goes before the skin's general background, which is chosen by
// orientation. Without a skin the bitmap is null, and EraseBackground fills with the brush.
void CBaseDialog::ApplyBackground() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    const std::wstring name = profiles->ReadString(path, L"size", L"Bitmap", L"");
    profiles->CloseFile(path);
    SkinBitmapPtr bitmap;
    if (skinStyle != nullptr) {
        if (!name.empty())
            bitmap = skinStyle->GetBitmap(name);
        else if (CLayoutResolution::Instance().IsLandscape())
            bitmap = skinStyle->GetOtherLandscapeBackground();
        else
            bitmap = skinStyle->GetOtherBackground();
    }
    SetBackgroundBitmap(bitmap);
}

// Brush and colour have to change together, since EraseBackground paints with the brush. An
// unchanged colour keeps the brush and causes no repaint; the answer is true either way.
bool CBaseDialog::SetBackgroundColor(COLORREF colour) {
    if (colour != backgroundColor_) {
        backgroundColor_ = colour;
        DeleteObject(backgroundBrush_);
        backgroundBrush_ = CreateSolidBrush(colour);
        if (m_hWnd != nullptr)
            Invalidate(true);
    }
    return true;
}

void CBaseDialog::SetBackgroundBitmap(const SkinBitmapPtr& bitmap) {
    if (bitmap != background_)
        background_ = bitmap;
    // Repaints even for the same bitmap, because ApplyLayout may have changed the size it is
    // stretched to.
    if (m_hWnd != nullptr)
        Invalidate(true);
}

// Composes the picture in a memory bitmap and copies it over in one step, so the fill is not seen
// before the border or the stretched bitmap is on it.
void CBaseDialog::EraseBackground(HDC target) {
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    if (background_ == nullptr || background_->bitmap == nullptr) {
        FillRect(memory, &client, backgroundBrush_);
        if (framed_ && skinStyle != nullptr) {
            HBRUSH border = CreateSolidBrush(skinStyle->windowPopup.border);
            // The border lies two pixels inside the client area: at 240 by 320 it runs from 2, 2
            // to 238, 318.
            const RECT frame{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
            CDC dc(memory);
            dc.FrameRect(frame, border);
            // The wrapper has to let go of the memory DC, which is still needed for the BitBlt and
            // is deleted by hand at the end.
            dc.Detach();
            DeleteObject(border);
        }
    } else {
        HBRUSH fill = CreateSolidBrush(GetBkColor(target));
        FillRect(memory, &client, fill);
        DeleteObject(fill);
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ oldSource = SelectObject(source, background_->bitmap);
        StretchBlt(memory, 0, 0, width, height, source, 0, 0, background_->width,
                   background_->height, SRCCOPY);
        SelectObject(source, oldSource);
        DeleteDC(source);
    }
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The name is the key by which other buttons refer to this one as neighbour. Just the pointer is
// stored, so the button has to live as long as the dialog may look it up.
void CBaseDialog::RegisterButton(CLinkedButton* button) {
    if (button == nullptr)
        return;
    const std::wstring& name = button->GetName();
    if (buttons_.count(name) != 0) {
        const std::wstring text = L"Duplicate Button \"" + name + L"\"";
        MessageBoxW(m_hWnd, text.c_str(), L"Error", MB_ICONHAND);
        return;
    }
    buttons_[name] = button;
}

// Callers start with depth 0. Unusable buttons are stepped over in the same direction: if A's
// right neighbour B is hidden and B's is C, the answer is C. The depth limit ends the search when
// hidden buttons point at each other in a ring; an unregistered name ends it too.
CLinkedButton* CBaseDialog::FindNeighbourButton(CLinkedButton* button, int direction, int depth) {
    if (button == nullptr || depth > 10)
        return nullptr;
    auto found = buttons_.find(button->GetNeighbour(direction));
    if (found == buttons_.end() || found->second == nullptr)
        return nullptr;
    CLinkedButton* next = found->second;
    if (next->m_hWnd != nullptr && next->IsWindowVisible() && next->IsWindowEnabled())
        return next;
    return FindNeighbourButton(next, direction, depth + 1);
}

CLinkedButton* CBaseDialog::GetFocusedButton() {
    // Only a button of this dialog: a key never clicks a button of the window beneath.
    HWND focus = ::GetFocus();
    if (focus == nullptr || focus == m_hWnd || !IsOwnChild(focus))
        return nullptr;
    // FromHandlePermanent gives null for a window that has no C++ object attached, so a plain
    // system control is never taken for a button.
    auto* button = dynamic_cast<CLinkedButton*>(CWnd::FromHandlePermanent(focus));
    if (button == nullptr || !button->IsWindowVisible() || !button->IsWindowEnabled())
        return nullptr;
    return button;
}

bool CBaseDialog::IsOwnChild(HWND window) const {
    // Climbs through WS_CHILD windows only. A popup opened over this dialog may have it as owner,
    // but is not counted as its child.
    for (; window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;) {
        window = ::GetParent(window);
        if (window == m_hWnd)
            return true;
    }
    return false;
}

bool CBaseDialog::MoveEditCaret(bool left) {
    HWND focus = ::GetFocus();
    if (focus == nullptr || focus == m_hWnd)
        return false;
    auto* edit = dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(focus));
    if (edit == nullptr || !edit->IsWindowVisible() || !edit->IsWindowEnabled())
        return false;
    // The low word is the start of the selection, and the caret moves from there. With characters
    // 2 to 5 selected, right sets the caret to 3 and left to 1, and the selection is gone.
    const int start = LOWORD(edit->SendMessage(EM_GETSEL, 0, 0));
    const int length = static_cast<int>(edit->SendMessage(WM_GETTEXTLENGTH, 0, 0));
    const int moved = left ? start - 1 : start + 1;
    if (left ? start > 0 : start < length) {
        edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(moved), moved);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    // True even at either end of the text, so that the left and right keys do not carry the focus
    // out of the edit.
    return true;
}

// With an edit or nothing focused, GetFocusedButton is null, the search returns null as well and
// the key has no effect.
void CBaseDialog::OnHotKeyUp() {
    if (CLinkedButton* next = FindNeighbourButton(GetFocusedButton(), CLinkedButton::kAbove, 0))
        next->SetFocus();
}

void CBaseDialog::OnHotKeyDown() {
    if (CLinkedButton* next = FindNeighbourButton(GetFocusedButton(), CLinkedButton::kBelow, 0))
        next->SetFocus();
}

void CBaseDialog::OnHotKeyRight() {
    if (MoveEditCaret(false))
        return;
    if (CLinkedButton* next = FindNeighbourButton(GetFocusedButton(), CLinkedButton::kRight, 0))
        next->SetFocus();
}

void CBaseDialog::OnHotKeyLeft() {
    if (MoveEditCaret(true))
        return;
    if (CLinkedButton* next = FindNeighbourButton(GetFocusedButton(), CLinkedButton::kLeft, 0))
        next->SetFocus();
}

void CBaseDialog::OnHotKeyReturn() {
    // The click is posted, not sent, so the hot key handler returns before the button's action
    // starts, which may open a dialog or end this one.
    if (CLinkedButton* button = GetFocusedButton())
        button->PostMessage(BM_CLICK, 0, 0);
}

void CBaseDialog::OnHotKeyBack() {
    OnCancel();
}

// The dialog does not handle volume itself: the key is passed to the frame's active view if that
// implements IShellView, and is otherwise dropped.
void CBaseDialog::OnHotKeyLouder() {
    CMainFrame* frame = started ? GetMainFrame() : nullptr;
    if (auto* view = frame != nullptr ? dynamic_cast<IShellView*>(frame->GetActiveView()) : nullptr)
        view->OnHotKeyLouder();
}

void CBaseDialog::OnHotKeyQuieter() {
    CMainFrame* frame = started ? GetMainFrame() : nullptr;
    if (auto* view = frame != nullptr ? dynamic_cast<IShellView*>(frame->GetActiveView()) : nullptr)
        view->OnHotKeyQuieter();
}

void CBaseDialog::RegisterHotKeys() {
    if (hotKeys_.empty())
        return;
    // Arrows and return are taken even if the table does not name them. Their fixed ids match no
    // table code in OnHotKey, so such a press is swallowed.
    for (int key : kNavigationKeys)
        RegisterHotKey(m_hWnd, FixedId(key), 0, static_cast<UINT>(key));
    HWND parent = parent_ != nullptr ? parent_->m_hWnd : nullptr;
    for (const auto& [name, code] : hotKeys_) {
        // The fixed registration has to go first, as a key combination cannot be registered twice.
        // If the table gives 38 for "Up", id 49113 is released and the key is registered again
        // under id 38, which OnHotKey can match. The parent's claim is released for the same
        // reason.
        if (IsNavigationKey(code)) {
            UnregisterHotKey(m_hWnd, FixedId(code));
            if (parent != nullptr)
                UnregisterHotKey(parent, code);
            RegisterHotKey(m_hWnd, code, 0, static_cast<UINT>(code));
        } else {
            // MOD_KEYUP makes the release of the key raise WM_HOTKEY as well; OnHotKey discards
            // that second message.
            RegisterHotKey(m_hWnd, code, MOD_KEYUP, static_cast<UINT>(code));
        }
    }
    keysRegistered_ = true;
}

// Releases both sets of ids, the fixed ones and the table's. The table must therefore not change
// between registering and unregistering, or keys would stay taken.
void CBaseDialog::UnregisterHotKeys() {
    for (int key : kNavigationKeys)
        UnregisterHotKey(m_hWnd, FixedId(key));
    for (const auto& entry : hotKeys_)
        UnregisterHotKey(m_hWnd, entry.second);
    keysRegistered_ = false;
}

LRESULT CBaseDialog::OnHotKey(WPARAM id, LPARAM modifiers) {
    if ((LOWORD(modifiers) & MOD_KEYUP) != 0)
        return 0;
    for (const KeyOperation& operation : kKeyOperations) {
        auto code = hotKeys_.find(operation.name);
        // Names absent from the table are passed over. If two names share a code, the one listed
        // earlier in kKeyOperations wins, and just one handler runs per press.
        if (code != hotKeys_.end() && static_cast<WPARAM>(code->second) == id) {
            (this->*operation.handler)();
            break;
        }
    }
    return 0;
}

// True means the message is dealt with and the result is set; what is not handled here goes on to
// CDialog.
bool CBaseDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_HOTKEY:
        *result = OnHotKey(wParam, lParam);
        return true;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        *result = TRUE;
        return true;
    case WM_SHOWWINDOW:
        if (wParam != 0) {
            // The dialog is the active window while it is shown, so the frame's keys are
            // released before the dialog takes them.
            SetActiveWindow(m_hWnd);
            RegisterHotKeys();
            SetWindowLongW(m_hWnd, GWL_EXSTYLE, 0);
        } else {
            // Also reached through OnModalLoopEnded, which hides the window, so the keys are
            // released before the window below is activated.
            UnregisterHotKeys();
        }
        *result = 0;
        return true;
    case WM_ACTIVATE:
        // Active again after a dialog over it ended: the keys that one took come back.
        if (LOWORD(wParam) != WA_INACTIVE && keysRegistered_ && IsWindowVisible())
            RegisterHotKeys();
        *result = 0;
        return true;
    case WM_CTLCOLORSTATIC:
        // Static texts are drawn on the dialog's own background.
        *result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    case WM_WINDOWPOSCHANGED:
        // The normal processing comes first, as it may still send size and move messages; the
        // scroll bar styles are taken off afterwards.
        if (!CDialog::OnWndMsg(message, wParam, lParam, result))
            *result = Default();
        SetWindowLongW(m_hWnd, GWL_STYLE,
                       GetWindowLongW(m_hWnd, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL));
        return true;
    case kRequestClose:
        Close();
        *result = 0;
        return true;
    default:
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

// Stores the pointer without taking ownership or repainting. Open dialogs take on new colours with
// UpdateAllDialogs(1) and new layouts and backgrounds with UpdateAllDialogs(2).
void CBaseDialog::SetSkinStyle(CSkinStyle* style) {
    skinStyle = style;
}

CSkinStyle* CBaseDialog::GetSkinStyle() {
    return skinStyle;
}

void CBaseDialog::SetStarted(bool value) {
    started = value;
}

bool CBaseDialog::IsStarted() {
    return started;
}

// A reference to the list itself, not a copy. Constructing or destroying a dialog changes it and
// invalidates iterators, so a caller that may do so should copy it first.
const std::vector<CBaseDialog*>& CBaseDialog::LiveDialogs() {
    return liveDialogs;
}

void CBaseDialog::UpdateAllDialogs(int hint) {
    // Works on a copy, since closing a dialog can destroy it or others and so change the list.
    // Entries are checked with IsLive before they are touched; dialogs constructed during the pass
    // are not visited.
    const std::vector<CBaseDialog*> dialogs = liveDialogs;
    switch (hint) {
    case 1:
    case 2:
        for (CBaseDialog* dialog : dialogs) {
            if (!IsLive(dialog) || dialog->m_hWnd == nullptr)
                continue;
            if (hint == 1)
                dialog->ApplyColors();
            else
                dialog->ApplyLayout();
            dialog->Invalidate(true);
            dialog->UpdateWindow();
        }
        break;
    case 8:
        // Backwards, so nested dialogs end from the inside out: with A, B, C opened in turn, C is
        // asked first. SendMessage waits until the dialog has handled the request.
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if (IsLive(*it) && (*it)->m_hWnd != nullptr)
                (*it)->SendMessage(kRequestClose, 0, 0);
        }
        break;
    default:
        break;
    }
}

// Like hint 8, but calls Close directly instead of sending a message to the window.
void CBaseDialog::CancelAllDialogs() {
    const std::vector<CBaseDialog*> dialogs = liveDialogs;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        // A dialog that is not shown has nothing to end.
        if (IsLive(*it) && (*it)->m_hWnd != nullptr)
            (*it)->Close();
    }
}
