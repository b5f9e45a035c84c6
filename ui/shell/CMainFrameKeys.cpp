// The main frame's hardware keys (hot keys while the frame is active, dispatched to the
// active view) and the device events of the "GID1:" driver.

#include "ui/shell/CMainFrame.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "ui/controls/CLayoutResolution.h"

namespace {

// The navigation keys, registered under 0xBFFF minus their code unless the table names it.
constexpr int kNavigationKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN};

bool IsNavigationKey(int code) {
    return code == VK_RETURN || (code >= VK_LEFT && code <= VK_DOWN);
}

HANDLE OpenDeviceEvents() {
    return CreateFileW(L"GID1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

using KeyHandler = void (IShellView::*)();
struct KeyOperation {
    const wchar_t* name;
    KeyHandler handler;
};
// In the order of comparison: with two names on one code the first is served.
constexpr KeyOperation kKeyOperations[] = {
    {L"Return", &IShellView::OnHotKeyReturn},
    {L"Up", &IShellView::OnHotKeyUp},
    {L"Right", &IShellView::OnHotKeyRight},
    {L"Down", &IShellView::OnHotKeyDown},
    {L"Left", &IShellView::OnHotKeyLeft},
    {L"Back", &IShellView::OnHotKeyBack},
    {L"ZoomIn", &IShellView::OnHotKeyZoomIn},
    {L"ZoomOut", &IShellView::OnHotKeyZoomOut},
    {L"Settings", &IShellView::OnHotKeySettings},
    {L"Destination", &IShellView::OnHotKeyDestination},
    {L"Louder", &IShellView::OnHotKeyLouder},
    {L"Quieter", &IShellView::OnHotKeyQuieter},
    {L"Info", &IShellView::OnHotKeyInfo},
};

} // namespace

CMainFrame::CMainFrame() {
    hardwareKeys_.SetFile(GetUserConfigFolder() + L"prefs.ini");
    hardwareKeys_.Load();
}

CMainFrame::~CMainFrame() {
    if (m_hWnd != nullptr)
        UnregisterHardwareKeys();
    StopDeviceEventThread();
}

void CMainFrame::RegisterHardwareKeys() {
    for (int key : kNavigationKeys)
        RegisterHotKey(m_hWnd, FixedHotKeyId(key), 0, static_cast<UINT>(key));
    for (const auto& [name, code] : hardwareKeys_.codes) {
        if (IsNavigationKey(code)) {
            UnregisterHotKey(m_hWnd, FixedHotKeyId(code));
            RegisterHotKey(m_hWnd, code, 0, static_cast<UINT>(code));
        } else {
            RegisterHotKey(m_hWnd, code, MOD_KEYUP, static_cast<UINT>(code));
        }
    }
}

void CMainFrame::UnregisterHardwareKeys() {
    for (int key : kNavigationKeys)
        UnregisterHotKey(m_hWnd, FixedHotKeyId(key));
    for (const auto& entry : hardwareKeys_.codes)
        UnregisterHotKey(m_hWnd, entry.second);
}

LRESULT CMainFrame::OnHotKey(WPARAM id, LPARAM modifiers) {
    IShellView* view = dynamic_cast<IShellView*>(GetActiveView());
    // Only presses are served: the release of a MOD_KEYUP key is dropped.
    if (view == nullptr || GetActiveDocument() == nullptr || (LOWORD(modifiers) & MOD_KEYUP) != 0)
        return 0;
    for (const KeyOperation& operation : kKeyOperations) {
        auto code = hardwareKeys_.codes.find(operation.name);
        if (code != hardwareKeys_.codes.end() && static_cast<WPARAM>(code->second) == id) {
            (view->*operation.handler)();
            break;
        }
    }
    return 0;
}

LRESULT CMainFrame::OnDeviceEvent() {
    if (IShellView* view = dynamic_cast<IShellView*>(GetActiveView()))
        view->ReturnToMap();
    if (IShellDialogs* dialogs = IShellDialogs::Get())
        dialogs->CancelAllDialogs();
    return 0;
}

void CMainFrame::StartDeviceEventThread() {
    if (deviceThread_.thread != nullptr)
        return;
    // Without the driver there is nothing to wait for: the program goes without device
    // events.
    device_ = OpenDeviceEvents();
    if (device_ == INVALID_HANDLE_VALUE)
        return;
    deviceThread_.thread =
        CreateThread(nullptr, 0, &CMainFrame::DeviceEventThread, this, 0, &deviceThread_.threadId);
    if (deviceThread_.thread == nullptr) {
        CloseHandle(device_);
        device_ = INVALID_HANDLE_VALUE;
    }
}

void CMainFrame::StopDeviceEventThread() {
    if (deviceThread_.thread == nullptr)
        return;
    SetEvent(deviceThread_.event);
    // Releases the thread's pending wait in the driver.
    HANDLE device = OpenDeviceEvents();
    if (device != INVALID_HANDLE_VALUE) {
        DWORD returned = 0;
        DeviceIoControl(device, platform::kDeviceEventRelease, nullptr, 0, nullptr, 0, &returned,
                        nullptr);
        CloseHandle(device);
    }
    deviceThread_.Join();
    deviceThread_.threadId = 0;
    device_ = INVALID_HANDLE_VALUE; // closed by the thread
}

bool CMainFrame::IsDeviceEventThreadRunning() const {
    return deviceThread_.thread != nullptr &&
           WaitForSingleObject(deviceThread_.thread, 0) == WAIT_TIMEOUT;
}

DWORD WINAPI CMainFrame::DeviceEventThread(LPVOID parameter) {
    auto* frame = static_cast<CMainFrame*>(parameter);
    HANDLE device = frame->device_;
    HANDLE stop = frame->deviceThread_.event;
    HWND window = frame->m_hWnd;
    int failures = 0;
    while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0) {
        DWORD returned = 0;
        if (DeviceIoControl(device, platform::kDeviceEventWait, nullptr, 0, nullptr, 0, &returned,
                            nullptr)) {
            failures = 0;
            if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
                break;
            PostMessageW(window, WM_FRAME_DEVICEEVENT, 0, 0);
            continue;
        }
        // A driver in trouble is not asked in a tight loop, and not for ever.
        if (++failures >= kMaxDeviceFailures)
            break;
        if (WaitForSingleObject(stop, kDeviceRetryMs) == WAIT_OBJECT_0)
            break;
    }
    CloseHandle(device);
    return 0;
}
