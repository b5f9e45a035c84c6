#include "positioning/ComPortDetection.h"

#include "platform/kernel/Kernel.h"
#include "positioning/GPSReceiverSettings.h"

#include <algorithm>

ComPortDetection::ComPortDetection() {
    autoDetect_.SetDetectedEvent(&comDetected_);
}

ComPortDetection::~ComPortDetection() {
    cancel();
    autoDetect_.Join();
}

std::int32_t ComPortDetection::detectPort(GPSReceiverSettings& settings,
                                          IProgressListener* listener, std::int32_t portCount,
                                          const std::int32_t* ports, std::int32_t baudCount,
                                          const std::int32_t* baudRates) {
    OperationSection operation;
    settings.getOperation(operation);
    settings_ = &settings;
    ResetEvent(detectionSucceeded_.Get());
    ResetEvent(detectionFailed_.Get());
    autoDetect_.Setup(operation.attemptsNum, portCount, ports, baudCount, baudRates);
    autoDetect_.SetProgressListener(listener);
    autoDetect_.thread =
        CreateThread(nullptr, 0, &ComPortDetection::detectionMain, this, 0, &autoDetect_.threadId);
    if (autoDetect_.thread == nullptr) {
        autoDetect_.threadId = 0;
        autoDetect_.Cancel();
        settings_ = nullptr;
        return kNotFound;
    }
    const HANDLE verdicts[] = {detectionSucceeded_.Get(), detectionFailed_.Get()};
    const DWORD verdict = WaitForMultipleObjects(2, verdicts, FALSE, INFINITE);
    const std::int32_t result = verdict == WAIT_OBJECT_0 ? kFound : kNotFound;
    // The thread has given its verdict and is about to end: wait for it, so that no
    // detection outlives the call.
    autoDetect_.Cancel();
    autoDetect_.Join();
    autoDetect_.threadId = 0;
    settings_ = nullptr;
    return result;
}

void ComPortDetection::cancel() {
    autoDetect_.Cancel();
}

DWORD ComPortDetection::detectionMain(LPVOID parameter) {
    static_cast<ComPortDetection*>(parameter)->detection();
    return 0;
}

void ComPortDetection::detection() {
    OperationSection operation;
    settings_->getOperation(operation);
    const std::int64_t n = autoDetect_.BaudRateCount();
    const std::int32_t run = autoDetect_.Run();
    DWORD wait = 0;
    // A cancelled scan has no receiver to wait for.
    if (run != ReceiverAutoDetection::kAborted) {
        const std::int64_t limit = n * operation.operationTimeOut * operation.attemptsNum;
        wait = static_cast<DWORD>(std::clamp<std::int64_t>(limit, 0, INFINITE - 1));
    }
    if (WaitForSingleObject(comDetected_.Get(), wait) == WAIT_OBJECT_0) {
        SerialPortSection port;
        settings_->getSerialPort(port);
        port.portNum = autoDetect_.DetectedPort();
        port.baudRate = autoDetect_.DetectedBaudRate();
        settings_->setSerialPort(port);
        SetEvent(detectionSucceeded_.Get());
    } else {
        SetEvent(detectionFailed_.Get());
    }
    autoDetect_.Cancel();
}
