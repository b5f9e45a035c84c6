#pragma once
// The simulated receiver library "gpstmc.dll". Its receiver replays a recorded RDS log from
// the device file "\GpsTmc\Rds.log" (one group per line, 16 hexadecimal digits): after
// GpsTmc_Init it posts "receiver ready" to the caller's window and then one "RDS group"
// message per group, wParam = block A | block B << 16, lParam = block C | block D << 16.
// Without the log there is no receiver: GpsTmc_Init fails. Lines that are no group are
// not reported, as a receiver reports only groups that it decoded.

#include "platform/WinTypes.h"
#include "platform/modules/SimulatedModule.h"

namespace platform {
const SimulatedModule& GpsTmcModule();
} // namespace platform

namespace GpsTmc {
constexpr const wchar_t* kLibraryName = L"gpstmc.dll";
constexpr const wchar_t* kRdsLogPath = L"\\GpsTmc\\Rds.log";

// Window messages the library posts.
constexpr UINT kTuningFinished = 0x9001;
constexpr UINT kReceiverLost = 0x9002;
constexpr UINT kReceiverReady = 0x9009;
constexpr UINT kRdsGroup = 0x9018;

// Exported functions the RDS side binds.
using InitFunction = DWORD (*)(HWND window, DWORD port, DWORD baud, DWORD flags);
using UninitFunction = DWORD (*)();
using ControlTunerFunction = DWORD (*)(DWORD command, DWORD value);
using HealthFunction = DWORD (*)();
using TunerFrequencyFunction = DWORD (*)(DWORD* frequency);
} // namespace GpsTmc
