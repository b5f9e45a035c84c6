// Hot keys and the active window.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex hotKeysLock;
std::vector<platform::HotKeyRegistration> hotKeys;
std::atomic<HWND> activeWindow{nullptr};

// Registrations of windows that are gone are dropped as they are met.
void DropDeadWindows() {
    std::erase_if(
        hotKeys, [](const platform::HotKeyRegistration& entry) { return !IsWindow(entry.window); });
}

UINT KeyModifiers(UINT modifiers) {
    return modifiers & ~static_cast<UINT>(MOD_KEYUP);
}

} // namespace

HWND SetActiveWindow(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    const HWND old = activeWindow.exchange(window);
    if (old == window)
        return old;
    if (old != nullptr && IsWindow(old))
        SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    const HWND window = activeWindow.load();
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(hotKeysLock);
    DropDeadWindows();
    std::erase_if(hotKeys, [&](const platform::HotKeyRegistration& entry) {
        return entry.window == window && entry.id == id;
    });
    hotKeys.push_back({window, id, modifiers, virtualKey});
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
    std::lock_guard<std::mutex> guard(hotKeysLock);
    DropDeadWindows();
    const auto removed = std::erase_if(hotKeys, [&](const platform::HotKeyRegistration& entry) {
        return entry.window == window && entry.id == id;
    });
    if (removed == 0) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}

std::vector<platform::HotKeyRegistration> platform::RegisteredHotKeys() {
    std::lock_guard<std::mutex> guard(hotKeysLock);
    DropDeadWindows();
    return hotKeys;
}

bool platform::PostKeyMessage(HWND target, bool down, UINT virtualKey) {
    HotKeyRegistration found{};
    bool isHotKey = false;
    {
        std::lock_guard<std::mutex> guard(hotKeysLock);
        DropDeadWindows();
        // Keys come without modifiers: a registration with modifiers other than MOD_KEYUP
        // is never met.
        for (auto entry = hotKeys.rbegin(); entry != hotKeys.rend(); ++entry) {
            if (entry->virtualKey == virtualKey && KeyModifiers(entry->modifiers) == 0) {
                found = *entry;
                isHotKey = true;
                break;
            }
        }
    }
    if (isHotKey) {
        if (!down && (found.modifiers & MOD_KEYUP) == 0)
            return false;
        const UINT modifiers = down ? KeyModifiers(found.modifiers) : found.modifiers;
        const LPARAM lParam = static_cast<LPARAM>((virtualKey << 16) | (modifiers & 0xFFFF));
        return PostMessageW(found.window, WM_HOTKEY, static_cast<WPARAM>(found.id), lParam);
    }
    if (target == nullptr)
        return false;
    return PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 0);
}
