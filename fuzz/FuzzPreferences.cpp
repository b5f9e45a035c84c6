// The settings file: every section loaded from the bytes, then saved and an edited working
// copy applied, so that the values read are written back through the ini layer.
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/CStandardT9ValuesSection.h"
#include "ui/shell/GpsSection.h"
#include "ui/shell/HardwareKeysSection.h"
#include "ui/shell/MapviewSection.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/shell/StrVanSection.h"
#include "ui/shell/TimeZoneSection.h"
#include "ui/shell/TmcSection.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

template <typename Section> void Exercise(const std::wstring& path) {
    Section section;
    section.SetFile(path);
    section.Load();
    Section copy;
    copy.Assign(section);
    section.Save();
    section.ApplyChanged(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDeviceRoot* root = [] {
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 0);
        return new TempDeviceRoot;
    }();
    const std::wstring path = L"\\prefs.ini";
    root->WriteHostFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    Exercise<StrVanSection>(path);
    Exercise<MapviewSection>(path);
    Exercise<GpsSection>(path);
    Exercise<TmcSection>(path);
    Exercise<HardwareKeysSection>(path);
    Exercise<TimeZoneSection>(path);
    Exercise<RoutingOptionsSection>(path);
    Exercise<CStandardT9ValuesSection>(path);
    return 0;
}
