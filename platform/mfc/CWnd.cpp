/*
 * Binds window handles to CWnd objects and routes window messages through them. A process-wide
 * map, guarded by a mutex, finds the object for a handle; AfxWndProc looks it up, records the
 * current message and calls WindowProc, which tries OnWndMsg and then DefWindowProc. Notifications
 * from children are offered to the child's own object first. The binding ends at WM_NCDESTROY,
 * after which PostNcDestroy may delete the object.
 */
#include "platform/mfc/CWnd.h"

#include "platform/user/EditControl.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {

std::mutex mapLock;
// Callers hold mapLock while they use the map.
std::map<HWND, CWnd*>& Permanent() {
    static std::map<HWND, CWnd*> map;
    return map;
}

// The object whose window CreateEx is making on this thread.
thread_local CWnd* creating = nullptr;

} // namespace

// The derived parts are already gone, so messages sent from here reach CWnd's own virtual methods;
// its empty PostNcDestroy means the object is not deleted twice.
CWnd::~CWnd() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        DestroyWindow();
    Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    std::lock_guard<std::mutex> guard(mapLock);
    auto found = Permanent().find(window);
    return found != Permanent().end() ? found->second : nullptr;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    std::lock_guard<std::mutex> guard(mapLock);
    Permanent()[window] = this;
}

// Calling it again does nothing. The map entry is erased only while it still names this object.
void CWnd::Detach() {
    if (m_hWnd == nullptr)
        return;
    std::lock_guard<std::mutex> guard(mapLock);
    auto found = Permanent().find(m_hWnd);
    if (found != Permanent().end() && found->second == this)
        Permanent().erase(found);
    m_hWnd = nullptr;
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = FromHandlePermanent(window);
    // The first message of a window being made by CreateEx arrives before CreateWindowExW returns,
    // so the object is bound here. Clearing the pointer at once keeps child windows created during
    // that message from claiming the same object.
    if (object == nullptr && creating != nullptr) {
        object = creating;
        creating = nullptr;
        object->Attach(window);
        object->PreSubclassWindow();
    }
    if (object == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // Messages nest: a handler that sends its own window another message needs the outer one back
    // afterwards for Default.
    const MSG saved = object->current_;
    object->current_ = MSG{window, message, wParam, lParam, 0, {0, 0}};
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    // This is the last message of a window. The object is unbound before PostNcDestroy, and
    // current_ is not restored because the object may no longer exist.
    if (message == WM_NCDESTROY) {
        object->Detach();
        object->PostNcDestroy(); // may delete the object
        return result;
    }
    // A message that destroyed the window (a frame's WM_CLOSE) may have deleted the object.
    if (FromHandlePermanent(window) == object)
        object->current_ = saved;
    return result;
}

// Makes the window and binds it by one of two ways: a class using AfxWndProc binds at its first
// message, while a class with its own procedure, such as the system's edit control, is subclassed
// after creation. An object that already has a window is refused.
bool CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id) {
    if (m_hWnd != nullptr)
        return false;
    // Without a class name, as in MFC, a plain window of the framework's own class.
    if (className == nullptr)
        className = AfxRegisterWndClass(0);
    creating = this;
    HWND window = CreateWindowExW(
        exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // A class with its own procedure never claimed the pointer; left set, it would bind the next
    // unknown window on this thread to this object.
    creating = nullptr;
    if (window == nullptr) {
        // Creation can fail after the first message has already bound the handle.
        Detach();
        return false;
    }
    // A window of a class with its own procedure is taken over now.
    if (m_hWnd == nullptr)
        return SubclassWindow(window);
    return true;
}

// Refuses a null handle, an object that has a window and a window that has an object, so that the
// pairing stays one to one.
bool CWnd::SubclassWindow(HWND window) {
    if (m_hWnd != nullptr || window == nullptr || FromHandlePermanent(window) != nullptr)
        return false;
    // Bound before the procedure is swapped, so the first message through AfxWndProc finds its
    // object.
    Attach(window);
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // If AfxWndProc were kept as the previous procedure, DefWindowProc would call back into it
    // without end.
    if (old != &CWnd::AfxWndProc)
        superProc_ = old;
    return true;
}

// Gives the window back alive: its earlier procedure is restored while the handle is still known,
// then the object is unbound.
HWND CWnd::UnsubclassWindow() {
    HWND window = m_hWnd;
    if (window == nullptr)
        return nullptr;
    if (superProc_ != nullptr)
        SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    superProc_ = nullptr;
    Detach();
    return window;
}

bool CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return false;
    HWND window = m_hWnd;
    const bool destroyed = ::DestroyWindow(window);
    // PostNcDestroy may have deleted this object during the call, so the map is asked by handle
    // before any member is touched.
    if (FromHandlePermanent(window) == this)
        Detach();
    return destroyed;
}

CWnd* CWnd::GetParent() const {
    return FromHandlePermanent(::GetParent(m_hWnd));
}

// Bits are removed before others are added, so a bit in both masks ends up set: style 5 with
// remove 1 and add 2 becomes 6. False means that the style already matched, and then flags are
// ignored too.
bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return false;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (flags != 0)
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CWnd::GetWindowText(CString& text) const {
    const int length = static_cast<int>(SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
    // Room for the terminator is added and cut off again: a text of 5 characters gets a buffer of
    // 6 and is resized to the 5 copied.
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
}

CWnd* CWnd::SetFocus() {
    return FromHandlePermanent(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandlePermanent(::GetFocus());
}

bool CWnd::PreTranslateMessage(MSG*) {
    return false;
}

// Windows without an object are passed over, but the walk goes on to their parents. With a null
// stop it runs up to the top of the parent chain.
bool CWnd::WalkPreTranslateTree(HWND stop, MSG* message) {
    for (HWND window = message->hwnd; window != nullptr && window != stop;
         window = ::GetParent(window)) {
        CWnd* object = FromHandlePermanent(window);
        if (object != nullptr && object->PreTranslateMessage(message))
            return true;
    }
    return false;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_COMMAND: {
        // A zero lParam means that the command came from a menu or an accelerator, so there is no
        // child to ask.
        CWnd* child = lParam != 0 ? FromHandlePermanent(reinterpret_cast<HWND>(lParam)) : nullptr;
        if (child != nullptr && child->OnChildNotify(message, wParam, lParam, result))
            return true;
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return true;
        }
        return false;
    }
    case WM_CTLCOLOREDIT: {
        // Reflected to the control, which may answer its own brush.
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        return child != nullptr && child->OnChildNotify(message, wParam, lParam, result);
    }
    // ReflectChildNotify does not handle this message, so a child must override OnChildNotify to
    // draw itself.
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        CWnd* child = item != nullptr ? FromHandlePermanent(item->hwndItem) : nullptr;
        if (child != nullptr && child->OnChildNotify(message, wParam, lParam, result)) {
            *result = TRUE;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Re-sends a parent's notification to this child under a shifted number, so that it cannot be
// mistaken for one from the child's own children. A zero answer means unhandled and leaves the
// message to the parent.
bool CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_CTLCOLOREDIT) {
        // WindowProc is called directly, so current_ is not changed by a reflected message.
        const LRESULT brush = WindowProc(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, lParam);
        if (brush == 0)
            return false;
        if (result != nullptr)
            *result = brush;
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    const LRESULT answer = WindowProc(WM_REFLECT_BASE + WM_COMMAND, wParam, lParam);
    if (answer == 0)
        return false;
    if (result != nullptr)
        *result = 0;
    return true;
}

bool CWnd::OnCommand(WPARAM, LPARAM) {
    return false;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_COMMAND, 0x0111, is reflected as 0xBD11, inside the range 0xBC00 to 0xBFFF. The zero
    // tells ReflectChildNotify that nobody took it, and the window's old procedure never sees
    // these numbers.
    if (message >= WM_REFLECT_BASE && message < WM_REFLECT_BASE + 0x400)
        return 0; // a reflected notification nobody handled
    if (superProc_ != nullptr)
        return CallWindowProcW(superProc_, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Uses the recorded parameters, not values that a handler may have changed in its own copies.
LRESULT CWnd::Default() {
    return DefWindowProc(current_.message, current_.wParam, current_.lParam);
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex lock;
    static std::set<std::wstring> names;
    // The name spells out all four arguments, so equal arguments share one class: style 0 with
    // null handles gives "Afx:0:0:0:0".
    std::wstring name = L"Afx:" + std::to_wstring(classStyle);
    for (const void* handle :
         {static_cast<const void*>(cursor), static_cast<const void*>(background),
          static_cast<const void*>(icon)})
        name += L":" + std::to_wstring(reinterpret_cast<UINT_PTR>(handle));
    std::lock_guard<std::mutex> guard(lock);
    // Set elements do not move when others are added, and none is erased, so the returned pointer
    // stays valid.
    auto [it, added] = names.insert(name);
    if (added) {
        WNDCLASSW windowClass{};
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = it->c_str();
        RegisterClassW(&windowClass);
    }
    return it->c_str();
}
