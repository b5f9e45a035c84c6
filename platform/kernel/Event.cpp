// Events: manual-reset events stay signalled until reset; auto-reset events are
// consumed by the one wait that takes them.

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/HandleTable.h"
#include "platform/kernel/detail/NamedObjects.h"
#include "platform/kernel/detail/WaitDispatcher.h"

namespace {

class KernelEvent : public platform::Waitable {
public:
    KernelEvent(bool manualReset, bool signalled)
        : manualReset_(manualReset), signalled_(signalled) {}

    bool IsSignalledFor(DWORD) const override { return signalled_; }
    void Acquire(DWORD) override {
        if (!manualReset_)
            signalled_ = false;
    }

    void Modify(DWORD function) {
        auto& dispatcher = platform::WaitDispatcher::Instance();
        std::lock_guard<std::mutex> lock(dispatcher.Lock());
        switch (function) {
        case EVENT_SET:
            signalled_ = true;
            dispatcher.WakeWaiters();
            break;
        case EVENT_RESET:
            signalled_ = false;
            break;
        case EVENT_PULSE:
            // Releases the threads waiting now (one of them when auto-reset), then resets.
            signalled_ = true;
            dispatcher.WakeWaiters();
            signalled_ = false;
            break;
        }
    }

private:
    const bool manualReset_;
    bool signalled_;
};

} // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    auto make = [&] {
        return std::make_shared<KernelEvent>(manualReset != FALSE, initialState != FALSE);
    };
    std::shared_ptr<KernelEvent> event;
    bool existed = false;
    if (name != nullptr && *name != 0) {
        event = platform::NamedObjects::Instance().FindOrCreate<KernelEvent>(name, make, existed);
        if (!event) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    } else {
        event = make();
    }
    HANDLE handle = platform::HandleTable::Instance().Insert(event);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL EventModify(HANDLE handle, DWORD function) {
    if (function != EVENT_SET && function != EVENT_RESET && function != EVENT_PULSE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto event = platform::FindHandle<KernelEvent>(handle);
    if (!event)
        return FALSE;
    event->Modify(function);
    return TRUE;
}

BOOL SetEvent(HANDLE event) {
    return EventModify(event, EVENT_SET);
}
BOOL ResetEvent(HANDLE event) {
    return EventModify(event, EVENT_RESET);
}
BOOL PulseEvent(HANDLE event) {
    return EventModify(event, EVENT_PULSE);
}
