#include "positioning/SerialGpsInput.h"

#include "framework/core/CriticalSectionGuard.h"

const std::wstring ReceiverStartCommand = L"@NC 10001001\r\n";

SerialGpsInput::SerialGpsInput() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

SerialGpsInput::~SerialGpsInput() {
    port_.Close();
    if (event_ != nullptr)
        CloseHandle(event_);
}

void SerialGpsInput::SendStartCommand() {
    port_.SetLineTerminator(L"\r\n");
    const bool written = port_.WriteLine(ReceiverStartCommand);
    CriticalSectionGuard guard(firingLock_);
    startResult.emit(written);
}
