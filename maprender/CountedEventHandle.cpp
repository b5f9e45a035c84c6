#include "maprender/CountedEventHandle.h"

KernelEventHandle::~KernelEventHandle() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}

bool KernelEventHandle::IsSignalled() const {
    return handle_ != nullptr && WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0;
}

CountedEventHandle CreateManualResetEvent() {
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (handle == nullptr) {
        return CountedEventHandle();
    }
    auto* holder = new KernelEventHandle(handle);
    CountedEventHandle counted(holder);
    if (counted.IsEmpty()) {
        delete holder; // no count record: the handle is closed here
    }
    return counted;
}
