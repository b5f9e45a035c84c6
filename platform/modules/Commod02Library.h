#pragma once
// The simulated companion library "commod02.dll" of the device, known only at its system
// folder's path ("\windows\commod02.dll"): a library of that name anywhere else, or by its
// bare name, never loads. The simulation counts the calls and keeps a copy of the last
// external paint record it was handed.
//
// Exports: SV_StartExternalPaintNow_V01, SV_Init_V01, SV_Exit_V01, SV_Notify_Click_V02.

#include "platform/gdi/Gdi.h"
#include "platform/modules/SimulatedModule.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Commod02 {
constexpr const wchar_t* kLibraryPath = L"\\windows\\commod02.dll";

// The external paint record as the library takes it: 1120 bytes, little-endian, passed by
// value. Its first four bytes are the 32-bit handle of a memory device context holding a
// copy of the screen (the layer's GDI handles all fit in 32 bits).
constexpr std::size_t kPaintRecordSize = 1120;
struct PaintRecordBytes {
    std::uint8_t bytes[kPaintRecordSize];
};

using InitFn = int (*)();
using ExitFn = int (*)();
using StartExternalPaintNowFn = int (*)(PaintRecordBytes record);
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
// The calls so far; reset clears them and the last paint record.
Commod02Calls GetCommod02Calls();
void ResetCommod02Calls();
// For tests: while set, the library lacks the named export (null: all exports present).
void SetCommod02MissingExport(const char* exportName);

// The record of the last SV_StartExternalPaintNow_V01 call (all zero before the first).
Commod02::PaintRecordBytes GetCommod02LastPaintRecord();
// For tests: what the library draws during a paint call, into the record's device context
// (widened back from its 32 bits); null draws nothing.
void SetCommod02Painter(std::function<void(HDC dc)> painter);

} // namespace platform
