#include "mapdata/database/MapSettingsFile.h"

#include "framework/storage/SfsMountRegistry.h"
#include "platform/files/Files.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring kFile = L"\\Maps\\Town\\Info.rte";

IniTextWriter Settings() {
    IniTextWriter ini;
    ini.Set(L"AREAINFO", L"NAPAGESIZE", 4096);
    ini.Set(L"AREAINFO", L"NAME", L"Bramwick");
    ini.Set(L"OTHER", L"NAPAGESIZE", 77);
    return ini;
}

TEST(MapSettingsFile, ReadsPlainFilesAndGivesDefaultsForWhatIsMissing) {
    TempDeviceRoot root;
    Settings().WriteTo(root, kFile);
    const MapSettingsFile file(kFile, false);
    EXPECT_EQ(file.GetInt(L"AREAINFO", L"NAPAGESIZE", 8192), 4096);
    EXPECT_EQ(file.GetInt(L"areainfo", L"napagesize", 8192), 4096); // names in any case
    EXPECT_EQ(file.GetInt(L"OTHER", L"NAPAGESIZE", 8192), 77);
    EXPECT_EQ(file.GetInt(L"AREAINFO", L"MISSING", 8192), 8192);
    EXPECT_EQ(file.GetInt(L"NOSECTION", L"NAPAGESIZE", 8192), 8192);
    std::wstring text;
    file.GetString(text, L"AREAINFO", L"NAME", L"none");
    EXPECT_EQ(text, L"Bramwick");
    file.GetString(text, L"AREAINFO", L"MISSING", L"none");
    EXPECT_EQ(text, L"none");
}

TEST(MapSettingsFile, AMissingPlainFileGivesTheDefaultsAndIsNotCreated) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Maps\\Town");
    const MapSettingsFile file(kFile, false);
    EXPECT_EQ(file.GetInt(L"AREAINFO", L"NAPAGESIZE", 8192), 8192);
    std::wstring text = L"old";
    file.GetString(text, L"AREAINFO", L"NAME", nullptr);
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(root.HostFileExists(kFile));
}

TEST(MapSettingsFile, ReadsFilesInsideTheMountedContainer) {
    TempDeviceRoot root;
    SfsContainerWriter container;
    const std::string text = Settings().Text();
    container.Add(L"Info.rte", std::vector<std::uint8_t>(text.begin(), text.end()));
    root.WriteHostFile(L"\\Maps\\Town\\Town.sfs", container.Build().bytes);
    ASSERT_TRUE(SfsMountRegistry::Mount(L"\\Maps\\Town\\Town.sfs", L"\\Maps\\Town", GENERIC_READ,
                                        FILE_SHARE_READ, 0));
    const MapSettingsFile file(kFile, true);
    EXPECT_EQ(file.GetInt(L"AREAINFO", L"NAPAGESIZE", 8192), 4096);
    std::wstring name;
    file.GetString(name, L"AREAINFO", L"NAME", L"");
    EXPECT_EQ(name, L"Bramwick");
    EXPECT_FALSE(root.HostFileExists(kFile));
    EXPECT_TRUE(SfsMountRegistry::Release(L"\\Maps\\Town\\Town.sfs"));
}

} // namespace
