// Ini text of both families: read, merged and rewritten, and read as the 8-bit
// lines of a container file.
#include "framework/config/ByteLineReader.h"
#include "framework/config/CIniFile.h"
#include "framework/config/EngineIniScan.h"
#include "framework/config/ProfileFunctions.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every run rewrites two files: keep them in memory when the machine allows.
    static TempDeviceRoot* root = [] {
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 0);
        return new TempDeviceRoot;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    root->WriteHostFile(L"\\ui.ini", bytes);
    {
        CIniFile ini(L"\\ui.ini");
        std::wstring value;
        ini.Read(L"[A]", L"x", value);
        ini.Write(L"[A]", L"y", L"1");
        ini.Write(L"[B]", L"x", L"2");
        ini.LoadSection(L"[A]");
        ini.Flush();
    }
    root->WriteHostFile(L"\\engine.ini", bytes);
    std::wstring value;
    GetIniString(value, L"A", L"x", L"\\engine.ini", L"");
    PutIniString(L"A", L"y", L"1", L"\\engine.ini");

    size_t offset = 0;
    ByteLineReader reader([&](char* buffer, unsigned count) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(count, size - offset));
        if (n != 0)
            std::memcpy(buffer, data + offset, n);
        offset += n;
        return n;
    });
    EngineIniScan::FindValue([&](std::wstring& line) { return reader.ReadLine(line); }, L"A", L"x",
                             value);
    return 0;
}
