#pragma once
// The simulated companion library "commod02.dll" of the device, known only at its system
// folder's path ("\windows\commod02.dll"): a library of that name anywhere else, or by its
// bare name, never loads. Its functions take no arguments the program relies on; the
// simulation counts their calls.
//
// Exports: SV_StartExternalPaintNow_V01, SV_Init_V01, SV_Exit_V01, SV_Notify_Click_V02.

#include "platform/modules/SimulatedModule.h"

namespace Commod02 {
constexpr const wchar_t* kLibraryPath = L"\\windows\\commod02.dll";
using InitFn = int (*)();
using ExitFn = int (*)();
using StartExternalPaintNowFn = int (*)(void* record);
using NotifyClickFn = int (*)(int x, int y);
} // namespace Commod02

namespace platform {

const SimulatedModule& Commod02Module();

struct Commod02Calls {
    int init = 0;
    int exit = 0;
    int paint = 0;
    int click = 0;
};
// The calls so far; reset clears them.
Commod02Calls GetCommod02Calls();
void ResetCommod02Calls();
// For tests: while set, the library lacks the named export (null: all exports present).
void SetCommod02MissingExport(const char* exportName);

} // namespace platform
