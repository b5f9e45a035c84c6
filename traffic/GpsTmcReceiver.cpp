#include "traffic/GpsTmcReceiver.h"

#include "traffic/RdsGroup.h"
#include "traffic/TrafficErrors.h"

#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const wchar_t* kWindowClass = L"RdsReceiverWindow";
// Lines kept while nobody reads: the newest 4096 groups.
constexpr std::size_t kMaxBuffered = 4096 * (kRdsGroupLineDigits + 1);

template <class F> bool Bind(HMODULE library, const char* name, F& out) {
    out = reinterpret_cast<F>(GetProcAddress(library, name));
    return out != nullptr;
}

} // namespace

GpsTmcReceiver::~GpsTmcReceiver() {
    Close();
}

bool GpsTmcReceiver::Open() {
    Close();
    library_ = LoadLibraryW(GpsTmc::kLibraryName);
    if (library_ == nullptr || !Bind(library_, "GpsTmc_Init", init_) ||
        !Bind(library_, "GpsTmc_Uninit", uninit_) ||
        !Bind(library_, "GpsTmc_ControlTuner", controlTuner_) ||
        !Bind(library_, "GpsTmc_GetRdsHealth", rdsHealth_)) {
        Close();
        return TrafficError::Report(TrafficError::kNoReceiver, ErrorSeverity::Error,
                                    GpsTmc::kLibraryName);
    }
    WNDCLASSW wndClass{};
    if (!GetClassInfoW(nullptr, kWindowClass, &wndClass)) {
        wndClass.lpfnWndProc = &GpsTmcReceiver::WindowProc;
        wndClass.lpszClassName = kWindowClass;
        RegisterClassW(&wndClass);
    }
    window_ = CreateWindowExW(0, kWindowClass, L"GNS", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
    if (window_ == nullptr) {
        Close();
        return TrafficError::Report(TrafficError::kNoResources, ErrorSeverity::Error);
    }
    SetWindowLongPtrW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (init_(window_, 0, 38400, 0) != 0) {
        Close();
        return TrafficError::Report(TrafficError::kNoReceiver, ErrorSeverity::Error,
                                    GpsTmc::kLibraryName);
    }
    open_ = true;
    return true;
}

void GpsTmcReceiver::Close() {
    if (open_ && uninit_ != nullptr) {
        uninit_();
    }
    open_ = false;
    ready_ = false;
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWL_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (library_ != nullptr) {
        FreeLibrary(library_);
        library_ = nullptr;
    }
    init_ = nullptr;
    uninit_ = nullptr;
    controlTuner_ = nullptr;
    rdsHealth_ = nullptr;
    buffer_.clear();
}

LRESULT GpsTmcReceiver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<GpsTmcReceiver*>(GetWindowLongPtrW(window, GWL_USERDATA));
    if (self != nullptr) {
        self->OnMessage(message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void GpsTmcReceiver::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case GpsTmc::kReceiverReady:
    case GpsTmc::kTuningFinished:
        ready_ = true;
        break;
    case GpsTmc::kReceiverLost:
        ready_ = false;
        break;
    case GpsTmc::kRdsGroup: {
        ready_ = true;
        // The words carry 16-bit blocks in their low 32 bits, whatever the word size.
        const auto first = static_cast<std::uint32_t>(wParam);
        const auto second = static_cast<std::uint32_t>(static_cast<ULONG_PTR>(lParam));
        RdsGroup group;
        group.blocks[0] = static_cast<std::uint16_t>(first & 0xFFFF);
        group.blocks[1] = static_cast<std::uint16_t>(first >> 16);
        group.blocks[2] = static_cast<std::uint16_t>(second & 0xFFFF);
        group.blocks[3] = static_cast<std::uint16_t>(second >> 16);
        buffer_ += FormatRdsGroupLine(group);
        if (buffer_.size() > kMaxBuffered) {
            buffer_.erase(0, buffer_.size() - kMaxBuffered);
        }
        break;
    }
    default:
        break;
    }
}

void GpsTmcReceiver::Pump() {
    MSG message;
    while (window_ != nullptr && PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

int GpsTmcReceiver::ReadTMC(char* buffer, int size) {
    if (!open_) {
        return -1;
    }
    Pump();
    if (!ready_) {
        return -1;
    }
    const std::size_t count = std::min<std::size_t>(buffer_.size(), size > 0 ? size : 0);
    std::memcpy(buffer, buffer_.data(), count);
    buffer_.erase(0, count);
    return static_cast<int>(count);
}

bool GpsTmcReceiver::ControlTuner(DWORD command, DWORD, DWORD value) {
    Pump();
    return open_ && ready_ && controlTuner_(command, value) != 0;
}

DWORD GpsTmcReceiver::GetRdsHealth() {
    return open_ && ready_ ? rdsHealth_() : 0;
}
