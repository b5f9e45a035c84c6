#include "onboardserver/geometry/EventHolder.h"

#include "platform/kernel/Kernel.h"

EventHolder::EventHolder(bool manualReset, bool initialState)
    : event_(CreateEventW(nullptr, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE,
                          nullptr)) {}

EventHolder::~EventHolder() {
    if (event_ != nullptr) {
        CloseHandle(event_);
    }
}
