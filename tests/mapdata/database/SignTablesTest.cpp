#include "mapdata/database/SignTables.h"

#include "mapdata/database/MapSfsMount.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/SignTablesWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const kAdas = L"\\Storage Card\\Map\\adas";

std::vector<std::uint16_t> Signs(const SignTables& t, std::uint32_t key) {
    auto it = t.Cookie2Sign().find(key);
    return it != t.Cookie2Sign().end() ? it->second : std::vector<std::uint16_t>{};
}

} // namespace

TEST(SignTables, LoadReadsCookie2SignKeysAndTheirSignLists) {
    TempDeviceRoot root;
    std::string longLine = "9\t1";
    for (int i = 2; i <= 100; ++i) {
        longLine += "|" + std::to_string(i);
    }
    root.WriteHostFile(std::wstring(kAdas) + L"\\Cookie2Sign.txt",
                       "4711\t274|1052\r\n"
                       "12\t65537\n"   // low 16 bits: 1
                       "4711\t999\n"   // a repeated key keeps its first list
                       "no tab here\n" // no entry
                       "13\t5\n" +     // no "|": one sign
                           longLine +
                           "\n"); // longer than any line buffer
    SignTables tables;
    ASSERT_TRUE(tables.Load(kAdas));
    EXPECT_EQ(tables.Folder(), kAdas);
    EXPECT_EQ(Signs(tables, 4711), (std::vector<std::uint16_t>{274, 1052}));
    EXPECT_EQ(Signs(tables, 12), (std::vector<std::uint16_t>{1}));
    EXPECT_EQ(Signs(tables, 13), (std::vector<std::uint16_t>{5}));
    std::vector<std::uint16_t> all;
    for (std::uint16_t i = 1; i <= 100; ++i) {
        all.push_back(i);
    }
    EXPECT_EQ(Signs(tables, 9), all);
    EXPECT_EQ(tables.Cookie2Sign().size(), 4u);
    // Load does not read the enumeration table.
    EXPECT_TRUE(tables.Sign2Enum().empty());
}

TEST(SignTables, Sign2EnumIsSortedBySignNumberWithItsFlag) {
    TempDeviceRoot root;
    root.WriteHostFile(std::wstring(kAdas) + L"\\Sign2Enum.txt",
                       "1052\t7|1\n"
                       "274\t3|0\r\n"
                       "4000000000\t9|65537\n" // unsigned order; flag from the low 16 bits
                       "88\t4\n"               // no "|" after the tab: skipped
                       "99|1\t5\n"             // no "|" after the tab: skipped
                       "300\t8|2\n");
    SignTables tables;
    tables.Load(kAdas); // no Cookie2Sign.txt: false, the folder is kept
    ASSERT_EQ(tables.LoadSign2Enum(), 0);
    const auto& e = tables.Sign2Enum();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].signNumber, 274u);
    EXPECT_EQ(e[0].value, 3);
    EXPECT_EQ(e[0].flag, 0);
    EXPECT_EQ(e[1].signNumber, 300u);
    EXPECT_EQ(e[1].flag, 0);
    EXPECT_EQ(e[2].signNumber, 1052u);
    EXPECT_EQ(e[2].value, 7);
    EXPECT_EQ(e[2].flag, 1);
    EXPECT_EQ(e[3].signNumber, 4000000000u);
    EXPECT_EQ(e[3].value, 9);
    EXPECT_EQ(e[3].flag, 1);
}

TEST(SignTables, MissingFilesAnswerMinusOneAndLeaveTheTablesEmpty) {
    TempDeviceRoot root;
    SignTables tables;
    EXPECT_FALSE(tables.Load(kAdas));
    EXPECT_EQ(tables.LoadCookie2Sign(), -1);
    EXPECT_EQ(tables.LoadSign2Enum(), -1);
    EXPECT_TRUE(tables.Cookie2Sign().empty());
    EXPECT_TRUE(tables.Sign2Enum().empty());

    // An empty folder name is never a successful load.
    root.WriteHostFile(L"\\Cookie2Sign.txt", "1\t2\n");
    EXPECT_FALSE(tables.Load(L""));
}

TEST(SignTables, TablesOfAMapPackedInAContainerAreReadFromIt) {
    TempDeviceRoot root;
    SignTablesWriter packed;
    packed.AddObjectSigns(42, {274, 1052});
    packed.AddSignEnum(274, 40, 1);
    auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    SfsContainerWriter container;
    container.Add(L"adas\\Cookie2Sign.txt", bytes(packed.Cookie2SignText()));
    container.Add(L"adas\\Sign2Enum.txt", bytes(packed.Sign2EnumText()));
    root.WriteHostFile(L"\\Storage Card\\Map\\Town.map", container.Build().bytes);
    ASSERT_FALSE(root.HostFileExists(std::wstring(kAdas) + L"\\Cookie2Sign.txt"));

    SignTables tables;
    // Nothing mounted: no tables.
    EXPECT_FALSE(tables.Load(kAdas));
    ASSERT_TRUE(GetMapSfsMount()->Mount(L"\\Storage Card\\Map\\Town.map"));
    EXPECT_TRUE(tables.Load(kAdas));
    EXPECT_EQ(Signs(tables, 42), (std::vector<std::uint16_t>{274, 1052}));
    ASSERT_EQ(tables.LoadSign2Enum(), 0);
    ASSERT_EQ(tables.Sign2Enum().size(), 1u);
    EXPECT_EQ(tables.Sign2Enum()[0].value, 40);

    // A plain file beside the container is read first.
    root.WriteHostFile(std::wstring(kAdas) + L"\\Cookie2Sign.txt", "42\t7\n");
    EXPECT_TRUE(tables.Load(kAdas));
    EXPECT_EQ(Signs(tables, 42), (std::vector<std::uint16_t>{7}));
    EXPECT_TRUE(GetMapSfsMount()->UnmountAll());
}
