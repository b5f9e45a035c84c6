// The registry's time zones: the bytes as the device's registry file, the zone list read
// from it, each zone's offset and row text, and the [TimeZone] section taking each zone.
#include "platform/registry/detail/RegistryFileFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/TimeZoneList.h"
#include "ui/shell/TimeZoneSection.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inMemory = [] {
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 0);
        return true;
    }();
    (void)inMemory;
    // A fresh root for each input: the registry reads its file again when the root changes.
    TempDeviceRoot root;
    root.WriteHostFile(platform::registry::kRegistryFile,
                       std::string_view(reinterpret_cast<const char*>(data), size));
    const DWORD open = platform::OpenRegistryKeyCount();
    TimeZoneList list;
    list.Rebuild();
    TimeZoneSection section;
    for (const TimeZoneEntry& zone : list.Zones()) {
        (void)zone.GetGmtOffset();
        (void)zone.GetOffsetText();
        section.AssignFromZone(zone);
        if (!section.EqualsZone(zone))
            std::abort();
    }
    if (list.FindLast(section) < 0 && !list.Zones().empty())
        std::abort();
    if (platform::OpenRegistryKeyCount() != open)
        std::abort();
    return 0;
}
