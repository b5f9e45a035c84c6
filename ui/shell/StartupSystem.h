#pragma once
// What the single-instance check uses of the system: named mutexes, waits, finding and
// messaging a window, and the idle pause between attempts. The program uses the platform's
// own (PlatformStartupSystem); tests give fakes.

#include "platform/WinTypes.h"
#include "platform/user/User.h"

#include <string>

class StartupSystem {
public:
    virtual ~StartupSystem() = default;
    // CreateMutexW; existed tells whether the name was already taken.
    virtual HANDLE CreateMutex(const std::wstring& name, bool initialOwner, bool& existed) = 0;
    virtual DWORD Wait(HANDLE handle, DWORD milliseconds) = 0;
    virtual void Release(HANDLE handle) = 0;
    virtual void Close(HANDLE handle) = 0;
    virtual HWND FindWindow(const std::wstring& title) = 0;
    virtual LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetForeground(HWND window) = 0;
    // The pause between two attempts to find the running instance's window, at idle
    // priority so that the other instance can run.
    virtual void IdlePause(DWORD milliseconds) = 0;
    // The program file's full path.
    virtual std::wstring ProgramPath() = 0;
};

class PlatformStartupSystem : public StartupSystem {
public:
    HANDLE CreateMutex(const std::wstring& name, bool initialOwner, bool& existed) override;
    DWORD Wait(HANDLE handle, DWORD milliseconds) override;
    void Release(HANDLE handle) override;
    void Close(HANDLE handle) override;
    HWND FindWindow(const std::wstring& title) override;
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetForeground(HWND window) override;
    void IdlePause(DWORD milliseconds) override;
    std::wstring ProgramPath() override;
};
