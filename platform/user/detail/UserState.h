#pragma once
// The window layer's state: classes, windows and the threads' message queues, all under
// one lock. Window procedures and the display backend are always called with the lock
// released.

#include "platform/user/User.h"
#include "platform/user/detail/ThreadQueue.h"
#include "platform/user/detail/Window.h"
#include "platform/user/detail/WindowClass.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::user {

class UserState {
public:
    static UserState& Instance();

    std::mutex& Mutex() { return mutex_; }

    // The operations below expect Mutex() to be held.
    std::shared_ptr<WindowClass> FindClass(LPCWSTR name) const;
    bool AddClass(std::shared_ptr<WindowClass> windowClass);

    HWND InsertWindow(std::shared_ptr<Window> window);
    // A live window (not yet removed), or null with ERROR_INVALID_WINDOW_HANDLE.
    std::shared_ptr<Window> FindWindowRecord(HWND window) const;
    void RemoveWindow(HWND window);
    std::vector<HWND> ChildrenOf(HWND window) const;
    // The live top-level window with the lowest handle whose class (when given) and title
    // match, case-sensitively as on the device; null when none does.
    HWND FindTopLevel(const wchar_t* className, const wchar_t* title) const;
    // The visible top-level windows, the newest first.
    std::vector<HWND> VisibleTopLevels() const;
    // Every top-level window, the topmost first: the visible ones newest first, then the
    // hidden ones newest first.
    std::vector<HWND> TopLevels() const;
    HWND foreground = nullptr;
    // The live window of the thread with the lowest handle that has an update area and is
    // shown, or null. A hidden child window, or one inside a hidden child window, is not on
    // the screen and paints nothing: its update area waits until it shows.
    std::shared_ptr<Window> FirstToPaint(DWORD threadId, HWND filter) const;
    // Whether the window and every parent of it up to its top-level window are visible. A
    // top-level window paints while hidden: the screen is composed by the program (the
    // first frame, the tests' screens), not by the display.
    bool IsShown(const Window& window) const;
    // The window's top-left corner on the screen (its parents' positions added up).
    POINT ScreenOrigin(const Window& window) const;
    RECT ScreenRect(const Window& window) const;
    // The part of the screen the window can show on: its rectangle cut to each parent's.
    RECT ShownArea(const Window& window) const;

    // One window of the paint order and how deep it lies (0 for a top-level window).
    struct Layer {
        HWND handle;
        int depth;
        HWND top;       // its top-level window
        bool hiddenTop; // that top-level window is hidden: its windows cover no others
    };
    // The windows on the screen from the bottom up: the top-level windows (the hidden ones
    // first, then the visible ones, each oldest first), each followed by its shown children
    // in order of creation, each of those followed by its own. A window lies over every
    // window before it, except that the windows of a hidden top-level window lie over no
    // window of another top-level one. Windows being destroyed and the windows inside them
    // are left out.
    std::vector<Layer> PaintOrder() const;
    // The window's visible region in screen coordinates, as rectangles apart from each
    // other: its shown area less every window above it, and less its shown children when it
    // has WS_CLIPCHILDREN. Empty for a window that is not in the paint order.
    std::vector<RECT> VisibleRegion(HWND window) const;
    // The windows below the window in the paint order (its parents too) that meet the
    // screen area, each with the overlap in its own client coordinates.
    std::vector<std::pair<HWND, RECT>> WindowsBelow(HWND window, const RECT& area) const;
    // The window's shown descendants that meet the screen area, each with the overlap in
    // its own client coordinates; the window itself too when withSelf is set.
    std::vector<std::pair<HWND, RECT>> WindowsInside(HWND window, const RECT& area,
                                                     bool withSelf) const;
    // Marks the area (client coordinates) for painting and wakes the window's thread.
    void Invalidate(Window& window, const RECT& area, bool erase);
    HWND capture = nullptr;
    HWND focus = nullptr;

    // The calling thread's queue, made on first use; it ends with the thread.
    std::shared_ptr<ThreadQueue> CurrentQueue();
    std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) const;
    // Every thread's queue that has not ended.
    std::vector<std::shared_ptr<ThreadQueue>> LiveQueues() const;

    ATOM NextAtom() { return atom_++; }

private:
    UserState() = default;
    friend struct QueueOwner;
    // Ends a thread's queue: waiting senders get 0, its windows and timers go. Answers
    // the top-level windows removed, for the display backend.
    std::vector<HWND> EndQueue(const std::shared_ptr<ThreadQueue>& queue);
    // Adds the part of the screen area that the window shows, in the window's own
    // coordinates, when there is one.
    void AddShownPart(HWND window, const RECT& area,
                      std::vector<std::pair<HWND, RECT>>& parts) const;

    std::mutex mutex_;
    std::map<std::wstring, std::shared_ptr<WindowClass>> classes_; // by upper-case name
    std::unordered_map<UINT_PTR, std::shared_ptr<Window>> windows_;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues_;
    UINT_PTR next_ = 0;
    ATOM atom_ = 0xC000;
};

// A DC of the window (GetDC's), its drawing cut to the client area given (the update area of
// a paint) when there is one.
HDC WindowDC(HWND window, const RECT* within);

// Calls the backend, when one is installed, for a top-level window.
void ReportShown(HWND window, bool visible);
void ReportDestroyed(HWND window);

} // namespace platform::user
