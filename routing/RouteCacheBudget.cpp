#include "routing/RouteCacheBudget.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint32_t> budget{0};

constexpr std::uint32_t kMinBudget = 1536;
constexpr std::uint32_t kMaxBudget = 4096;

} // namespace

std::uint32_t ComputeCacheBudget(std::uint64_t availPhys, std::uint64_t availVirtual,
                                 std::uint32_t percent) {
    const std::uint64_t kilobytes = std::min(availPhys, availVirtual) >> 10;
    const std::uint64_t share = kilobytes * percent / 100;
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(share, kMinBudget, kMaxBudget));
}

std::uint32_t RouteCacheBudget() {
    return budget.load();
}

std::uint32_t EnsureRouteCacheBudget(std::uint32_t percent) {
    if (budget.load() == 0) {
        MEMORYSTATUS status{};
        status.dwLength = sizeof(status);
        GlobalMemoryStatus(&status);
        std::uint32_t expected = 0;
        budget.compare_exchange_strong(
            expected, ComputeCacheBudget(status.dwAvailPhys, status.dwAvailVirtual, percent));
    }
    return budget.load();
}

void SetRouteCacheBudget(std::uint32_t kilobytes) {
    budget.store(kilobytes);
}

std::uint32_t SectionShare(std::uint32_t value, std::uint16_t section, bool lowerLevels,
                           bool reuse) {
    static constexpr double kLoad[3] = {0.15, 0.1, 0.75};
    static constexpr double kLower[3] = {0.4, 0.5, 0.1};
    static constexpr double kReuse[3] = {0.4, 0.3, 0.3};
    if (section >= 3) {
        return 0;
    }
    const double* factors = lowerLevels ? kLower : reuse ? kReuse : kLoad;
    return static_cast<std::uint32_t>(static_cast<double>(value) * factors[section]);
}
