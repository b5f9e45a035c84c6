#include "platform/user/DisplayBackend.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& BackendMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<DisplayBackend>& Installed() {
    static auto* backend = new std::shared_ptr<DisplayBackend>;
    return *backend;
}

} // namespace

void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend) {
    std::lock_guard<std::mutex> lock(BackendMutex());
    Installed() = std::move(backend);
}

std::shared_ptr<DisplayBackend> GetDisplayBackend() {
    std::lock_guard<std::mutex> lock(BackendMutex());
    return Installed();
}

} // namespace platform
