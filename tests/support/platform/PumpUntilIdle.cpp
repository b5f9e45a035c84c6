#include "tests/support/platform/PumpUntilIdle.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

bool test_support::PumpUntilIdle() {
    for (int i = 0; i < 30000; ++i) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (platform::IsMessageIdle())
            return true;
        Sleep(1);
    }
    return false;
}
