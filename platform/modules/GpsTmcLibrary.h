#pragma once
// The simulated receiver library "gpstmc.dll". Its receiver replays a recorded RDS log from
// the device file "\GpsTmc\Rds.log" (one group per line, 16 hexadecimal digits): after
// GpsTmc_Init it posts "receiver ready" to the caller's window and then one "RDS group"
// message per group, wParam = block A | block B << 16, lParam = block C | block D << 16.
// Lines that are no group are not reported, as a receiver reports only groups that it
// decoded.
//
// Its GPS side replays an NMEA log, the device file "\GpsTmc\Nmea.log" or the one the
// environment variable RUVATO_GPSTMC_NMEA_LOG names (a device path). The log is cut into
// epochs, each beginning with a GGA sentence; one epoch comes every
// RUVATO_GPSTMC_EPOCH_MS milliseconds (1000 unless set, as a receiver reports once a
// second). Each GGA, VTG and RMC sentence is queued for its GpsTmc_ReadRaw* function and
// announced by its message; GSV sentences are only queued. Other sentences are dropped.
// Without either log there is no receiver: GpsTmc_Init fails.
//
// While the tick count is fake (a script's clock, platform::SetFakeTickCount), the ready
// delay and the epochs follow that clock instead: epoch N comes once the tick count has
// reached N epochs after the first, and until it is posted the receiver tells the idle
// test (platform::IsMessageIdle) that it is busy, as it does while it reads the log. So a
// script that moves its clock and waits for the idle test gets every epoch at its time.

#include "platform/WinTypes.h"
#include "platform/modules/SimulatedModule.h"

#include <cstddef>
#include <string>

namespace platform {
const SimulatedModule& GpsTmcModule();
// Whether the replay started by the last GpsTmc_Init has posted everything (for tests).
bool GpsTmcReplayFinished();
// The port value of the last GpsTmc_Init and the port name last set as parameter 49 (for
// tests).
DWORD GpsTmcLastPortValue();
std::wstring GpsTmcLastPortName();
// How many epochs the replay has posted, and the time field of the last one's GGA
// sentence ("" before the first).
int GpsTmcEpochsPosted();
std::string GpsTmcLastEpochTime();
} // namespace platform

namespace GpsTmc {
constexpr const wchar_t* kLibraryName = L"gpstmc.dll";
constexpr const wchar_t* kRdsLogPath = L"\\GpsTmc\\Rds.log";
constexpr const wchar_t* kNmeaLogPath = L"\\GpsTmc\\Nmea.log";
constexpr const char* kNmeaLogVariable = "RUVATO_GPSTMC_NMEA_LOG";
constexpr const char* kEpochVariable = "RUVATO_GPSTMC_EPOCH_MS";
// Milliseconds from GpsTmc_Init to the "receiver ready" report (0 unless set); "none": the
// receiver never reports ready nor anything else.
constexpr const char* kReadyVariable = "RUVATO_GPSTMC_READY_MS";

// Window messages the library posts.
constexpr UINT kTuningFinished = 0x9001;
constexpr UINT kReceiverLost = 0x9002;
constexpr UINT kReceiverReady = 0x9009;
constexpr UINT kRdsGroup = 0x9018;
constexpr UINT kRadioText = 0x9020;
constexpr UINT kStation = 0x9023;
constexpr UINT kAlternativeFrequencies = 0x9024;
constexpr UINT kGgaReady = 0x9030;
constexpr UINT kVtgReady = 0x9031;
constexpr UINT kRmcReady = 0x9032;

// Exported functions.
using InitFunction = DWORD (*)(HWND window, DWORD port, DWORD baud, DWORD flags);
using ReInitFunction = DWORD (*)();
using UninitFunction = DWORD (*)();
using ControlTunerFunction = DWORD (*)(DWORD command, DWORD value);
using HealthFunction = DWORD (*)();
using TunerFrequencyFunction = DWORD (*)(DWORD* frequency);
using RdsStationFunction = DWORD (*)(DWORD* stationCode, wchar_t* name);
using RdsAFFunction = DWORD (*)(DWORD* frequencies);
using RadiotextFunction = DWORD (*)(wchar_t* text);
using RdsTimeFunction = DWORD (*)(DWORD* time);
// Writes one NUL-terminated sentence (with its line end) of at most size - 1 characters;
// 0 when none is queued.
using ReadRawFunction = DWORD (*)(char* buffer, DWORD size);
using SetParamFunction = DWORD (*)(DWORD parameter, ULONG_PTR value);
using GetParamFunction = DWORD (*)(DWORD parameter, ULONG_PTR* value);
using DefineValidLtnsFunction = DWORD (*)(const WORD* values, DWORD count);
using AlternateGpsPortFunction = DWORD (*)(DWORD port);

// Sentences queued per kind at most; older ones are dropped, as a receiver keeps only its
// latest reports.
constexpr std::size_t kQueuedSentences = 16;
// The parameter that names the receiver's port ("COM3:").
constexpr DWORD kParamPortName = 49;
} // namespace GpsTmc
