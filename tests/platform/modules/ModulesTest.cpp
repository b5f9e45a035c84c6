/*
 * Loads the simulated libraries by name, checks which exports and strings they hand out, and
 * counts the references that keep them loaded. The handle from LoadLibraryW goes on to
 * GetProcAddress, or to LoadStringW for a language library, and each successful load is paired
 * with a FreeLibrary. Exports are cast to the function types of the library headers before they
 * are called. The companion library's calls are recorded outside the test, so that record is reset
 * before and after its use.
 */
#include "platform/modules/Modules.h"

#include "platform/kernel/Kernel.h"
#include "platform/modules/Commod02Library.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/resources/Resources.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ModulesTest, KnownLibrariesLoadByBareNameInAnyCase) {
    struct Case {
        const wchar_t* name;
        bool loads;
    };
    // The match ignores case but takes the whole string: a folder, a "./" in front or a missing
    // ".dll" makes the name unknown.
    const Case cases[] = {
        {L"gpstmc.dll", true},
        {L"GPSTMC.DLL", true},
        {L"\\Windows\\gpstmc.dll", false},
        {L"./gpstmc.dll", false},
        {L"gpstmc", false},
        {L"commod99.dll", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        // Cleared first, so that the code checked after a refusal comes from this load and not
        // from an earlier row.
        SetLastError(0);
        HMODULE module = LoadLibraryW(c.name);
        EXPECT_EQ(module != nullptr, c.loads) << c.name;
        if (module != nullptr) {
            EXPECT_TRUE(FreeLibrary(module));
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        }
    }
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

TEST(ModulesTest, ExportsByNameAndReferenceCounts) {
    TempDeviceRoot root; // without "\\GpsTmc\\Rds.log"
    HMODULE first = LoadLibraryW(GpsTmc::kLibraryName);
    HMODULE second = LoadLibraryW(GpsTmc::kLibraryName);
    ASSERT_NE(first, nullptr);
    // A second load gives the same handle and adds a reference, which is why two FreeLibrary calls
    // succeed below and the third fails.
    EXPECT_EQ(first, second);
    EXPECT_NE(GetProcAddress(first, "GpsTmc_Init"), nullptr);
    EXPECT_EQ(GetProcAddress(first, "GpsTmc_Init"), GetProcAddressW(first, L"GpsTmc_Init"));
    EXPECT_EQ(GetProcAddress(first, "gpstmc_init"), nullptr); // exports match exactly
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(first, "GpsTmc_Nothing"), nullptr);

    // The simulated receiver fails without its recording, and its tuner then refuses.
    const auto init = reinterpret_cast<GpsTmc::InitFunction>(GetProcAddress(first, "GpsTmc_Init"));
    const auto tune = reinterpret_cast<GpsTmc::ControlTunerFunction>(
        GetProcAddress(first, "GpsTmc_ControlTuner"));
    // Init reports success as 0, so any other value is the failure expected here, while the tuner
    // reports its refusal as 0.
    EXPECT_NE(init(nullptr, 0, 38400, 0), 0u);
    EXPECT_EQ(tune(1, 1017), 0u);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(FreeLibrary(second)); // no reference left
    EXPECT_EQ(GetProcAddress(first, "GpsTmc_Init"), nullptr);
    int notAModule = 0;
    EXPECT_FALSE(FreeLibrary(&notAModule));
}

} // namespace

namespace {

TEST(ModulesTest, CompanionLibraryLoadsOnlyAtItsSystemFolderPath) {
    struct Case {
        const wchar_t* name;
        bool loads;
    };
    // Unlike gpstmc.dll, this library needs its folder in the name: the full path must match apart
    // from case, and the bare name is refused.
    const Case cases[] = {
        {L"\\windows\\commod02.dll", true},
        {L"\\Windows\\COMMOD02.DLL", true},
        {L"commod02.dll", false},
        {L"\\Storage Card\\commod02.dll", false},
        {L"\\windows\\sub\\commod02.dll", false},
        {L"\\windows\\..\\commod02.dll", false},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HMODULE module = LoadLibraryW(c.name);
        EXPECT_EQ(module != nullptr, c.loads) << c.name;
        if (module != nullptr) {
            EXPECT_NE(GetProcAddress(module, "SV_Init_V01"), nullptr);
            EXPECT_TRUE(FreeLibrary(module));
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.name;
        }
    }
}

TEST(ModulesTest, CompanionLibraryKeepsThePaintRecordAndDrawsIntoItsDeviceContext) {
    test_support::DibSurface screen(8, 4, test_support::DibSurface::Format::Rgb32);
    screen.Fill(RGB(0, 0, 0));
    HMODULE module = LoadLibraryW(Commod02::kLibraryPath);
    ASSERT_NE(module, nullptr);
    auto paint = reinterpret_cast<Commod02::StartExternalPaintNowFn>(
        GetProcAddress(module, "SV_StartExternalPaintNow_V01"));
    ASSERT_NE(paint, nullptr);
    platform::ResetCommod02Calls();
    // Painting runs this function with the device context whose handle is stored at the start of
    // the record.
    platform::SetCommod02Painter([](HDC dc) { SetPixel(dc, 2, 1, RGB(255, 255, 255)); });

    Commod02::PaintRecordBytes record{};
    const auto dc = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(screen.Dc()));
    // The record has four bytes for the handle while a pointer may have eight, so this stops the
    // test if the cast cut anything off.
    ASSERT_EQ(reinterpret_cast<UINT_PTR>(screen.Dc()), dc) << "a GDI handle fits 32 bits";
    std::memcpy(record.bytes, &dc, sizeof dc);
    // With non-zero bytes at 108 and 1119, a record that was kept only in part would fail the
    // memcmp below.
    record.bytes[108] = 1;
    record.bytes[1119] = 7;
    paint(record);
    platform::SetCommod02Painter(nullptr);

    EXPECT_EQ(platform::GetCommod02Calls().paint, 1);
    EXPECT_EQ(std::memcmp(platform::GetCommod02LastPaintRecord().bytes, record.bytes,
                          Commod02::kPaintRecordSize),
              0);
    EXPECT_EQ(screen.Pixel(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(screen.Pixel(3, 1), RGB(0, 0, 0));
    // The reset clears the kept record as well: byte 108 goes from 1 back to 0.
    platform::ResetCommod02Calls();
    EXPECT_EQ(platform::GetCommod02LastPaintRecord().bytes[108], 0);
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace

namespace {

TEST(ModulesTest, LanguageLibrariesLoadTheirStringTables) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Program\\langENG.dll", "741 Restart to change the language\n");
    // Three refusals are checked at the end: langGER.dll holds no valid table, other.dll holds one
    // but lacks the "lang" name, and langFRE.dll does not exist.
    root.WriteHostFile(L"\\Program\\langGER.dll", "not a string table\n");
    root.WriteHostFile(L"\\Program\\other.dll", "1 text\n");
    HMODULE english = LoadLibraryW(L"\\Program\\LANGENG.DLL");
    ASSERT_NE(english, nullptr);
    wchar_t text[64] = {};
    EXPECT_GT(LoadStringW(english, 741, text, 64), 0);
    EXPECT_STREQ(text, L"Restart to change the language");
    EXPECT_EQ(LoadStringW(nullptr, 741, text, 64), 0) << "not the program's own table";
    EXPECT_EQ(GetProcAddress(english, "SV_Init_V01"), nullptr) << "data only";
    // Another spelling of the path finds the library already loaded, so the strings outlast the
    // first release and go with the second.
    HMODULE again = LoadLibraryW(L"\\Program\\langENG.dll");
    EXPECT_EQ(again, english);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_GT(LoadStringW(english, 741, text, 64), 0) << "one reference left";
    EXPECT_TRUE(FreeLibrary(english));
    EXPECT_EQ(LoadStringW(english, 741, text, 64), 0);
    EXPECT_FALSE(FreeLibrary(english));
    for (const wchar_t* name :
         {L"\\Program\\langGER.dll", L"\\Program\\other.dll", L"\\Program\\langFRE.dll"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

} // namespace
