#include "tests/support/platform/PseudoTerminal.h"

#include "platform/serial/Serial.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    char name[128];
    if (::ptsname_r(master_, name, sizeof(name)) != 0)
        throw std::runtime_error("no pseudo-terminal name");
    terminalPath_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    if (!attached_.empty())
        platform::SetSerialDevice(attached_, "");
    Unplug();
}

void PseudoTerminal::Attach(const std::wstring& deviceName) {
    if (!attached_.empty())
        platform::SetSerialDevice(attached_, "");
    attached_ = deviceName;
    platform::SetSerialDevice(deviceName, terminalPath_);
}

bool PseudoTerminal::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (master_ < 0)
            return false;
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string PseudoTerminal::Receive(std::size_t count, std::chrono::milliseconds timeout) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (master_ >= 0 && out.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

void PseudoTerminal::Unplug() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}
