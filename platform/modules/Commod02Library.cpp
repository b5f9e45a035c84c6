/*
 * Answers the library's four exports with fixed results and counts each call; the paint export
 * also keeps its record and runs the painter a test has set. One lock guards the counters, the
 * record and the painter, which the functions in namespace platform read or change. The module is
 * built on `exports`, so a name blanked there is gone from what it offers.
 */
#include "platform/modules/Commod02Library.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace {

std::mutex callsLock;
platform::Commod02Calls calls;
Commod02::PaintRecordBytes lastRecord{};
std::function<void(HDC)> painter;

int Init() {
    std::lock_guard<std::mutex> guard(callsLock);
    ++calls.init;
    return 1;
}
int Exit() {
    std::lock_guard<std::mutex> guard(callsLock);
    ++calls.exit;
    return 1;
}
// The painter is copied out and run after the lock is released, so it may itself call the
// functions below that take the lock. The handle is read in host byte order: bytes 34 12 00 00
// give 0x1234 on a little-endian machine.
int StartExternalPaintNow(Commod02::PaintRecordBytes record) {
    std::function<void(HDC)> draw;
    {
        std::lock_guard<std::mutex> guard(callsLock);
        ++calls.paint;
        lastRecord = record;
        draw = painter;
    }
    if (draw) {
        std::uint32_t dc = 0;
        std::memcpy(&dc, record.bytes, sizeof dc);
        draw(reinterpret_cast<HDC>(static_cast<UINT_PTR>(dc)));
    }
    return 0;
}
int NotifyClick(int, int) {
    std::lock_guard<std::mutex> guard(callsLock);
    ++calls.click;
    return 0;
}

template <typename F> FARPROC Export(F function) {
    return reinterpret_cast<FARPROC>(function);
}

// Four slots whose name a test may blank to leave the export out.
platform::ModuleExport exports[] = {
    {"SV_StartExternalPaintNow_V01", Export(&StartExternalPaintNow)},
    {"SV_Init_V01", Export(&Init)},
    {"SV_Exit_V01", Export(&Exit)},
    {"SV_Notify_Click_V02", Export(&NotifyClick)},
};
// Must keep the order of `exports`, because blanked names are restored by index.
const char* const kNames[] = {"SV_StartExternalPaintNow_V01", "SV_Init_V01", "SV_Exit_V01",
                              "SV_Notify_Click_V02"};

const platform::SimulatedModule kModule = {Commod02::kLibraryPath, exports,
                                           sizeof exports / sizeof exports[0]};

} // namespace

namespace platform {

const SimulatedModule& Commod02Module() {
    return kModule;
}

Commod02Calls GetCommod02Calls() {
    std::lock_guard<std::mutex> guard(callsLock);
    return calls;
}

// The painter and the export names stay as they are.
void ResetCommod02Calls() {
    std::lock_guard<std::mutex> guard(callsLock);
    calls = {};
    lastRecord = {};
}

Commod02::PaintRecordBytes GetCommod02LastPaintRecord() {
    std::lock_guard<std::mutex> guard(callsLock);
    return lastRecord;
}

void SetCommod02Painter(std::function<void(HDC dc)> draw) {
    std::lock_guard<std::mutex> guard(callsLock);
    painter = std::move(draw);
}

// Rewrites each slot on each call, so at most one name is blank at a time.
void SetCommod02MissingExport(const char* exportName) {
    for (std::size_t i = 0; i < sizeof exports / sizeof exports[0]; ++i) {
        bool missing = exportName != nullptr && std::strcmp(kNames[i], exportName) == 0;
        exports[i].name = missing ? "" : kNames[i];
    }
}

} // namespace platform
