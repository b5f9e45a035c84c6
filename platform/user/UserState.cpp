#include "platform/user/detail/UserState.h"

#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/DisplayBackend.h"

#include <algorithm>
#include <cwctype>

namespace platform::user {

namespace {

// Window handles lie apart from kernel and GDI handles, step by 4 and are never reused.
constexpr UINT_PTR kFirstWindow = 0x10000000;
constexpr UINT_PTR kWindowStep = 4;

std::wstring ClassKey(LPCWSTR name) {
    std::wstring key(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return key;
}

} // namespace

// Lives in each thread that used the window layer; its destructor runs when the thread
// ends.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;

    ~QueueOwner() {
        if (!queue)
            return;
        std::vector<HWND> removed;
        {
            std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
            removed = UserState::Instance().EndQueue(queue);
        }
        for (HWND window : removed)
            ReportDestroyed(window);
    }
};

UserState& UserState::Instance() {
    // Never destroyed: threads ending after the main thread still end their queues.
    static UserState* state = new UserState;
    return *state;
}

std::shared_ptr<WindowClass> UserState::FindClass(LPCWSTR name) const {
    if (name == nullptr)
        return nullptr;
    auto it = classes_.find(ClassKey(name));
    return it == classes_.end() ? nullptr : it->second;
}

bool UserState::AddClass(std::shared_ptr<WindowClass> windowClass) {
    return classes_.emplace(ClassKey(windowClass->name.c_str()), std::move(windowClass)).second;
}

HWND UserState::InsertWindow(std::shared_ptr<Window> window) {
    const UINT_PTR value = kFirstWindow + kWindowStep * next_++;
    window->handle = reinterpret_cast<HWND>(value);
    windows_.emplace(value, std::move(window));
    return reinterpret_cast<HWND>(value);
}

std::shared_ptr<Window> UserState::FindWindowRecord(HWND window) const {
    auto it = windows_.find(reinterpret_cast<UINT_PTR>(window));
    if (it == windows_.end()) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return it->second;
}

void UserState::RemoveWindow(HWND window) {
    windows_.erase(reinterpret_cast<UINT_PTR>(window));
    if (capture == window)
        capture = nullptr;
    if (focus == window)
        focus = nullptr;
}

std::vector<HWND> UserState::ChildrenOf(HWND window) const {
    std::vector<HWND> children;
    for (const auto& [value, record] : windows_)
        if (record->parent == window)
            children.push_back(record->handle);
    // In order of creation, as handles grow.
    std::sort(children.begin(), children.end());
    return children;
}

std::shared_ptr<Window> UserState::FirstToPaint(DWORD threadId, HWND filter) const {
    std::shared_ptr<Window> first;
    for (const auto& [value, record] : windows_) {
        if (!record->updatePending || record->destroying || record->threadId != threadId)
            continue;
        if (filter != nullptr && record->handle != filter)
            continue;
        if ((!first || record->handle < first->handle) && IsShown(*record))
            first = record;
    }
    return first;
}

bool UserState::IsShown(const Window& window) const {
    if (window.parent == nullptr)
        return true;
    if (!window.visible)
        return false;
    auto parent = FindWindowRecord(window.parent);
    return parent && IsShown(*parent);
}

POINT UserState::ScreenOrigin(const Window& window) const {
    POINT origin{window.rect.left, window.rect.top};
    for (HWND parent = window.parent; parent != nullptr;) {
        auto record = FindWindowRecord(parent);
        if (!record)
            break;
        origin.x += record->rect.left;
        origin.y += record->rect.top;
        parent = record->parent;
    }
    return origin;
}

std::shared_ptr<ThreadQueue> UserState::CurrentQueue() {
    thread_local QueueOwner owner;
    if (!owner.queue) {
        owner.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        queues_[owner.queue->threadId] = owner.queue;
    }
    return owner.queue;
}

std::shared_ptr<ThreadQueue> UserState::QueueOf(DWORD threadId) const {
    auto it = queues_.find(threadId);
    return it == queues_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadQueue>> UserState::LiveQueues() const {
    std::vector<std::shared_ptr<ThreadQueue>> live;
    for (const auto& [id, queue] : queues_)
        if (!queue->ended)
            live.push_back(queue);
    return live;
}

std::vector<HWND> UserState::EndQueue(const std::shared_ptr<ThreadQueue>& queue) {
    queue->ended = true;
    for (const auto& item : queue->sent) {
        item->done = true;
        if (item->sender)
            item->sender->wake.notify_all();
    }
    queue->sent.clear();
    queue->posted.clear();
    queue->timers.clear();

    std::vector<HWND> removed;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second->threadId == queue->threadId) {
            if (it->second->parent == nullptr)
                removed.push_back(it->second->handle);
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
    queues_.erase(queue->threadId);
    return removed;
}

void ReportShown(HWND window, bool visible) {
    if (auto backend = platform::GetDisplayBackend())
        backend->WindowShown(window, visible);
}

void ReportDestroyed(HWND window) {
    if (auto backend = platform::GetDisplayBackend())
        backend->WindowDestroyed(window);
}

std::vector<HWND> UserState::VisibleTopLevels() const {
    std::vector<HWND> tops;
    for (const auto& [value, record] : windows_)
        if (record->parent == nullptr && record->visible && !record->destroying)
            tops.push_back(record->handle);
    std::sort(tops.rbegin(), tops.rend());
    return tops;
}

std::vector<HWND> UserState::TopLevels() const {
    std::vector<HWND> tops = VisibleTopLevels();
    std::vector<HWND> hidden;
    for (const auto& [value, record] : windows_)
        if (record->parent == nullptr && !record->visible && !record->destroying)
            hidden.push_back(record->handle);
    std::sort(hidden.rbegin(), hidden.rend());
    tops.insert(tops.end(), hidden.begin(), hidden.end());
    return tops;
}

HWND UserState::FindTopLevel(const wchar_t* className, const wchar_t* title) const {
    UINT_PTR best = 0;
    for (const auto& [value, record] : windows_) {
        if (record->parent != nullptr || record->destroying)
            continue;
        if (title != nullptr && record->title != title)
            continue;
        if (className != nullptr && _wcsicmp(record->windowClass->name.c_str(), className) != 0)
            continue;
        if (best == 0 || value < best)
            best = value;
    }
    return reinterpret_cast<HWND>(best);
}

} // namespace platform::user
