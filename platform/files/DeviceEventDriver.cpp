// The simulated device event driver "GID1:": a counter of events that code 0 waits for and
// a counter of releases that code 1 hands to the waiting code 0.

#include "platform/files/Files.h"
#include "platform/files/detail/FileObject.h"

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct DriverState {
    std::mutex lock;
    std::condition_variable changed;
    unsigned events = 0;
    unsigned releases = 0;
    unsigned waitCalls = 0;
    bool failing = false;
    bool installed = false;
};

DriverState& State() {
    static DriverState state;
    return state;
}

class DeviceEventFile final : public FileObject {
public:
    bool Read(void*, DWORD, DWORD& read) override {
        read = 0;
        return Unsupported();
    }
    bool Write(const void*, DWORD, DWORD& written) override {
        written = 0;
        return Unsupported();
    }
    bool IoControl(DWORD code, const void*, DWORD, void*, DWORD, DWORD& returned) override {
        returned = 0;
        DriverState& state = State();
        std::unique_lock<std::mutex> guard(state.lock);
        switch (code) {
        case kDeviceEventWait:
            ++state.waitCalls;
            if (state.failing || !state.installed) {
                SetLastError(ERROR_GEN_FAILURE);
                return false;
            }
            state.changed.wait(
                guard, [&] { return state.events > 0 || state.releases > 0 || !state.installed; });
            if (state.releases > 0)
                --state.releases;
            else if (state.events > 0)
                --state.events;
            return true;
        case kDeviceEventRelease:
            ++state.releases;
            state.changed.notify_all();
            return true;
        default:
            return Unsupported();
        }
    }
};

std::shared_ptr<FileObject> OpenDeviceEvents(LPCWSTR name, DWORD, DWORD, DWORD creation, DWORD) {
    // The driver has one unit.
    if (creation != OPEN_EXISTING || name == nullptr || name[3] != L'1' || name[4] != L':') {
        SetLastError(creation != OPEN_EXISTING ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return std::make_shared<DeviceEventFile>();
}

} // namespace

void InstallDeviceEventDriver(bool installed) {
    DriverState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.events = 0;
        state.releases = 0;
        state.waitCalls = 0;
        state.failing = false;
        state.installed = installed;
        state.changed.notify_all();
    }
    RegisterDeviceOpener(L"GID", installed ? DeviceOpener(OpenDeviceEvents) : DeviceOpener());
}

void FireDeviceEvent() {
    DriverState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.events;
    state.changed.notify_all();
}

void SetDeviceEventFailure(bool failing) {
    DriverState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.failing = failing;
}

unsigned DeviceEventWaitCalls() {
    DriverState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.waitCalls;
}

} // namespace platform
