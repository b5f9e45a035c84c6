// logbook <log.tmp> <workbook>: turns a driver's log book text log (tab-separated lines)
// into the spreadsheet workbook the log book writes when a trip ends. An existing
// workbook is not replaced.

#include "navlib/LogFacilityImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: logbook <log.tmp> <workbook>\n");
        return 2;
    }
    platform::SetDeviceRoot("/");
    if (!fs::exists(argv[1])) {
        std::fprintf(stderr, "logbook: %s: no such text log\n", argv[1]);
        return 1;
    }
    if (fs::exists(argv[2])) {
        std::fprintf(stderr, "logbook: %s exists already\n", argv[2]);
        return 1;
    }
    LogFacilityImpl logBook(ToDevicePath(fs::path(argv[2]).parent_path()));
    if (!logBook.exportToWorkbook(ToDevicePath(argv[1]), ToDevicePath(argv[2]))) {
        std::fprintf(stderr, "logbook: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
