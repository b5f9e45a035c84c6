#include "positioning/ReceiverDevice.h"

#include <mutex>

namespace {
std::mutex providerMutex;
ReceiverDevice::Provider& CurrentProvider() {
    static ReceiverDevice::Provider provider;
    return provider;
}
} // namespace

void ReceiverDevice::SetProvider(Provider provider) {
    std::lock_guard<std::mutex> lock(providerMutex);
    CurrentProvider() = std::move(provider);
}

std::shared_ptr<ReceiverDevice> ReceiverDevice::getInstance() {
    Provider provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex);
        provider = CurrentProvider();
    }
    return provider ? provider() : nullptr;
}
