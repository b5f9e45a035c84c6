// targets <file>: the stored targets of a target file ("recent.txt", "favorites.txt") or a
// route file (".rte"), read as the program reads them: for each, its number, its display
// text and its detail text, separated by tabs. Lines the program would skip are skipped.

#include "navlib/TargetStorageImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: targets <file>\n");
        return 2;
    }
    platform::SetDeviceRoot("/");
    if (!fs::is_regular_file(argv[1])) {
        std::fprintf(stderr, "targets: %s: no such file\n", argv[1]);
        return 1;
    }
    TargetStorageImpl storage(nullptr, ToDevicePath(argv[1]));
    if (!storage.load()) {
        std::fprintf(stderr, "targets: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::vector<StoredTargetHandle> entries;
    int n = 0;
    for (const StoredTargetHandle& entry : storage.getTargets(entries)) {
        std::printf("%d\t%s\t%s\n", ++n, platform::WideToUtf8(entry->getDisplayText(false)).c_str(),
                    platform::WideToUtf8(entry->getDetailText(false)).c_str());
    }
    return 0;
}
