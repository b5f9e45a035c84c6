// GlobalMemoryStatus from the host's memory figures.

#include "platform/kernel/Kernel.h"

#include <sys/sysinfo.h>

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (status == nullptr) {
        return;
    }
    struct sysinfo info {};
    const DWORD length = status->dwLength;
    *status = MEMORYSTATUS{};
    status->dwLength = length;
    if (::sysinfo(&info) != 0) {
        return;
    }
    const SIZE_T unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    status->dwTotalPhys = static_cast<SIZE_T>(info.totalram) * unit;
    status->dwAvailPhys = static_cast<SIZE_T>(info.freeram + info.bufferram) * unit;
    status->dwTotalPageFile = static_cast<SIZE_T>(info.totalswap) * unit;
    status->dwAvailPageFile = static_cast<SIZE_T>(info.freeswap) * unit;
    // A 64-bit address space is never the limit: what can be backed is.
    status->dwTotalVirtual = status->dwTotalPhys + status->dwTotalPageFile;
    status->dwAvailVirtual = status->dwAvailPhys + status->dwAvailPageFile;
    if (status->dwTotalPhys != 0) {
        status->dwMemoryLoad =
            static_cast<DWORD>(100 - (status->dwAvailPhys * 100) / status->dwTotalPhys);
    }
}
