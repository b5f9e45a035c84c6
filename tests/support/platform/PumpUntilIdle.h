#pragma once
// Takes this thread's messages until the program is idle (platform::IsMessageIdle), as a
// script's step waits; false after a generous bound (30,000 rounds of 1 ms).

namespace test_support {

bool PumpUntilIdle();

} // namespace test_support
