#include "platform/serial/detail/SerialDevice.h"

#include "platform/files/Files.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/kernel/detail/HandleTable.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Host devices this process has open: a port is opened without sharing.
std::mutex openDevicesMutex;
std::set<dev_t> openDevices;

struct Speed {
    DWORD baud;
    speed_t speed;
};
constexpr Speed kSpeeds[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},
    {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

bool SpeedOf(DWORD baud, speed_t& speed) {
    for (const Speed& s : kSpeeds) {
        if (s.baud == baud) {
            speed = s.speed;
            return true;
        }
    }
    return false;
}

DWORD BaudOf(speed_t speed) {
    for (const Speed& s : kSpeeds) {
        if (s.speed == speed)
            return s.baud;
    }
    return 0;
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, at least 0.
int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

bool IsHangUp(int error) {
    return error == EIO || error == ENXIO || error == EPIPE || error == ENODEV;
}

} // namespace

std::shared_ptr<SerialDevice> SerialDevice::Open(const std::string& hostPath, DWORD desiredAccess) {
    int flags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const bool reads = (desiredAccess & GENERIC_READ) != 0;
    const bool writes = (desiredAccess & GENERIC_WRITE) != 0;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    const int fd = ::open(hostPath.c_str(), flags);
    if (fd < 0) {
        FailFromErrno();
        return nullptr;
    }
    struct stat info {};
    termios mode{};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || ::tcgetattr(fd, &mode) != 0) {
        ::close(fd);
        Fail(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(openDevicesMutex);
        if (!openDevices.insert(info.st_rdev).second) {
            ::close(fd);
            Fail(ERROR_SHARING_VIOLATION);
            return nullptr;
        }
    }
    // Raw bytes from the start: no echo, no line editing, no translation.
    ::cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &mode);
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        FailFromErrno();
        ::close(fd);
        std::lock_guard<std::mutex> lock(openDevicesMutex);
        openDevices.erase(info.st_rdev);
        return nullptr;
    }
    std::shared_ptr<SerialDevice> device(new SerialDevice(fd, wakeFd, info.st_rdev));
    device->dcb_.DCBlength = sizeof(DCB);
    device->dcb_.BaudRate = BaudOf(::cfgetospeed(&mode));
    device->dcb_.fBinary = 1;
    device->dcb_.ByteSize = 8;
    return device;
}

SerialDevice::SerialDevice(int fd, int wakeFd, dev_t device)
    : fd_(fd), wakeFd_(wakeFd), device_(device) {}

SerialDevice::~SerialDevice() {
    ReleaseDevice();
    ::close(fd_);
    ::close(wakeFd_);
}

void SerialDevice::ReleaseDevice() {
    if (deviceHeld_.exchange(false)) {
        std::lock_guard<std::mutex> lock(openDevicesMutex);
        openDevices.erase(device_);
    }
}

void SerialDevice::OnHandleClosed() {
    closed_ = true;
    // The port may be opened again at once, while a woken read is still returning.
    ReleaseDevice();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof(one));
}

bool SerialDevice::Aborted() const {
    return closed_.load();
}

int SerialDevice::WaitReady(short events, int milliseconds) {
    for (;;) {
        if (Aborted()) {
            Fail(ERROR_OPERATION_ABORTED);
            return -1;
        }
        pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        const int n = ::poll(fds, 2, milliseconds);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailFromErrno();
            return -1;
        }
        if (Aborted()) {
            Fail(ERROR_OPERATION_ABORTED);
            return -1;
        }
        if (n == 0)
            return 0;
        if ((fds[0].revents & events) != 0)
            return 1;
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            Fail(ERROR_BROKEN_PIPE);
            return -1;
        }
    }
}

bool SerialDevice::Read(void* buffer, DWORD size, DWORD& read) {
    read = 0;
    if (Aborted())
        return Fail(ERROR_OPERATION_ABORTED);
    if (size == 0)
        return true;
    const COMMTIMEOUTS t = GetTimeouts();
    const bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                           t.ReadTotalTimeoutConstant == 0;
    const bool firstByte =
        t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
        t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD;
    const auto start = Clock::now();
    bool hasTotal = false;
    Clock::time_point totalDeadline{};
    if (firstByte) {
        hasTotal = true;
        totalDeadline = start + std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
    } else if (!immediate &&
               (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)) {
        hasTotal = true;
        const unsigned long long total =
            static_cast<unsigned long long>(t.ReadTotalTimeoutMultiplier) * size +
            t.ReadTotalTimeoutConstant;
        totalDeadline = start + std::chrono::milliseconds(total);
    }
    const bool hasInterval =
        !immediate && !firstByte && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
    Clock::time_point lastByte = start;
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (;;) {
        const ssize_t n = ::read(fd_, bytes + read, size - read);
        if (n > 0) {
            read += static_cast<DWORD>(n);
            lastByte = Clock::now();
            if (read == size || firstByte)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // What arrived before the line went down is still handed out.
            if (read > 0)
                return true;
            return IsHangUp(errno) ? Fail(ERROR_BROKEN_PIPE) : FailFromErrno();
        }
        if (n == 0 && read == 0) {
            // End of data on a terminal: the other side has gone.
            return Fail(ERROR_BROKEN_PIPE);
        }
        if (immediate)
            return true;
        int wait = -1;
        if (hasTotal)
            wait = MillisecondsUntil(totalDeadline);
        if (hasInterval && read > 0) {
            const int interval =
                MillisecondsUntil(lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout));
            wait = wait < 0 ? interval : std::min(wait, interval);
        }
        if (wait == 0)
            return true;
        const int ready = WaitReady(POLLIN, wait);
        if (ready < 0) {
            const bool aborted = GetLastError() == ERROR_OPERATION_ABORTED;
            return read > 0 && !aborted ? true : false;
        }
        if (ready == 0 && (hasTotal || hasInterval)) {
            // Either limit may have passed; the loop's next round decides.
            continue;
        }
    }
}

bool SerialDevice::Write(const void* buffer, DWORD size, DWORD& written) {
    written = 0;
    if (Aborted())
        return Fail(ERROR_OPERATION_ABORTED);
    const COMMTIMEOUTS t = GetTimeouts();
    const bool hasTotal = t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0;
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(
                           static_cast<unsigned long long>(t.WriteTotalTimeoutMultiplier) * size +
                           t.WriteTotalTimeoutConstant);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (written < size) {
        const ssize_t n = ::write(fd_, bytes + written, size - written);
        if (n > 0) {
            written += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return IsHangUp(errno) ? Fail(ERROR_BROKEN_PIPE) : FailFromErrno();
        const int wait = hasTotal ? MillisecondsUntil(deadline) : -1;
        if (wait == 0)
            return true; // timed out: the count tells how far it got
        if (WaitReady(POLLOUT, wait) < 0)
            return false;
    }
    return true;
}

bool SerialDevice::SetState(const DCB& dcb) {
    speed_t speed = 0;
    if (!SpeedOf(dcb.BaudRate, speed) || dcb.ByteSize < 5 || dcb.ByteSize > 8 ||
        (dcb.Parity != NOPARITY && dcb.Parity != ODDPARITY && dcb.Parity != EVENPARITY) ||
        (dcb.StopBits != ONESTOPBIT && dcb.StopBits != TWOSTOPBITS))
        return Fail(ERROR_INVALID_PARAMETER);
    termios mode{};
    if (::tcgetattr(fd_, &mode) != 0)
        return FailFromErrno();
    ::cfmakeraw(&mode);
    mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    mode.c_cflag |= kSizes[dcb.ByteSize - 5] | CLOCAL | CREAD;
    if (dcb.Parity != NOPARITY)
        mode.c_cflag |= PARENB | (dcb.Parity == ODDPARITY ? PARODD : 0);
    if (dcb.StopBits == TWOSTOPBITS)
        mode.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow)
        mode.c_cflag |= CRTSCTS;
    ::cfsetispeed(&mode, speed);
    ::cfsetospeed(&mode, speed);
    if (::tcsetattr(fd_, TCSANOW, &mode) != 0)
        return FailFromErrno();
    // The RTS line where the device has one (pseudo-terminals have none).
    int rts = TIOCM_RTS;
    ::ioctl(fd_, dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
    std::lock_guard<std::mutex> lock(mutex_);
    dcb_ = dcb;
    return true;
}

DCB SerialDevice::GetState() const {
    DCB dcb;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dcb = dcb_;
    }
    termios mode{};
    if (::tcgetattr(fd_, &mode) == 0)
        dcb.BaudRate = BaudOf(::cfgetospeed(&mode));
    return dcb;
}

void SerialDevice::SetTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeouts_ = timeouts;
}

COMMTIMEOUTS SerialDevice::GetTimeouts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeouts_;
}

std::shared_ptr<SerialDevice> FindSerialHandle(HANDLE handle) {
    auto object = HandleTable::Instance().Find(handle);
    auto device = std::dynamic_pointer_cast<SerialDevice>(object);
    if (!device)
        SetLastError(object ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
    return device;
}

} // namespace platform
