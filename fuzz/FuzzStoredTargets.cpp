// A target file ("recent.txt", "favorites.txt", a route file): the storage loads the bytes as
// the program does; every record read is shown, written as a line and read back.
#include "navlib/TargetStorageImpl.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDeviceRoot* root = [] {
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 0);
        return new TempDeviceRoot;
    }();
    const std::wstring path = L"\\recent.txt";
    root->WriteHostFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    TargetStorageImpl storage(nullptr, path);
    storage.load();
    std::vector<StoredTargetHandle> entries;
    for (const StoredTargetHandle& entry : storage.getTargets(entries)) {
        entry->getDisplayText(true);
        entry->getDetailText(false);
        StoredTargetRecord back(nullptr);
        if (!back.parseLine(entry->formatLine()) || back.formatLine() != entry->formatLine())
            std::abort(); // a written line must read back as written
    }
    return 0;
}
