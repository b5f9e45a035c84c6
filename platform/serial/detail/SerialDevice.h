#pragma once
// An open host serial device behind a port handle: a terminal device in raw mode, read
// and written without blocking the descriptor, with the port's time-outs kept here.
// A second descriptor (an eventfd) wakes a waiting read or write when the handle is
// closed, because closing the descriptor itself would not.

#include "platform/files/detail/FileObject.h"
#include "platform/serial/Serial.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace platform {

class SerialDevice : public FileObject {
public:
    // Opens the host device (a terminal device, else ERROR_FILE_NOT_FOUND); a device
    // this process has open already fails with ERROR_SHARING_VIOLATION. Null with the
    // last error set on failure.
    static std::shared_ptr<SerialDevice> Open(const std::string& hostPath, DWORD desiredAccess);
    ~SerialDevice() override;

    bool Read(void* buffer, DWORD size, DWORD& read) override;
    bool Write(const void* buffer, DWORD size, DWORD& written) override;
    void OnHandleClosed() override;

    bool SetState(const DCB& dcb);
    DCB GetState() const;
    void SetTimeouts(const COMMTIMEOUTS& timeouts);
    COMMTIMEOUTS GetTimeouts() const;

private:
    SerialDevice(int fd, int wakeFd, dev_t device);

    // Waits until the descriptor is ready for the events or the handle closes; remaining
    // milliseconds, -1 for no limit. Answers 1 ready, 0 timed out, -1 failed (last error
    // set: ERROR_OPERATION_ABORTED when closed, ERROR_BROKEN_PIPE when the line hung up).
    int WaitReady(short events, int milliseconds);
    bool Aborted() const;
    void ReleaseDevice();

    const int fd_;
    const int wakeFd_;
    const dev_t device_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> deviceHeld_{true};
    mutable std::mutex mutex_; // guards dcb_ and timeouts_
    DCB dcb_{};
    COMMTIMEOUTS timeouts_{};
};

std::shared_ptr<SerialDevice> FindSerialHandle(HANDLE handle);

} // namespace platform
