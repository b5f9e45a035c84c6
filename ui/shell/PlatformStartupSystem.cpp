/*
 * Passes the start-up code's mutex, window and pause requests straight to Win32, keeping nothing
 * between calls; a handle from CreateMutex stays the caller's to give to Close.
 */
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "ui/shell/StartupSystem.h"

HANDLE PlatformStartupSystem::CreateMutex(const std::wstring& name, bool initialOwner,
                                          bool& existed) {
    HANDLE handle = CreateMutexW(nullptr, initialOwner ? TRUE : FALSE, name.c_str());
    // GetLastError must be read right after CreateMutexW, before another call can overwrite it.
    // For a mutex that already exists, initialOwner has no effect, so the caller must Wait to own
    // it.
    existed = handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    return handle;
}

DWORD PlatformStartupSystem::Wait(HANDLE handle, DWORD milliseconds) {
    return WaitForSingleObject(handle, milliseconds);
}

void PlatformStartupSystem::Release(HANDLE handle) {
    ReleaseMutex(handle);
}

void PlatformStartupSystem::Close(HANDLE handle) {
    CloseHandle(handle);
}

HWND PlatformStartupSystem::FindWindow(const std::wstring& title) {
    return FindWindowW(nullptr, title.c_str());
}

LRESULT PlatformStartupSystem::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(window, message, wParam, lParam);
}

void PlatformStartupSystem::SetForeground(HWND window) {
    SetForegroundWindow(window);
}

void PlatformStartupSystem::IdlePause(DWORD milliseconds) {
    // The host schedules the other instance on its own; the pause is all it needs.
    Sleep(milliseconds);
}

std::wstring PlatformStartupSystem::ProgramPath() {
    wchar_t path[260] = {};
    // The buffer starts zeroed, so a failed call gives an empty string.
    GetModuleFileNameW(nullptr, path, 260);
    return path;
}
