// Ini text of both families: read, merged and rewritten.
#include "framework/config/CIniFile.h"
#include "framework/config/ProfileFunctions.h"
#include "tests/support/TempDeviceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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

    return 0;
}
