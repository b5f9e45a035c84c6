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

    std::mutex mutex_;
    std::map<std::wstring, std::shared_ptr<WindowClass>> classes_; // by upper-case name
    std::unordered_map<UINT_PTR, std::shared_ptr<Window>> windows_;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues_;
    UINT_PTR next_ = 0;
    ATOM atom_ = 0xC000;
};

// Calls the backend, when one is installed, for a top-level window.
void ReportShown(HWND window, bool visible);
void ReportDestroyed(HWND window);

} // namespace platform::user
