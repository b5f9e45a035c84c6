// The simulated receiver library's two logs: bytes 0-1 the length of "\GpsTmc\Rds.log", it,
// then "\GpsTmc\Nmea.log". The library replays them without pause (epochs of 0 ms); the
// target waits for the replay's end and reads every queued sentence back, through a buffer
// shorter than a sentence too.
#include "platform/kernel/Kernel.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Function> Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const HMODULE module = [] {
        setenv(GpsTmc::kEpochVariable, "0", 1);
        return LoadLibraryW(GpsTmc::kLibraryName);
    }();
    static const auto init = Export<GpsTmc::InitFunction>(module, "GpsTmc_Init");
    static const auto uninit = Export<GpsTmc::UninitFunction>(module, "GpsTmc_Uninit");
    static const GpsTmc::ReadRawFunction reads[] = {
        Export<GpsTmc::ReadRawFunction>(module, "GpsTmc_ReadRawGGA"),
        Export<GpsTmc::ReadRawFunction>(module, "GpsTmc_ReadRawVTG"),
        Export<GpsTmc::ReadRawFunction>(module, "GpsTmc_ReadRawRMC"),
        Export<GpsTmc::ReadRawFunction>(module, "GpsTmc_ReadRawGSV")};
    if (init == nullptr || uninit == nullptr || size < 2)
        return 0;
    const std::size_t rds = std::min<std::size_t>(size - 2, data[0] | data[1] << 8);
    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    root.WriteHostFile(GpsTmc::kRdsLogPath, std::string_view(bytes, rds));
    root.WriteHostFile(GpsTmc::kNmeaLogPath, std::string_view(bytes + rds, size - 2 - rds));
    if (init(nullptr, 1, 4800, 0) == 0) {
        while (!platform::GpsTmcReplayFinished())
            Sleep(0);
        char buffer[128];
        for (GpsTmc::ReadRawFunction read : reads) {
            for (DWORD length = 16; read != nullptr && read(buffer, length) != 0; length = 128) {
            }
        }
    }
    uninit();
    return 0;
}
